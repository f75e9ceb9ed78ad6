// Library entry and string-table loader shared by the 3ds max plug-ins.
#pragma once

#include <windows.h>

// Module handle of the plug-in, kept by DllMain.
extern HINSTANCE hInstance;

// The string of the DLL's table (at most 255 characters) in a buffer of its
// own id that lives as long as the module, or null when no module handle is
// known or the string is missing or empty.
const char* LoadResourceString(int id);

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);
