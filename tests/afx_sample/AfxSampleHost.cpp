// A tiny host that loads the sample DLL and runs its windows in its own
// message loop: "dialog" shows the DLL's dialog, "frame" opens its frame.
#include <windows.h>

#include <cstring>

#include "resource.h"

namespace {

// Loads the DLL, creates one window and posts it a start message that selects the dialog or the
// frame. The DLL is thus called from inside the running loop, which also serves the DLL's frame.
// Outcomes go into the window title, where another process can read them.
HMODULE g_dll = nullptr;
const UINT kStart = WM_APP + 1;

// Gives null for a name the DLL does not export, so callers test the pointer first.
template <typename F>
F Entry(const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(g_dll, name)));
}

LRESULT CALLBACK HostProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case kStart:
        if (wParam == 1) {
            auto show = Entry<int (*)()>("SampleDllShowDialog");
            // A missing export gives -2 and a failed start in the DLL gives -1; both end up as
            // "dialog failed".
            int result = show ? show() : -2;
            SetWindowTextA(wnd, result == IDOK ? "Sample Host: dialog OK" : "Sample Host: dialog failed");
        } else {
            auto open = Entry<BOOL (*)(HWND)>("SampleDllOpenFrame");
            if (!open || !open(wnd)) SetWindowTextA(wnd, "Sample Host: frame failed");
        }
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == ID_HOST_QUERY) {
            auto has = Entry<BOOL (*)()>("SampleDllHasMainWindow");
            SetWindowTextA(wnd, has && has() ? "Sample Host: main window set" : "Sample Host: no main window");
        }
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(wnd, msg, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int) {
    g_dll = LoadLibraryA("AfxSampleDll.dll");
    if (!g_dll) return 2;
    WNDCLASSA wc{};
    wc.lpfnWndProc = &HostProc;
    wc.hInstance = instance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "SampleHost";
    RegisterClassA(&wc);
    HWND wnd = CreateWindowExA(0, "SampleHost", "Sample Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200,
                               nullptr, nullptr, instance, nullptr);
    // Any command line without "dialog" opens the frame.
    PostMessageA(wnd, kStart, std::strstr(cmdLine, "dialog") ? 1 : 2, 0);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // Unloaded only after the loop has ended.
    FreeLibrary(g_dll);
    return 0;
}
