// What the importer and exporter ask of the plug-in's shell: the DLL's texts,
// message boxes and the two option dialogs. The DLL answers with its string
// table, MessageBox and dialogs 103 and 102; tests and benchmarks give their own.
#pragma once

#include <ctime>
#include <string>

#include "XsiOptions.h"
#include "max.h"

// Message box types and answers (the Win32 values).
constexpr unsigned kCalderaMbOk = 0x0;
constexpr unsigned kCalderaMbIconError = 0x10;
constexpr unsigned kCalderaMbIconWarning = 0x30;

class CalderaShell {
  public:
    virtual ~CalderaShell() = default;
    // The string of the DLL's table, or null when it is missing or no module
    // handle is known yet.
    virtual const char* LoadText(int id) = 0;
    // Shows a message box owned by the window and returns the button pressed.
    virtual int ShowMessageBox(HWND owner, const char* text, const char* caption, unsigned type) = 0;
    // Runs the import (103) or export (102) option dialog on the options:
    // 1 for OK, 0 for Cancel or the close box, -1 when it could not be shown.
    virtual int RunImportOptionsDialog(HWND owner, CXsiImportOptions& options) = 0;
    virtual int RunExportOptionsDialog(HWND owner, CXsiExportOptions& options) = 0;
    // The current user's name and the local time, as SI_FileInfo names them.
    virtual std::string UserName();
    virtual std::tm LocalTime();
};

// The maker texts both classes give the host.
extern const char kCalderaAuthorName[];
extern const char kCalderaCopyright[];

// The description the importer and the exporter give the host alike.
template <class Base>
class CalderaDescribed : public Base {
  public:
    int ExtCount() override { return 1; }
    const char* Ext(int) override { return "xsi"; }
    const char* LongDesc() override { return "SoftImage XSI version 3.0 xsi File"; }
    const char* ShortDesc() override { return "XSI 3.0"; }
    const char* AuthorName() override { return kCalderaAuthorName; }
    const char* CopyrightMessage() override { return kCalderaCopyright; }
    const char* OtherMessage1() override { return ""; }
    const char* OtherMessage2() override { return ""; }
    unsigned int Version() override { return 100; }
    void ShowAbout(HWND) override {}
};

// The shell of this build of the plug-in, which the class descriptors give the
// importer and exporter they make.
CalderaShell& CalderaPluginShell();
