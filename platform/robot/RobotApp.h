// UI robot: menus, MDI frames, tree item states and mouse work, keys,
// the clipboard, the registry and pixels, also in another process.
// Every wait is bounded as in Robot.h.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "Robot.h"

namespace robot {

// Menu items are named by their texts without '&' and without the
// accelerator text after a tab: {"File", "Save As..."}.
struct MenuItemState {
    bool found = false;
    bool enabled = false;
    bool checked = false;
    UINT id = 0;
    std::string text;
};
// The state of an item of the window's menu bar after its program has
// updated the popup as it does when the user opens it.
MenuItemState MenuItem(HWND wnd, const std::vector<std::string>& path);
// The texts of a popup's items (separators as ""), updated likewise.
std::vector<std::string> MenuItemTexts(HWND wnd, const std::vector<std::string>& popupPath);
// Chooses an item as the user would (posted); false when it is missing or disabled.
bool MenuCommand(HWND wnd, const std::vector<std::string>& path);
// Chooses an item of the context menu that is open in the given process;
// false when none opens in time or it has no such enabled item.
bool ChooseContextMenuItem(const std::string& text, DWORD pid = 0, int waitMs = kDefaultWaitMs);

// Drops files onto a window as the shell's drag and drop does.
bool DropFiles(HWND wnd, const std::vector<std::string>& paths);

// A descendant window of the class (and with the control id, unless -1).
HWND FindDescendant(HWND parent, const std::string& className, int id = -1);
// MDI frames: the client, the active child and every child.
HWND MdiClient(HWND frame);
HWND ActiveMdiChild(HWND frame);
std::vector<HWND> MdiChildren(HWND frame);

// Tree controls given by their window.
UINT TreeItemStateOf(HWND tree, HTREEITEM item, UINT mask);
bool TreeItemIsBold(HWND tree, HTREEITEM item);
// The item's label rectangle in the tree's client area; false if not shown.
bool TreeItemRect(HWND tree, HTREEITEM item, RECT* rect);
HTREEITEM TreeFindIn(HWND tree, const std::vector<std::string>& path);
// A double click on the item's label (posted).
bool TreeDoubleClick(HWND tree, HTREEITEM item);
// A right click on the item's label (posted), as for a context menu.
bool TreeRightClick(HWND tree, HTREEITEM item);
// Drags one item onto another with the mouse.
bool TreeDrag(HWND tree, HTREEITEM from, HTREEITEM to);

// The mouse moved to a point of a window's client area, and a drag with the
// left button from one point to another (real input: the window must be
// visible and not covered).
bool MouseMove(HWND wnd, POINT client);
bool MouseDrag(HWND wnd, POINT from, POINT to);

// The text of a pane of a status bar.
std::string StatusPaneText(HWND statusBar, int pane);

// Toolbars: a button's rectangle in the toolbar's client area; the text of
// the tooltip window a process shows now (empty when none is shown).
bool ToolbarButtonRect(HWND toolbar, int index, RECT* rect);
std::string ShownTooltipText(DWORD pid, int waitMs = kDefaultWaitMs);

// Characters typed into a control, and a key pressed and released (posted).
bool TypeChars(HWND ctrl, const std::string& text);
bool PressKey(HWND ctrl, UINT virtualKey);
// Keys pressed together as real input, such as {VK_CONTROL, 'N'}, to the
// window's top-level window made the foreground one.
bool PressChord(HWND wnd, const std::vector<UINT>& keys);
// The window that has the keyboard focus in the thread of a window.
HWND FocusOf(HWND wnd);
// Gives a control the focus of its window.
bool FocusControl(HWND ctrl);

// Clipboard text; empty when there is none.
std::string ClipboardText();
bool SetClipboardText(const std::string& text);

// Registry values; found false when missing.
std::string RegistryString(HKEY root, const std::string& key, const std::string& name, bool* found = nullptr);
DWORD RegistryDword(HKEY root, const std::string& key, const std::string& name, bool* found = nullptr);
bool DeleteRegistryKey(HKEY root, const std::string& key);

// The colours of a region of a window's client area, row by row, as the
// screen shows them (the window must not be covered).
std::vector<COLORREF> ReadPixels(HWND wnd, const RECT& region);

// A program with an MDI frame, started for one test and ended (killed if
// need be) when the object goes. A test's own class starts it and finds the
// frame.
class MdiProgram {
  public:
    MdiProgram() = default;
    MdiProgram(const MdiProgram&) = delete;
    MdiProgram& operator=(const MdiProgram&) = delete;
    virtual ~MdiProgram() {
        if (m_process.Running()) m_process.Kill();
    }
    HWND Frame() const { return m_frame; }
    DWORD Pid() const { return m_process.Pid(); }
    ::robot::Process& Process() { return m_process; }
    // The tree of the active document window.
    HWND Tree() const {
        HWND child = nullptr;
        WaitFor([&] { return (child = ActiveMdiChild(m_frame)) != nullptr; }, 5000);
        return child ? FindDescendant(child, "SysTreeView32") : nullptr;
    }
    bool Command(const std::vector<std::string>& path) { return MenuCommand(m_frame, path); }
    bool WaitTitle(const std::string& title) {
        return WaitFor([&] { return WindowText(m_frame) == title; }, 5000);
    }

  protected:
    ::robot::Process m_process;
    HWND m_frame = nullptr;
};

}  // namespace robot
