/*
 * Drives what plain control messages cannot reach from outside: menus, file drops, trees, status
 * bars, toolbars, tooltips, mouse and keyboard, clipboard, registry and screen pixels. Menu and
 * drop requests go to a helper loaded into the target's process, which answers through a shared
 * block that AgentItems parses. Common controls are read through a RemoteBuffer, memory in the
 * control's own process that their messages can point to. Drags and key chords use real system
 * input, so they need the window in front, while clicks on tree items and single keys are posted
 * to the control.
 */
#include "RobotApp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "RobotAgentProtocol.h"
#include "RobotTree.h"

namespace robot {

namespace {

constexpr UINT kSendWaitMs = 5000;

// On a time-out the result is 0, which many messages also return as a proper answer. Callers that
// must tell the two apart pass ok.
LRESULT SendBounded(HWND wnd, UINT msg, WPARAM wp, LPARAM lp, bool* ok = nullptr) {
    DWORD_PTR result = 0;
    bool sent = SendMessageTimeoutA(wnd, msg, wp, lp, SMTO_ABORTIFHUNG | SMTO_BLOCK, kSendWaitMs, &result) != 0;
    if (ok) *ok = sent;
    return static_cast<LRESULT>(result);
}

// One line of the helper's reply: text, flags and id, separated by tabs.
struct AgentItem {
    std::string text;
    UINT flags = 0;
    UINT id = 0;
};

// The robot's helper in the window's process, loaded on first use.
HWND Agent(DWORD pid) {
    char title[64];
    std::snprintf(title, sizeof title, "%s%lu", kAgentTitlePrefix, pid);
    // The title holds the process id, so several programs can each have their own helper. One that
    // is already loaded is used again.
    HWND agent = FindWindowExA(HWND_MESSAGE, nullptr, kAgentClass, title);
    if (agent) return agent;
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dll(path);
    // The helper is expected beside the running robot program: C:\t\run.exe leads to
    // C:\t\robot_agent.dll.
    dll = dll.substr(0, dll.find_last_of("\\/") + 1) + kAgentDll;
    // When the robot runs inside the program under test, an ordinary load is enough.
    if (pid == GetCurrentProcessId()) {
        LoadLibraryA(dll.c_str());
    } else {
        HANDLE process = OpenProcess(PROCESS_CREATE_THREAD | PROCESS_VM_OPERATION | PROCESS_VM_WRITE | PROCESS_VM_READ |
                                         PROCESS_QUERY_INFORMATION,
                                     FALSE, pid);
        if (!process) return nullptr;
        // LoadLibraryA will run in the other process and read its argument there, so the path is
        // copied over together with its terminator.
        void* remote = VirtualAllocEx(process, nullptr, dll.size() + 1, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        SIZE_T done = 0;
        if (remote && WriteProcessMemory(process, remote, dll.c_str(), dll.size() + 1, &done)) {
            // The address is looked up in this process. It holds in the other one because system
            // libraries such as kernel32 sit at the same address in processes of the same bitness.
            auto load = reinterpret_cast<LPTHREAD_START_ROUTINE>(
                reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "LoadLibraryA")));
            if (HANDLE thread = CreateRemoteThread(process, nullptr, 0, load, remote, 0, nullptr)) {
                WaitForSingleObject(thread, 5000);
                CloseHandle(thread);
            }
        }
        CloseHandle(process);
    }
    // The helper makes its window on a thread of its own, which may still be starting when the
    // load has returned.
    WaitFor([&] { return (agent = FindWindowExA(HWND_MESSAGE, nullptr, kAgentClass, title)) != nullptr; }, 5000);
    return agent;
}

// Asks the helper in the window's process; false when it could not answer.
bool AgentItems(HWND wnd, ULONG_PTR kind, const std::vector<std::string>& path, std::vector<AgentItem>* items) {
    // Cleared first, so that a failure does not leave old items behind.
    items->clear();
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    HWND agent = pid ? Agent(pid) : nullptr;
    if (!agent) return false;
    char head[32];
    std::snprintf(head, sizeof head, "%llx", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(wnd)));
    std::string request = head;
    // The helper expects a tab after the handle even without steps: "1a2b\t" stands for the
    // window's own menu bar.
    if (path.empty()) request += "\t";
    for (const std::string& step : path) request += "\t" + step;
    // The data only has to live until the send below returns, since the helper copies it while
    // handling the message.
    COPYDATASTRUCT data{kind, static_cast<DWORD>(request.size()), request.data()};
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(agent, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 5000, &length) ||
        length == 0)
        return false;
    char name[64];
    std::snprintf(name, sizeof name, "%s%lu", kAgentMappingPrefix, pid);
    // Opened after the send has returned, when the reply is complete. A further request would
    // overwrite it, so it is copied out at once.
    HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, name);
    const char* view = mapping ? static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0)) : nullptr;
    std::string reply = view ? std::string(view, length) : std::string();
    if (view) UnmapViewOfFile(view);
    if (mapping) CloseHandle(mapping);
    if (reply.rfind("ok\n", 0) != 0) return false;
    // Skips the three characters of "ok\n". A reply with nothing after them, as for a drop,
    // succeeds with no items.
    size_t at = 3;
    while (at < reply.size()) {
        size_t end = reply.find('\n', at);
        std::string line = reply.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // In "Open\t0\t101" the tabs are at 4 and 6, so the text is "Open", the flags 0 and the id
        // 101. The number parser stops at the tab by itself.
        size_t t1 = line.find('\t'), t2 = line.find('\t', t1 + 1);
        AgentItem item;
        item.text = line.substr(0, t1);
        item.flags = static_cast<UINT>(std::strtoul(line.c_str() + t1 + 1, nullptr, 10));
        item.id = static_cast<UINT>(std::strtoul(line.c_str() + t2 + 1, nullptr, 10));
        items->push_back(item);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return true;
}

