/*
 * Connects the importer and the exporter to 3ds max. The host asks the library functions how many
 * classes there are, fetches a descriptor for each index, and calls its Create for a new object.
 * Both kinds of object get the plug-in's shell, which also supplies the descriptors' texts.
 */
#include "Caldera.h"

#include "CalderaShell.h"
#include "XsiExport.h"
#include "XsiImport.h"

namespace {

// LibClassDesc hands out the addresses of these two, so they have to last as long as the module.
CXsiImportClassDesc g_importDesc;
CXsiExportClassDesc g_exportDesc;

}  // namespace

void* CXsiImportClassDesc::Create(BOOL) {
    // Cast before it becomes void*, because the host turns the pointer back into a SceneImport*,
    // whose address may differ from the whole object's.
    return static_cast<SceneImport*>(new CXsiImport(CalderaPluginShell()));
}

const char* CXsiImportClassDesc::ClassName() {
    return CalderaPluginShell().LoadText(IDS_CLASS_NAME);
}

const char* CXsiImportClassDesc::Category() {
    return CalderaPluginShell().LoadText(IDS_CATEGORY);
}

HINSTANCE CXsiImportClassDesc::HInstance() {
    return CalderaModule();
}

void* CXsiExportClassDesc::Create(BOOL) {
    return static_cast<SceneExport*>(new CXsiExport(CalderaPluginShell()));
}

const char* CXsiExportClassDesc::ClassName() {
    return CalderaPluginShell().LoadText(IDS_CLASS_NAME);
}

const char* CXsiExportClassDesc::Category() {
    return CalderaPluginShell().LoadText(IDS_CATEGORY);
}

HINSTANCE CXsiExportClassDesc::HInstance() {
    return CalderaModule();
}

CTxtFile::CTxtFile() = default;
CTxtFile::CTxtFile(const CTxtFile&) {}
CTxtFile::~CTxtFile() = default;
CTxtFile& CTxtFile::operator=(const CTxtFile&) {
    return *this;
}

extern "C" const char* LibDescription() {
    return CalderaPluginShell().LoadText(IDS_LIB_DESCRIPTION);
}

extern "C" int LibNumberClasses() {
    // Must match the indexes LibClassDesc answers, 0 and 1.
    return 2;
}

extern "C" ClassDesc* LibClassDesc(int i) {
    switch (i) {
    case 0: return &g_importDesc;
    case 1: return &g_exportDesc;
    default: return nullptr;
    }
}

extern "C" unsigned long LibVersion() {
    return VERSION_3DSMAX;
}
