/*
 * Connects the host's plugin loader to the three exporters. The library functions hand out static
 * class descriptors, a descriptor's Create makes an exporter bound to the plugin shell, and the
 * exporter's DoExport starts the file writer. DoExport turns away null arguments, packs the shell
 * and the selected-only choice into an ExportContext, and maps the writer's result to the host's
 * return value. The PXF and KM1 paths open and close the progress bar here, while ExportPvf does
 * so for PVF.
 */
#include "Tarpon.h"

#include "TarponExport.h"
#include "TarponShell.h"

namespace {

// A null text becomes an empty string, so the host gets a readable pointer in either case.
const char* Text(int id) {
    const char* s = PluginShell().LoadText(id);
    return s ? s : "";
}

// What the three descriptors share; each names its class and makes its exporter.
class TarponClassDesc : public ClassDesc {
  public:
    int IsPublic() override { return 1; }
    SClass_ID SuperClassID() override { return SCENE_EXPORT_CLASS_ID; }
    const char* Category() override { return Text(IDS_CATEGORY); }
};

class PvfClassDesc : public TarponClassDesc {
  public:
    // A void* has to be cast back to the type it was made from, so the exporter is first converted
    // to the base class through which the host uses it.
    void* Create(BOOL) override { return static_cast<SceneExport*>(new PvfExport(PluginShell())); }
    const char* ClassName() override { return Text(IDS_PVF_CLASS_NAME); }
    Class_ID ClassID() override { return PVF_EXPORT_CLASS_ID; }
};

class PxfClassDesc : public TarponClassDesc {
  public:
    void* Create(BOOL) override { return static_cast<SceneExport*>(new PxfExport(PluginShell())); }
    const char* ClassName() override { return "PXF export"; }
    Class_ID ClassID() override { return PXF_EXPORT_CLASS_ID; }
};

class Km1ClassDesc : public TarponClassDesc {
  public:
    void* Create(BOOL) override { return static_cast<SceneExport*>(new Km1Export(PluginShell())); }
    const char* ClassName() override { return "KM1 export"; }
    Class_ID ClassID() override { return KM1_EXPORT_CLASS_ID; }
};

PvfClassDesc g_pvfDesc;
PxfClassDesc g_pxfDesc;
Km1ClassDesc g_km1Desc;

}  // namespace

const char* TarponExport::AuthorName() {
    return "Ewan Tarbet";
}
const char* TarponExport::CopyrightMessage() {
    return "Copyright Morvane Studio. All rights reserved.";
}

int PvfExport::DoExport(const char* name, ExpInterface* ei, Interface* ip, BOOL suppressPrompts, uint32_t) {
    if (!name || !ei || !ip) return 0;
    return ExportPvf(name, ei, ip, suppressPrompts, ExportContext{m_shell, false});
}

int PxfExport::DoExport(const char* name, ExpInterface* ei, Interface* ip, BOOL, uint32_t options) {
    if (!name || !ei || !ip) return 0;
    // Nodes are limited to the selection only if the host sets this bit, the same one
    // PxfExport::SupportsOptions answers for.
    ExportContext ctx{m_shell, (options & SCENE_EXPORT_SELECTED) != 0};
    ip->ProgressStart("Exporting PXF file", TRUE, ExportProgressFn, nullptr);
    int r = WritePxfFiles(name, ei, ip, ctx);
    ip->ProgressEnd();
    return ExportResult(r);
}

int Km1Export::DoExport(const char* name, ExpInterface* ei, Interface* ip, BOOL, uint32_t) {
    if (!name || !ei || !ip) return 0;
    ip->ProgressStart("Exporting KM1 file", TRUE, ExportProgressFn, nullptr);
    int r = WriteKm1File(name, ei, ip, ExportContext{m_shell, false});
    ip->ProgressEnd();
    return ExportResult(r);
}

TARPON_EXPORT const char* LibDescription() {
    return Text(IDS_LIB_DESCRIPTION);
}

// Two classes are announced; the KM1 exporter stays behind index 2.
TARPON_EXPORT int LibNumberClasses() {
    return 2;
}

// The descriptors are static objects, so the caller must not delete what it gets; an index outside
// 0 to 2 gives null.
TARPON_EXPORT ClassDesc* LibClassDesc(int i) {
    switch (i) {
    case 0: return &g_pvfDesc;
    case 1: return &g_pxfDesc;
    case 2: return &g_km1Desc;
    default: return nullptr;
    }
}

TARPON_EXPORT unsigned long LibVersion() {
    return VERSION_3DSMAX;
}
