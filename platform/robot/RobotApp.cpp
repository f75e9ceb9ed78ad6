#include "RobotApp.h"

#include <cstring>

#include "robot_tree.h"

namespace robot {

namespace {

constexpr UINT kSendWaitMs = 5000;

LRESULT SendBounded(HWND wnd, UINT msg, WPARAM wp, LPARAM lp, bool* ok = nullptr) {
    DWORD_PTR result = 0;
    bool sent = SendMessageTimeoutA(wnd, msg, wp, lp, SMTO_ABORTIFHUNG | SMTO_BLOCK, kSendWaitMs, &result) != 0;
    if (ok) *ok = sent;
    return static_cast<LRESULT>(result);
}

// A menu item's text as the user reads it.
std::string ItemText(HMENU menu, int pos) {
    char buf[512] = {};
    GetMenuStringA(menu, static_cast<UINT>(pos), buf, sizeof buf, MF_BYPOSITION);
    std::string text;
    for (const char* p = buf; *p && *p != '\t'; ++p)
        if (*p != '&') text += *p;
    return text;
}

int FindItem(HMENU menu, const std::string& text) {
    int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i)
        if (ItemText(menu, i) == text) return i;
    return -1;
}

// Follows the path to the popup that holds its last item, updating each
// popup as opening it would; the last item's position in *pos.
HMENU WalkMenu(HWND wnd, const std::vector<std::string>& path, bool toPopup, int* pos) {
    HMENU menu = GetMenu(wnd);
    if (!menu || path.empty()) return nullptr;
    size_t steps = toPopup ? path.size() : path.size() - 1;
    for (size_t i = 0; i < steps; ++i) {
        int index = FindItem(menu, path[i]);
        HMENU sub = index < 0 ? nullptr : GetSubMenu(menu, index);
        if (!sub) return nullptr;
        SendBounded(wnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(index, FALSE));
        menu = sub;
    }
    if (!toPopup) {
        *pos = FindItem(menu, path.back());
        if (*pos < 0) return nullptr;
    }
    return menu;
}

// Memory in another process, freed at the end.
class RemoteBuffer {
  public:
    RemoteBuffer(HWND wnd, SIZE_T size) {
        DWORD pid = 0;
        GetWindowThreadProcessId(wnd, &pid);
        m_process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
        if (m_process) m_remote = VirtualAllocEx(m_process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    ~RemoteBuffer() {
        if (m_remote) VirtualFreeEx(m_process, m_remote, 0, MEM_RELEASE);
        if (m_process) CloseHandle(m_process);
    }
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;
    void* Address() const { return m_remote; }
    bool Write(const void* data, SIZE_T size) {
        SIZE_T done = 0;
        return m_remote && WriteProcessMemory(m_process, m_remote, data, size, &done) && done == size;
    }
    bool Read(void* data, SIZE_T size) {
        SIZE_T done = 0;
        return m_remote && ReadProcessMemory(m_process, m_remote, data, size, &done) && done == size;
    }

  private:
    HANDLE m_process = nullptr;
    void* m_remote = nullptr;
};

struct DescendantSearch {
    std::string className;
    int id;
    HWND found;
};

BOOL CALLBACK FindDescendantProc(HWND wnd, LPARAM lp) {
    auto* s = reinterpret_cast<DescendantSearch*>(lp);
    if (_stricmp(ClassOf(wnd).c_str(), s->className.c_str()) == 0 && (s->id < 0 || GetDlgCtrlID(wnd) == s->id)) {
        s->found = wnd;
        return FALSE;
    }
    return TRUE;
}

LPARAM ClientPoint(const RECT& r) {
    return MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void MouseAt(HWND wnd, POINT client, DWORD flags) {
    POINT screen = client;
    ClientToScreen(wnd, &screen);
    SetCursorPos(screen.x, screen.y);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    if (flags) SendInput(1, &in, sizeof in);
    Sleep(30);
}

}  // namespace

MenuItemState MenuItem(HWND wnd, const std::vector<std::string>& path) {
    MenuItemState state;
    int pos = -1;
    HMENU menu = WalkMenu(wnd, path, false, &pos);
    if (!menu) return state;
    UINT flags = GetMenuState(menu, static_cast<UINT>(pos), MF_BYPOSITION);
    state.found = true;
    state.enabled = !(flags & (MF_GRAYED | MF_DISABLED));
    state.checked = (flags & MF_CHECKED) != 0;
    state.id = GetMenuItemID(menu, pos);
    state.text = ItemText(menu, pos);
    return state;
}

std::vector<std::string> MenuItemTexts(HWND wnd, const std::vector<std::string>& popupPath) {
    std::vector<std::string> texts;
    HMENU menu = WalkMenu(wnd, popupPath, true, nullptr);
    if (!menu) return texts;
    int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) texts.push_back(ItemText(menu, i));
    return texts;
}

bool MenuCommand(HWND wnd, const std::vector<std::string>& path) {
    MenuItemState state = MenuItem(wnd, path);
    if (!state.found || !state.enabled || state.id == 0 || state.id == static_cast<UINT>(-1)) return false;
    return PostMessageA(wnd, WM_COMMAND, MAKEWPARAM(state.id, 0), 0) != 0;
}

bool ChooseContextMenuItem(const std::string& text, DWORD pid, int waitMs) {
    HWND popup = FindTopWindow("", "#32768", pid, waitMs);
    if (!popup) return false;
    HMENU menu = reinterpret_cast<HMENU>(SendBounded(popup, 0x01E1 /* MN_GETHMENU */, 0, 0));
    int pos = menu ? FindItem(menu, text) : -1;
    if (pos < 0) {
        PostMessageA(popup, WM_KEYDOWN, VK_ESCAPE, 0);
        return false;
    }
    UINT flags = GetMenuState(menu, static_cast<UINT>(pos), MF_BYPOSITION);
    if (flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)) {
        PostMessageA(popup, WM_KEYDOWN, VK_ESCAPE, 0);
        return false;
    }
    // Keys walk the menu from the top to the item, then choose it.
    int steps = 0;
    for (int i = 0; i <= pos; ++i) {
        UINT f = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (!(f & MF_SEPARATOR)) ++steps;
    }
    for (int i = 0; i < steps; ++i) {
        PostMessageA(popup, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageA(popup, WM_KEYUP, VK_DOWN, 0xC0000000);
    }
    PostMessageA(popup, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageA(popup, WM_KEYUP, VK_RETURN, 0xC0000000);
    return WaitGone(popup, waitMs);
}

HWND FindDescendant(HWND parent, const std::string& className, int id) {
    DescendantSearch s{className, id, nullptr};
    EnumChildWindows(parent, &FindDescendantProc, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

HWND MdiClient(HWND frame) {
    return FindDescendant(frame, "MDIClient");
}

HWND ActiveMdiChild(HWND frame) {
    HWND client = MdiClient(frame);
    return client ? reinterpret_cast<HWND>(SendBounded(client, WM_MDIGETACTIVE, 0, 0)) : nullptr;
}

std::vector<HWND> MdiChildren(HWND frame) {
    std::vector<HWND> children;
    HWND client = MdiClient(frame);
    for (HWND w = client ? GetWindow(client, GW_CHILD) : nullptr; w; w = GetWindow(w, GW_HWNDNEXT))
        if (GetWindow(w, GW_OWNER) == nullptr) children.push_back(w);
    return children;
}

UINT TreeItemStateOf(HWND tree, HTREEITEM item, UINT mask) {
    return static_cast<UINT>(SendBounded(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), mask));
}

bool TreeItemIsBold(HWND tree, HTREEITEM item) {
    return (TreeItemStateOf(tree, item, TVIS_BOLD) & TVIS_BOLD) != 0;
}

bool TreeItemRect(HWND tree, HTREEITEM item, RECT* rect) {
    RemoteBuffer buffer(tree, sizeof(RECT));
    RECT r{};
    std::memcpy(&r, &item, sizeof item);
    if (!buffer.Write(&r, sizeof r)) return false;
    bool ok = false;
    LRESULT shown = SendBounded(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(buffer.Address()), &ok);
    if (!ok || !shown || !buffer.Read(rect, sizeof *rect)) return false;
    return true;
}

HTREEITEM TreeFindIn(HWND tree, const std::vector<std::string>& path) {
    HTREEITEM item = nullptr;
    HTREEITEM level = reinterpret_cast<HTREEITEM>(SendBounded(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    for (const std::string& text : path) {
        item = nullptr;
        for (HTREEITEM i = level; i; i = reinterpret_cast<HTREEITEM>(
                                         SendBounded(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(i)))) {
            if (TreeItemText(tree, i) == text) {
                item = i;
                break;
            }
        }
        if (!item) return nullptr;
        level =
            reinterpret_cast<HTREEITEM>(SendBounded(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
    }
    return item;
}

bool TreeDoubleClick(HWND tree, HTREEITEM item) {
    RECT r;
    if (!TreeItemRect(tree, item, &r)) return false;
    LPARAM at = ClientPoint(r);
    PostMessageA(tree, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(tree, WM_LBUTTONUP, 0, at);
    PostMessageA(tree, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    return PostMessageA(tree, WM_LBUTTONUP, 0, at) != 0;
}

bool TreeRightClick(HWND tree, HTREEITEM item) {
    RECT r;
    if (!TreeItemRect(tree, item, &r)) return false;
    LPARAM at = ClientPoint(r);
    PostMessageA(tree, WM_RBUTTONDOWN, MK_RBUTTON, at);
    return PostMessageA(tree, WM_RBUTTONUP, 0, at) != 0;
}

bool TreeDrag(HWND tree, HTREEITEM from, HTREEITEM to) {
    RECT a, b;
    if (!TreeItemRect(tree, from, &a) || !TreeItemRect(tree, to, &b)) return false;
    SetForegroundWindow(GetAncestor(tree, GA_ROOT));
    POINT start{(a.left + a.right) / 2, (a.top + a.bottom) / 2};
    POINT end{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    MouseAt(tree, start, 0);
    MouseAt(tree, start, MOUSEEVENTF_LEFTDOWN);
    // Far enough for the control to see a drag, then on in steps.
    for (int i = 1; i <= 10; ++i) {
        POINT p{start.x + (end.x - start.x) * i / 10, start.y + (end.y - start.y) * i / 10 + (i < 3 ? 6 : 0)};
        MouseAt(tree, p, MOUSEEVENTF_MOVE);
    }
    MouseAt(tree, end, MOUSEEVENTF_MOVE);
    MouseAt(tree, end, MOUSEEVENTF_LEFTUP);
    return true;
}

bool TypeChars(HWND ctrl, const std::string& text) {
    for (char c : text)
        if (!PostMessageA(ctrl, WM_CHAR, static_cast<unsigned char>(c), 1)) return false;
    return true;
}

bool PressKey(HWND ctrl, UINT virtualKey) {
    UINT scan = MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC);
    LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16);
    PostMessageA(ctrl, WM_KEYDOWN, virtualKey, down);
    return PostMessageA(ctrl, WM_KEYUP, virtualKey, down | 0xC0000000) != 0;
}

bool FocusControl(HWND ctrl) {
    HWND top = GetAncestor(ctrl, GA_ROOT);
    DWORD thread = GetWindowThreadProcessId(ctrl, nullptr);
    DWORD self = GetCurrentThreadId();
    bool attached = thread != self && AttachThreadInput(self, thread, TRUE);
    SetForegroundWindow(top);
    HWND focus = SetFocus(ctrl);
    if (attached) AttachThreadInput(self, thread, FALSE);
    return focus != nullptr || GetFocus() == ctrl;
}

std::string ClipboardText() {
    std::string text;
    for (int tries = 0; tries < 50; ++tries) {
        if (OpenClipboard(nullptr)) {
            if (HANDLE data = GetClipboardData(CF_TEXT)) {
                if (const char* p = static_cast<const char*>(GlobalLock(data))) {
                    text = p;
                    GlobalUnlock(data);
                }
            }
            CloseClipboard();
            break;
        }
        Sleep(20);
    }
    return text;
}

bool SetClipboardText(const std::string& text) {
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!data) return false;
    std::memcpy(GlobalLock(data), text.c_str(), text.size() + 1);
    GlobalUnlock(data);
    for (int tries = 0; tries < 50; ++tries) {
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            bool ok = SetClipboardData(CF_TEXT, data) != nullptr;
            CloseClipboard();
            if (!ok) GlobalFree(data);
            return ok;
        }
        Sleep(20);
    }
    GlobalFree(data);
    return false;
}

std::string RegistryString(HKEY root, const std::string& key, const std::string& name, bool* found) {
    char buf[4096] = {};
    DWORD size = sizeof buf - 1;
    bool ok = RegGetValueA(root, key.c_str(), name.empty() ? nullptr : name.c_str(), RRF_RT_REG_SZ, nullptr, buf,
                           &size) == ERROR_SUCCESS;
    if (found) *found = ok;
    return ok ? std::string(buf) : std::string();
}

DWORD RegistryDword(HKEY root, const std::string& key, const std::string& name, bool* found) {
    DWORD value = 0, size = sizeof value;
    bool ok = RegGetValueA(root, key.c_str(), name.c_str(), RRF_RT_REG_DWORD, nullptr, &value, &size) == ERROR_SUCCESS;
    if (found) *found = ok;
    return ok ? value : 0;
}

bool DeleteRegistryKey(HKEY root, const std::string& key) {
    LONG r = RegDeleteTreeA(root, key.c_str());
    return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
}

std::vector<COLORREF> ReadPixels(HWND wnd, const RECT& region) {
    std::vector<COLORREF> pixels;
    int w = region.right - region.left, h = region.bottom - region.top;
    if (w <= 0 || h <= 0) return pixels;
    HDC dc = GetDC(wnd);
    if (!dc) return pixels;
    HDC mem = CreateCompatibleDC(dc);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap) {
        HGDIOBJ old = SelectObject(mem, bitmap);
        BitBlt(mem, 0, 0, w, h, dc, region.left, region.top, SRCCOPY);
        GdiFlush();
        const auto* p = static_cast<const unsigned char*>(bits);
        for (int i = 0; i < w * h; ++i) pixels.push_back(RGB(p[i * 4 + 2], p[i * 4 + 1], p[i * 4]));
        SelectObject(mem, old);
        DeleteObject(bitmap);
    }
    DeleteDC(mem);
    ReleaseDC(wnd, dc);
    return pixels;
}

}  // namespace robot
