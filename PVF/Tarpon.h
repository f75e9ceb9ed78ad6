// Tarpon: the scene exporters (PVF triangle frames, PXF rotating-object
// animation, KM1 entity tables), their class descriptors and library exports.
#pragma once

#include "TarponShell.h"
#include "max.h"

#if defined(_WIN32)
// C linkage keeps the names unmangled, so the host can look the functions up by their plain names.
#define TARPON_EXPORT extern "C" __declspec(dllexport)
#else
#define TARPON_EXPORT extern "C"
#endif

// The host tells plugin classes apart by these pairs, so each must stay distinct.
constexpr Class_ID PVF_EXPORT_CLASS_ID(0x1D3F0016, 0x4A0E33DD);
constexpr Class_ID PXF_EXPORT_CLASS_ID(0x45B9737A, 0x0B9C357B);
constexpr Class_ID KM1_EXPORT_CLASS_ID(0x45B97379, 0x0B9C357A);

// Exporter description texts shared by the three classes; each exporter
// reports through the shell it is made with.
class TarponExport : public SceneExport {
  public:
    explicit TarponExport(TarponShell& shell) : m_shell(shell) {}
    // With one extension, the only index that matters to Ext is 0; the exporters answer an empty
    // string for any other.
    int ExtCount() override { return 1; }
    const char* AuthorName() override;
    const char* CopyrightMessage() override;
    const char* OtherMessage1() override { return ""; }
    const char* OtherMessage2() override { return ""; }
    unsigned int Version() override { return 201; }
    void ShowAbout(HWND) override {}

  protected:
    // Held by reference, so the shell must outlive every exporter made with it.
    TarponShell& m_shell;
};

class PvfExport : public TarponExport {
  public:
    explicit PvfExport(TarponShell& shell) : TarponExport(shell) {}
    const char* Ext(int n) override { return n == 0 ? "PVF" : ""; }
    const char* LongDesc() override { return "Tarnish Triangle Data File"; }
    const char* ShortDesc() override { return "Tarnish"; }
    // With suppressPrompts set, one file is written at the current time; otherwise the user is
    // asked whether to export a file per frame.
    int DoExport(const char* name, ExpInterface* ei, Interface* i, BOOL suppressPrompts = FALSE,
                 uint32_t options = 0) override;
    // Answers 0 to every option, which matches DoExport passing a fixed false for selected-only.
    BOOL SupportsOptions(int, uint32_t) override { return 0; }
};

class PxfExport : public TarponExport {
  public:
    explicit PxfExport(TarponShell& shell) : TarponExport(shell) {}
    const char* Ext(int n) override { return n == 0 ? "PXF" : ""; }
    const char* LongDesc() override { return "Morvane PXF Data File"; }
    const char* ShortDesc() override { return "PXF"; }
    int DoExport(const char* name, ExpInterface* ei, Interface* i, BOOL suppressPrompts = FALSE,
                 uint32_t options = 0) override;
    // Masks the query down to the selected-only bit, so a query without that bit gets 0 whatever
    // else it holds.
    BOOL SupportsOptions(int, uint32_t options) override { return (BOOL)(options & SCENE_EXPORT_SELECTED); }
};

class Km1Export : public TarponExport {
  public:
    explicit Km1Export(TarponShell& shell) : TarponExport(shell) {}
    const char* Ext(int n) override { return n == 0 ? "KM1" : ""; }
    const char* LongDesc() override { return "Morvane KM1 Data File"; }
    const char* ShortDesc() override { return "Morvane"; }
    // Prompt setting and options have no effect here: the KM1 writer takes the scene at the host's
    // current time and does not limit itself to the selection.
    int DoExport(const char* name, ExpInterface* ei, Interface* i, BOOL suppressPrompts = FALSE,
                 uint32_t options = 0) override;
    BOOL SupportsOptions(int, uint32_t) override { return 0; }
};

TARPON_EXPORT const char* LibDescription();
TARPON_EXPORT int LibNumberClasses();
TARPON_EXPORT ClassDesc* LibClassDesc(int i);
TARPON_EXPORT unsigned long LibVersion();
