// What the exporters need from the plug-in shell: the DLL's texts and
// message boxes. The Windows DLL implements these over the string table and
// MessageBox; tests give their own.
#pragma once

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

// The string of the DLL's table, or null when it is missing or no module
// handle is known yet. Every call overwrites the text of the previous one.
const char* LoadResourceString(int id);

// Shows a message box owned by the window (null: the active window) and
// returns the button pressed.
int TarponMessageBox(HWND owner, const char* text, const char* caption, unsigned type);

// The texts of the DLL's string table, for builds without resources.
const char* TarponStringText(int id);
