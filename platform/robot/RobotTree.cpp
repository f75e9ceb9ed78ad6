/*
 * Reads and drives tree-view controls, including ones owned by another process, by sending them
 * messages. The functions that take a dialog and a control id look the tree up on each call, then
 * walk it with item handles fetched one at a time. Handles travel as plain message values, while
 * item text has to pass through memory allocated in the tree's process. Nothing is cached between
 * calls, so a result describes the tree only as it was during the walk.
 */
#include "RobotTree.h"

#include <cstring>
#include <functional>

namespace robot {

namespace {

constexpr UINT kTreeWaitMs = 5000;

// A bounded send: false when the tree's program does not answer in time.
bool TreeSend(HWND tree, UINT msg, WPARAM wp, LPARAM lp, DWORD_PTR& result) {
    // Zero stands for no answer: after a timeout Next yields a null handle, which ends the sibling
    // loops.
    result = 0;
    return SendMessageTimeoutA(tree, msg, wp, lp, SMTO_ABORTIFHUNG | SMTO_BLOCK, kTreeWaitMs, &result) != 0;
}

}  // namespace

int TreeCount(HWND dlg, int id) {
    HWND tree = GetDlgItem(dlg, id);
    DWORD_PTR count = 0;
    // -1 means no control or no answer, which keeps it apart from 0, an empty tree.
    if (!tree || !TreeSend(tree, TVM_GETCOUNT, 0, 0, count)) return -1;
    return static_cast<int>(count);
}

// The item's text through memory in the tree's own process.
std::string TreeItemText(HWND tree, HTREEITEM item) {
    DWORD pid = 0;
    GetWindowThreadProcessId(tree, &pid);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process) return {};
    constexpr SIZE_T kText = 1024;
    // One block holds both parts: the TVITEMA at its start and the text buffer right behind it.
    // The tree dereferences the pointers it is sent, so both must be addresses in its own process.
    char* remote = static_cast<char*>(
        VirtualAllocEx(process, nullptr, sizeof(TVITEMA) + kText, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    std::string text;
    if (remote) {
        TVITEMA tv{};
        tv.mask = TVIF_TEXT;
        tv.hItem = item;
        tv.pszText = remote + sizeof(TVITEMA);
        tv.cchTextMax = kText;
        char zero = 0;
        SIZE_T done = 0;
        WriteProcessMemory(process, remote, &tv, sizeof tv, &done);
        // The remote text starts as an empty string, so there is a terminator even if the tree
        // writes nothing.
        WriteProcessMemory(process, remote + sizeof(TVITEMA), &zero, 1, &done);
        DWORD_PTR result = 0;
        if (TreeSend(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(remote), result) && result) {
            char buf[kText] = {};
            ReadProcessMemory(process, remote + sizeof(TVITEMA), buf, kText, &done);
            // Caps the text at 1023 bytes and guarantees an end for the string assignment.
            buf[kText - 1] = 0;
            text = buf;
        }
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return text;
}

namespace {

HTREEITEM Next(HWND tree, HTREEITEM item, UINT code) {
    DWORD_PTR next = 0;
    TreeSend(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item), next);
    return reinterpret_cast<HTREEITEM>(next);
}

HTREEITEM FirstChild(HWND tree, HTREEITEM parent) {
    return parent ? Next(tree, parent, TVGN_CHILD) : Next(tree, nullptr, TVGN_ROOT);
}

}  // namespace

std::vector<std::string> TreeChildTexts(HWND dlg, int id, HTREEITEM parent) {
    std::vector<std::string> texts;
    HWND tree = GetDlgItem(dlg, id);
    if (!tree) return texts;
    for (HTREEITEM i = FirstChild(tree, parent); i; i = Next(tree, i, TVGN_NEXT))
        texts.push_back(TreeItemText(tree, i));
    return texts;
}

// Goes down one level per text: {"a", "b"} finds "a" among the top-level items, then "b" among its
// children. The first sibling that matches wins and there is no going back to a later duplicate.
// An empty path gives null.
HTREEITEM TreeFind(HWND dlg, int id, const std::vector<std::string>& path) {
    HWND tree = GetDlgItem(dlg, id);
    if (!tree) return nullptr;
    HTREEITEM parent = nullptr;
    for (const std::string& text : path) {
        HTREEITEM found = nullptr;
        for (HTREEITEM i = FirstChild(tree, parent); i; i = Next(tree, i, TVGN_NEXT)) {
            if (TreeItemText(tree, i) == text) {
                found = i;
                break;
            }
        }
        if (!found) return nullptr;
        parent = found;
    }
    return parent;
}

bool TreeSelect(HWND dlg, int id, const std::vector<std::string>& path) {
    HTREEITEM item = TreeFind(dlg, id, path);
    if (!item) return false;
    // True means only that the message was queued; the selection may not have changed yet.
    return PostMessageA(GetDlgItem(dlg, id), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)) != 0;
}

std::vector<std::string> TreePaths(HWND dlg, int id) {
    std::vector<std::string> paths;
    HWND tree = GetDlgItem(dlg, id);
    if (!tree) return paths;
    // A std::function, because the lambda has to call itself by name. Each item is pushed before
    // its children.
    std::function<void(HTREEITEM, const std::string&)> walk = [&](HTREEITEM parent, const std::string& prefix) {
        for (HTREEITEM i = FirstChild(tree, parent); i; i = Next(tree, i, TVGN_NEXT)) {
            std::string p = prefix.empty() ? TreeItemText(tree, i) : prefix + "/" + TreeItemText(tree, i);
            paths.push_back(p);
            walk(i, p);
        }
    };
    walk(nullptr, "");
    return paths;
}

}  // namespace robot
