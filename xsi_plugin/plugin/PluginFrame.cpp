/*
 * Keeps the module handle that DllMain receives and reads the DLL's string table through it, so a
 * lookup made before then gives null.
 */
#include "PluginFrame.h"

#include <commctrl.h>

#include <array>
#include <cstring>
#include <map>

#include "max.h"

HINSTANCE hInstance = nullptr;

namespace {
bool g_controlsInit = false;
// One buffer a string id, so texts used together stay apart.
std::map<int, std::array<char, 256>> g_texts;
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
    char buffer[256];
    int n = LoadStringA(hInstance, (UINT)id, buffer, (int)sizeof buffer);
    if (n <= 0) return nullptr;
    // Loading an id again refills its buffer, and map entries do not move, so pointers given out
    // earlier stay valid.
    std::array<char, 256>& text = g_texts[id];
    std::memcpy(text.data(), buffer, sizeof buffer);
    return text.data();
}
