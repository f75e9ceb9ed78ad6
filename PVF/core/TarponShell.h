// What the exporters ask of the plug-in's shell: the DLL's texts, message
// boxes and the host's debug output. The DLL answers over its string table,
// MessageBox and DebugPrint; tests and the benchmark give their own.
#pragma once

#include <string>

#include "max.h"

// Text ids of the string table.
enum {
    IDS_CATEGORY = 40231,
    IDS_CAPTION = 40232,
    IDS_NO_DATA = 40233,
    IDS_CANT_CREATE = 40234,
    IDS_WRITE_ERROR = 40235,
    IDS_PVF_CLASS_NAME = 40236,
    IDS_LIB_DESCRIPTION = 40237,
    IDS_TARNISH_FILE = 40238,
};

// Message box types and answers (the Win32 values).
constexpr unsigned kMbOk = 0x0;
constexpr unsigned kMbYesNo = 0x4;
constexpr unsigned kMbIconQuestion = 0x20;
constexpr unsigned kMbIconWarning = 0x30;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

class TarponShell {
  public:
    virtual ~TarponShell() = default;
    // The string of the DLL's table, or null when it is missing or no module
    // handle is known yet. Every call may overwrite the text of the previous one.
    virtual const char* LoadText(int id) = 0;
    // Shows a message box owned by the window (null: the active window) and
    // returns the button pressed.
    virtual int ShowMessageBox(HWND owner, const char* text, const char* caption, unsigned type) = 0;
    // Whether lines sent to the debug output go anywhere.
    virtual bool DebugOutputOn() = 0;
    virtual void DebugOutput(const std::string& line) = 0;
};

// The shell of this build of the plug-in, which the class descriptors give
// the exporters they make.
TarponShell& PluginShell();

// The texts of the DLL's string table, for builds without resources.
const char* TarponStringText(int id);
