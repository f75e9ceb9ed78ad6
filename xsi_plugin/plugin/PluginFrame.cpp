#include "PluginFrame.h"

#include <commctrl.h>

#include "max.h"

HINSTANCE hInstance = nullptr;

namespace {
bool g_controlsInit = false;
char g_text[256];
}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID) {
    hInstance = instance;
    if (!g_controlsInit) {
        g_controlsInit = true;
        InitCustomControls(instance);
        InitCommonControls();
    }
    return TRUE;
}

const char* LoadResourceString(int id) {
    if (!hInstance) return nullptr;
    int n = LoadStringA(hInstance, (UINT)id, g_text, (int)sizeof g_text);
    if (n <= 0) return nullptr;
    return g_text;
}
