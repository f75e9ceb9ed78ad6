// The robot's helper inside the program under test: loaded by the robot,
// it reads what another process cannot (menus are the program's own
// objects) and answers through a shared block.
#include <windows.h>

#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "RobotAgentProtocol.h"

namespace {

// Kept open as long as the module is loaded, so that the robot can open the block by name after
// each request.
HANDLE g_mapping = nullptr;
// Written by AgentProc alone, which runs on the thread that made its window, so replies need no
// lock. Each one overwrites the last.
char* g_reply = nullptr;

// Stops at the tab in front of the shortcut: "Save && E&xit\tF4" gives "Save & Exit". Paths must
// be written in this form to match.
std::string ItemText(HMENU menu, int pos) {
    char buf[512] = {};
    GetMenuStringA(menu, static_cast<UINT>(pos), buf, sizeof buf, MF_BYPOSITION);
    std::string text;
    // A menu shows "&&" as one '&' and a lone '&' as the underline of the next letter.
    for (const char* p = buf; *p && *p != '\t'; ++p) {
        if (*p != '&') {
            text += *p;
        } else if (p[1] == '&') {
            text += '&';
            ++p;
        }
    }
    return text;
}

// Empty parts are kept and there is always at least one, so parts[0] exists even for an empty
// request: "1a2b\t" gives "1a2b" and "".
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

// The items of the popup that a path names, each as text, flags and id on a
// line; every popup on the way is updated as opening it would.
std::string MenuItems(HWND wnd, HMENU menu, const std::vector<std::string>& path) {
    for (const std::string& step : path) {
        int n = GetMenuItemCount(menu), found = -1;
        for (int i = 0; i < n && found < 0; ++i)
            if (ItemText(menu, i) == step) found = i;
        // An unknown step, or one that names a plain command, has no popup below it and ends in an
        // empty reply, which means failure.
        HMENU sub = found < 0 ? nullptr : GetSubMenu(menu, found);
        if (!sub) return "";
        // Sent, not posted, so the program has finished greying, ticking or adding items before
        // they are read. The low word is the popup's position, and FALSE says it is not the
        // window's system menu.
        if (wnd) SendMessageA(wnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(found, FALSE));
        menu = sub;
    }
    // This first line sets a popup without items apart from a failure.
    std::string reply = "ok\n";
    int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        char line[64];
        // An item that opens a popup has no id of its own; GetMenuItemID gives -1 for it, printed
        // as 4294967295.
        std::snprintf(line, sizeof line, "\t%u\t%u\n", GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION),
                      GetMenuItemID(menu, i));
        reply += ItemText(menu, i) + line;
    }
    return reply;
}

LRESULT CALLBACK AgentProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_COPYDATA) return DefWindowProcA(wnd, msg, wParam, lParam);
    auto* data = reinterpret_cast<COPYDATASTRUCT*>(lParam);
    // The block carries its own length and need not end in a zero.
    std::string request(static_cast<const char*>(data->lpData), data->cbData);
    std::vector<std::string> parts = Split(request, '\t');
    std::string reply;
    HWND target = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::strtoull(parts[0].c_str(), nullptr, 16)));
    std::vector<std::string> path(parts.begin() + 1, parts.end());
    // A request without steps ends in a tab and splits into one empty step. Dropping that leaves
    // an empty path, meaning the menu bar itself.
    if (path.size() == 1 && path[0].empty()) path.clear();
    if (data->dwData == robot::kAgentMenuItems) {
        reply = MenuItems(target, GetMenu(target), path);
    } else if (data->dwData == robot::kAgentDropFiles) {
        // A drop block in this process's memory, which the window's program frees.
        std::string names;
        // Each name ends in a zero and the list in one more: a, 0, b, 0, 0.
        for (const std::string& file : path) names += file + '\0';
        names += '\0';
        // GHND also clears the memory, so the wide-character flag stays 0 and the names are read
        // as ANSI.
        HGLOBAL drop = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size());
        if (auto* files = drop ? static_cast<DROPFILES*>(GlobalLock(drop)) : nullptr) {
            files->pFiles = sizeof(DROPFILES);
            std::memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), names.data(), names.size());
            GlobalUnlock(drop);
            // Posted, so the reply does not wait for the program to handle the drop, which may
            // open a dialog.
            reply = PostMessageA(target, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0) ? "ok\n" : "";
        }
    } else if (data->dwData == robot::kAgentPopupItems) {
        // The popup is already open and set up, so MenuItems gets no window and sends no second
        // WM_INITMENUPOPUP.
        HMENU menu = reinterpret_cast<HMENU>(SendMessageA(target, robot::kMenuGetHmenu, 0, 0));
        reply = menu ? MenuItems(nullptr, menu, path) : "";
    }
    // Leaves room for the terminator. The length returned leaves it out, and 0 tells the robot
    // that the request failed.
    if (reply.size() >= robot::kAgentReplySize) reply.resize(robot::kAgentReplySize - 1);
    std::memcpy(g_reply, reply.c_str(), reply.size() + 1);
    return static_cast<LRESULT>(reply.size());
}

// The reply block is made before the window, because the robot takes the window's presence as the
// sign that requests can be sent. If the block cannot be made, no window appears and the robot's
// wait runs out.
DWORD WINAPI AgentThread(void* module) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%lu", robot::kAgentMappingPrefix, GetCurrentProcessId());
    g_mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, robot::kAgentReplySize, name);
    g_reply = g_mapping ? static_cast<char*>(MapViewOfFile(g_mapping, FILE_MAP_WRITE, 0, 0, 0)) : nullptr;
    if (!g_reply) return 1;
    WNDCLASSA wc{};
    wc.lpfnWndProc = &AgentProc;
    wc.hInstance = static_cast<HINSTANCE>(module);
    wc.lpszClassName = robot::kAgentClass;
    RegisterClassA(&wc);
    std::snprintf(name, sizeof name, "%s%lu", robot::kAgentTitlePrefix, GetCurrentProcessId());
    // A message-only window is not shown and is missing from the list of top-level windows. The
    // process id in its title lets the robot find the right one.
    CreateWindowExA(0, robot::kAgentClass, name, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    return 0;
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void*) {
    if (reason == DLL_PROCESS_ATTACH) {
        // The real work goes to a thread of its own, because DllMain runs under the loader lock
        // and must not wait or run a message loop. Closing the thread's handle does not stop it.
        DisableThreadLibraryCalls(module);
        if (HANDLE thread = CreateThread(nullptr, 0, &AgentThread, module, 0, nullptr)) CloseHandle(thread);
    }
    return TRUE;
}