MenuItemState StateOf(const AgentItem& item) {
    MenuItemState state;
    state.found = true;
    // Either flag makes an item unusable, so both are tested.
    state.enabled = !(item.flags & (MF_GRAYED | MF_DISABLED));
    state.checked = (item.flags & MF_CHECKED) != 0;
    state.id = item.id;
    state.text = item.text;
    return state;
}

// Memory in another process, freed at the end.
class RemoteBuffer {
  public:
    // Messages of the common controls pass plain pointers that Windows does not translate between
    // processes, so the structure has to lie in the memory of the window's process. If that fails,
    // Address is null and Write and Read return false.
    RemoteBuffer(HWND wnd, SIZE_T size) {
        DWORD pid = 0;
        GetWindowThreadProcessId(wnd, &pid);
        m_process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
        if (m_process) m_remote = VirtualAllocEx(m_process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    ~RemoteBuffer() {
        // The memory is freed through the process handle, so this must come before closing it.
        // MEM_RELEASE requires a size of 0 and frees the whole block.
        if (m_remote) VirtualFreeEx(m_process, m_remote, 0, MEM_RELEASE);
        if (m_process) CloseHandle(m_process);
    }
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;
    void* Address() const { return m_remote; }
    // Starts at the beginning of the buffer each time, and size must not exceed what the
    // constructor asked for. A partial copy counts as failure.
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

// Class names are compared without regard to case, as Windows treats them. A negative id accepts
// any control of the class.
BOOL CALLBACK FindDescendantProc(HWND wnd, LPARAM lp) {
    auto* s = reinterpret_cast<DescendantSearch*>(lp);
    if (_stricmp(ClassOf(wnd).c_str(), s->className.c_str()) == 0 && (s->id < 0 || GetDlgCtrlID(wnd) == s->id)) {
        s->found = wnd;
        return FALSE;
    }
    return TRUE;
}

// The centre of the rectangle, packed as mouse messages want it: left 10 and right 30 give x 20.
LPARAM ClientPoint(const RECT& r) {
    return MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void MouseAt(HWND wnd, POINT client, DWORD flags) {
    POINT screen = client;
    // The cursor is placed in screen coordinates, while callers think in those of the window.
    ClientToScreen(wnd, &screen);
    SetCursorPos(screen.x, screen.y);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    // With flags of 0 the cursor is only placed. A move event carries no distance, because
    // SetCursorPos has already done the moving.
    if (flags) SendInput(1, &in, sizeof in);
    Sleep(30);
}

}  // namespace

MenuItemState MenuItem(HWND wnd, const std::vector<std::string>& path) {
    std::vector<AgentItem> items;
    // The last step is the item and the ones before it are popups: {"File", "Open"} asks for the
    // items of "File" and looks for "Open" among them.
    if (path.empty() || !AgentItems(wnd, kAgentMenuItems, {path.begin(), path.end() - 1}, &items)) return {};
    for (const AgentItem& item : items)
        if (item.text == path.back()) return StateOf(item);
    return {};
}

// An empty path lists the menu bar. A failed request and an empty popup both give an empty list.
std::vector<std::string> MenuItemTexts(HWND wnd, const std::vector<std::string>& popupPath) {
    std::vector<AgentItem> items;
    std::vector<std::string> texts;
    if (AgentItems(wnd, kAgentMenuItems, popupPath, &items))
        for (const AgentItem& item : items) texts.push_back(item.text);
    return texts;
}

bool MenuCommand(HWND wnd, const std::vector<std::string>& path) {
    MenuItemState state = MenuItem(wnd, path);
    // Separators have id 0, and items that open a popup report -1; neither is a command. The
    // enabled state is fresh, because the helper has the program update each popup on the way.
    if (!state.found || !state.enabled || state.id == 0 || state.id == static_cast<UINT>(-1)) return false;
    return PostMessageA(wnd, WM_COMMAND, MAKEWPARAM(state.id, 0), 0) != 0;
}

bool ChooseContextMenuItem(const std::string& text, DWORD pid, int waitMs) {
    HWND popup = FindTopWindow("", "#32768", pid, waitMs);
    if (!popup) return false;
    std::vector<AgentItem> items;
    int pos = -1, steps = 0;
    if (AgentItems(popup, kAgentPopupItems, {}, &items)) {
        for (size_t i = 0; i < items.size() && pos < 0; ++i) {
            // Separators are not counted, because the Down key passes over them; greyed items are.
            // With Cut, a separator and Paste, choosing Paste takes two steps. The count relies on
            // no item being highlighted yet.
            if (!(items[i].flags & MF_SEPARATOR)) ++steps;
            if (items[i].text == text && !(items[i].flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)))
                pos = static_cast<int>(i);
        }
    }
    if (pos < 0) {
        // Closes the menu, which would otherwise stay open and keep the program in its menu loop.
        PostMessageA(popup, WM_KEYDOWN, VK_ESCAPE, 0);
        return false;
    }
    // Keys walk the menu from the top to the item, then choose it.
    for (int i = 0; i < steps; ++i) {
        PostMessageA(popup, WM_KEYDOWN, VK_DOWN, 0);
        // The two high bits say that the key was down before and is now being released.
        PostMessageA(popup, WM_KEYUP, VK_DOWN, 0xC0000000);
    }
    PostMessageA(popup, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageA(popup, WM_KEYUP, VK_RETURN, 0xC0000000);
    return WaitGone(popup, waitMs);
}

// True means that the drop was queued in the window, not that the files have been opened.
bool DropFiles(HWND wnd, const std::vector<std::string>& paths) {
    std::vector<AgentItem> items;
    return !paths.empty() && AgentItems(wnd, kAgentDropFiles, paths, &items);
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
    // The helper process is not needed here, since the message carries no pointers. A time-out
    // looks like having no active child.
    return client ? reinterpret_cast<HWND>(SendBounded(client, WM_MDIGETACTIVE, 0, 0)) : nullptr;
}

std::vector<HWND> MdiChildren(HWND frame) {
    std::vector<HWND> children;
    HWND client = MdiClient(frame);
    // Follows the stacking order, topmost child first. Owned windows are left out, because the
    // client area also holds the title windows of minimized children, which are no documents.
    for (HWND w = client ? GetWindow(client, GW_CHILD) : nullptr; w; w = GetWindow(w, GW_HWNDNEXT))
        if (GetWindow(w, GW_OWNER) == nullptr) children.push_back(w);
    return children;
}

UINT TreeItemStateOf(HWND tree, HTREEITEM item, UINT mask) {
    // No structure is passed, so no remote memory is needed. A time-out reads as no state bits
    // set.
    return static_cast<UINT>(SendBounded(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), mask));
}

bool TreeItemIsBold(HWND tree, HTREEITEM item) {
    // Masked again, as the control may return more bits than were asked for.
    return (TreeItemStateOf(tree, item, TVIS_BOLD) & TVIS_BOLD) != 0;
}

bool TreeItemRect(HWND tree, HTREEITEM item, RECT* rect) {
    RemoteBuffer buffer(tree, sizeof(RECT));
    RECT r{};
    // The message expects the item's handle in the first bytes of the rectangle that it then
    // fills, so these must be written before sending.
    std::memcpy(&r, &item, sizeof item);
    if (!buffer.Write(&r, sizeof r)) return false;
    bool ok = false;
    // TRUE asks for the rectangle of the text alone, so its centre lies on the label. The answer
    // is 0 for an item that is not shown, such as one under a collapsed parent.
    LRESULT shown = SendBounded(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(buffer.Address()), &ok);
    if (!ok || !shown || !buffer.Read(rect, sizeof *rect)) return false;
    return true;
}

HTREEITEM TreeFindIn(HWND tree, const std::vector<std::string>& path) {
    HTREEITEM item = nullptr;
    // Each step searches one level and then goes down to the children of the match, so {"a", "b"}
    // finds "b" only below the first root item "a". An empty path gives null.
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
    // Windows reports a double click as down, up, double click, up, and the control gets the same
    // order here. Posting keeps a dialog opened by it from holding up the caller.
    PostMessageA(tree, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(tree, WM_LBUTTONUP, 0, at);
    PostMessageA(tree, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    return PostMessageA(tree, WM_LBUTTONUP, 0, at) != 0;
}

bool TreeRightClick(HWND tree, HTREEITEM item) {
    RECT r;
    if (!TreeItemRect(tree, item, &r)) return false;
    LPARAM at = ClientPoint(r);
    // Posted, so the caller is free to answer the context menu with ChooseContextMenuItem.
    PostMessageA(tree, WM_RBUTTONDOWN, MK_RBUTTON, at);
    return PostMessageA(tree, WM_RBUTTONUP, 0, at) != 0;
}

bool TreeDrag(HWND tree, HTREEITEM from, HTREEITEM to) {
    RECT a, b;
    if (!TreeItemRect(tree, from, &a) || !TreeItemRect(tree, to, &b)) return false;
    // Real mouse input goes to whatever window lies under the cursor, so the tree's window is
    // brought to the front first.
    SetForegroundWindow(GetAncestor(tree, GA_ROOT));
    POINT start{(a.left + a.right) / 2, (a.top + a.bottom) / 2};
    POINT end{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    MouseAt(tree, start, 0);
    MouseAt(tree, start, MOUSEEVENTF_LEFTDOWN);
    // Far enough for the control to see a drag, then on in steps.
    for (int i = 1; i <= 10; ++i) {
        // The first two steps go 6 pixels lower, so the movement counts as a drag even when the
        // items are close together. From y 20 to y 120 the points are 36, 46, then 50 and on to
        // 120.
        POINT p{start.x + (end.x - start.x) * i / 10, start.y + (end.y - start.y) * i / 10 + (i < 3 ? 6 : 0)};
        MouseAt(tree, p, MOUSEEVENTF_MOVE);
    }
    // Settles on the target before the release, so the control has marked the drop item by then.
    MouseAt(tree, end, MOUSEEVENTF_MOVE);
    MouseAt(tree, end, MOUSEEVENTF_LEFTUP);
    return true;
}

std::string StatusPaneText(HWND statusBar, int pane) {
    bool ok = false;
    LRESULT length = SendBounded(statusBar, SB_GETTEXTLENGTHA, static_cast<WPARAM>(pane), 0, &ok);
    if (!ok) return {};
    // The low word is the length and the high word the drawing style. A text of 5 characters needs
    // 6 bytes.
    SIZE_T size = LOWORD(length) + 1;
    RemoteBuffer buffer(statusBar, size);
    std::vector<char> text(size, '\0');
    if (!buffer.Write(text.data(), size)) return {};
    SendBounded(statusBar, SB_GETTEXTA, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(buffer.Address()), &ok);
    if (!ok || !buffer.Read(text.data(), size)) return {};
    // The text may have grown since it was measured, so the end is forced.
    text.back() = '\0';
    return text.data();
}

bool ToolbarButtonRect(HWND toolbar, int index, RECT* rect) {
    RemoteBuffer buffer(toolbar, sizeof(RECT));
    bool ok = false;
    // The index is the button's position, not its command id, and the rectangle is in the
    // toolbar's client coordinates. A hidden button answers 0 and gives false.
    LRESULT got = SendBounded(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(index),
                              reinterpret_cast<LPARAM>(buffer.Address()), &ok);
    return ok && got && buffer.Read(rect, sizeof *rect);
}

std::string ShownTooltipText(DWORD pid, int waitMs) {
    HWND tip = FindTopWindow("", "tooltips_class32", pid, waitMs);
    if (!tip) return {};
    // The current tool, then its text, both through memory of the tip's process.
    constexpr SIZE_T kText = 256;
    // Laid out as the tool structure followed directly by 256 bytes for the text.
    RemoteBuffer buffer(tip, sizeof(TTTOOLINFOA) + kText);
    auto* remote = static_cast<char*>(buffer.Address());
    if (!remote) return {};
    TTTOOLINFOA info{};
    // The control tells the version of the structure by its size, so it must be set before
    // sending.
    info.cbSize = sizeof info;
    if (!buffer.Write(&info, sizeof info)) return {};
    bool ok = false;
    if (!SendBounded(tip, TTM_GETCURRENTTOOLA, 0, reinterpret_cast<LPARAM>(remote), &ok) || !ok) return {};
    if (!buffer.Read(&info, sizeof info)) return {};
    // The tooltip writes the text in its own process, so this must be an address there and not one
    // of this process.
    info.lpszText = remote + sizeof(TTTOOLINFOA);
    char text[kText] = {};
    // Structure and empty text are written as one block, since Write always begins at the start of
    // the buffer.
    std::vector<char> block(sizeof info + kText, 0);
    std::memcpy(block.data(), &info, sizeof info);
    if (!buffer.Write(block.data(), block.size())) return {};
    SendBounded(tip, TTM_GETTEXTA, kText, reinterpret_cast<LPARAM>(remote), &ok);
    std::vector<char> back(sizeof info + kText, 0);
    if (!ok || !buffer.Read(back.data(), back.size())) return {};
    // Copies one byte less than the array holds, so its last zero ends the text in any case.
    std::memcpy(text, back.data() + sizeof info, kText - 1);
    return text;
}

bool MouseMove(HWND wnd, POINT client) {
    if (!IsWindow(wnd)) return false;
    MouseAt(wnd, client, MOUSEEVENTF_MOVE);
    return true;
}

bool MouseDrag(HWND wnd, POINT from, POINT to) {
    if (!IsWindow(wnd)) return false;
    SetForegroundWindow(GetAncestor(wnd, GA_ROOT));
    MouseAt(wnd, from, 0);
    MouseAt(wnd, from, MOUSEEVENTF_LEFTDOWN);
    // Whole-number steps: from 0 to 100 they give 12, 25, 37 and so on. The last, 8 / 8, lands
    // exactly on the target, so the release needs no further move.
    for (int i = 1; i <= 8; ++i)
        MouseAt(wnd, POINT{from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8}, MOUSEEVENTF_MOVE);
    MouseAt(wnd, to, MOUSEEVENTF_LEFTUP);
    return true;
}

bool TypeChars(HWND ctrl, const std::string& text) {
    for (char c : text)
        if (!PostMessageA(ctrl, WM_CHAR, static_cast<unsigned char>(c), 1)) return false;
    return true;
}

bool PressKey(HWND ctrl, UINT virtualKey) {
    UINT scan = MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC);
    // Bits 0 to 15 are the repeat count and 16 to 23 the scan code: scan code 0x1C gives
    // 0x001C0001, and 0xC01C0001 for the release. Posted keys do not change the keyboard state, so
    // combinations with Ctrl or Shift go through PressChord.
    LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16);
    PostMessageA(ctrl, WM_KEYDOWN, virtualKey, down);
    return PostMessageA(ctrl, WM_KEYUP, virtualKey, down | 0xC0000000) != 0;
}

bool PressChord(HWND wnd, const std::vector<UINT>& keys) {
    HWND top = GetAncestor(wnd, GA_ROOT);
    SetForegroundWindow(top);
    // Bringing a window to the front takes effect with some delay, and injected keys go to the
    // window that is in front.
    WaitFor([&] { return GetForegroundWindow() == top; }, 2000);
    std::vector<INPUT> inputs;
    for (UINT key : keys) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = static_cast<WORD>(key);
        inputs.push_back(in);
    }
    // Released in reverse order: for Ctrl and S this gives Ctrl down, S down, S up, Ctrl up, so S
    // is pressed and released while Ctrl is held.
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = static_cast<WORD>(*it);
        in.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(in);
    }
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

HWND FocusOf(HWND wnd) {
    // GetFocus knows only the calling thread's windows, so the focus is read from the state of the
    // window's own thread.
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    DWORD thread = GetWindowThreadProcessId(wnd, nullptr);
    return thread && GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

bool FocusControl(HWND ctrl) {
    HWND top = GetAncestor(ctrl, GA_ROOT);
    DWORD thread = GetWindowThreadProcessId(ctrl, nullptr);
    DWORD self = GetCurrentThreadId();
    // SetFocus works only within the caller's own input queue, so the two threads share one for
    // the moment. They are parted again right after, as a shared queue would tie their input
    // together.
    bool attached = thread != self && AttachThreadInput(self, thread, TRUE);
    SetForegroundWindow(top);
    HWND focus = SetFocus(ctrl);
    if (attached) AttachThreadInput(self, thread, FALSE);
    return focus != nullptr || GetFocus() == ctrl;
}

std::string ClipboardText() {
    std::string text;
    // Only one program can have the clipboard open at a time, so this tries again for about a
    // second, 50 times 20 ms.
    for (int tries = 0; tries < 50; ++tries) {
        if (OpenClipboard(nullptr)) {
            if (HANDLE data = GetClipboardData(CF_TEXT)) {
                if (const char* p = static_cast<const char*>(GlobalLock(data))) {
                    // Copied while the clipboard is open, because the memory belongs to it and may
                    // go once it is closed.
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
            // Emptying makes this the clipboard's owner and drops the other formats, which would
            // still hold the old content.
            EmptyClipboard();
            bool ok = SetClipboardData(CF_TEXT, data) != nullptr;
            CloseClipboard();
            // Once SetClipboardData succeeds, the system owns the memory and it must not be freed
            // here.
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
    // One byte less than the buffer keeps a final zero. A longer value, or one of another type,
    // counts as not found, and an empty name reads the key's default value.
    DWORD size = sizeof buf - 1;
    bool ok = RegGetValueA(root, key.c_str(), name.empty() ? nullptr : name.c_str(), RRF_RT_REG_SZ, nullptr, buf,
                           &size) == ERROR_SUCCESS;
    if (found) *found = ok;
    return ok ? std::string(buf) : std::string();
}

DWORD RegistryDword(HKEY root, const std::string& key, const std::string& name, bool* found) {
    DWORD value = 0, size = sizeof value;
    bool ok = RegGetValueA(root, key.c_str(), name.c_str(), RRF_RT_REG_DWORD, nullptr, &value, &size) == ERROR_SUCCESS;
    // A stored 0 and a missing value both return 0; only found tells them apart.
    if (found) *found = ok;
    return ok ? value : 0;
}

bool DeleteRegistryKey(HKEY root, const std::string& key) {
    LONG r = RegDeleteTreeA(root, key.c_str());
    // A key that does not exist is success too, so a test can clear its settings before the first
    // run.
    return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
}

std::vector<COLORREF> ReadPixels(HWND wnd, const RECT& region) {
    std::vector<COLORREF> pixels;
    int w = region.right - region.left, h = region.bottom - region.top;
    if (w <= 0 || h <= 0) return pixels;
    // Read from the screen: another process's window is only seen there.
    POINT origin{region.left, region.top};
    // Whatever covers the window is read as well, so it must be in front and on the screen.
    ClientToScreen(wnd, &origin);
    HDC dc = GetDC(nullptr);
    if (!dc) return pixels;
    HDC mem = CreateCompatibleDC(dc);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    // A negative height stores the top row first, so the pixel at x, y is element y * w + x of the
    // result.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap) {
        HGDIOBJ old = SelectObject(mem, bitmap);
        BitBlt(mem, 0, 0, w, h, dc, origin.x, origin.y, SRCCOPY);
        // GDI may hold drawing calls back in a batch, and this makes sure the copy is done before
        // the bits are read directly.
        GdiFlush();
        const auto* p = static_cast<const unsigned char*>(bits);
        // Each pixel takes four bytes, blue, green, red and one unused, so rows need no padding
        // and a single index covers the whole picture.
        for (int i = 0; i < w * h; ++i) pixels.push_back(RGB(p[i * 4 + 2], p[i * 4 + 1], p[i * 4]));
        // A bitmap cannot be deleted while it is selected into a device context, so the old one
        // goes back first.
        SelectObject(mem, old);
        DeleteObject(bitmap);
    }
    DeleteDC(mem);
    ReleaseDC(nullptr, dc);
    return pixels;
}

}  // namespace robot
