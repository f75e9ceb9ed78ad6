// UI robot: drives the real windows of a program under test.
//
// Works from a second thread of the program under test or from another
// process. Every wait is bounded; a call that times out returns an empty
// handle, false or an empty text, so a test fails instead of hanging.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace robot {

constexpr int kDefaultWaitMs = 10000;

// A top-level window. Empty caption or class means "any". pid 0 means any
// process. Only visible windows are matched.
HWND FindTopWindow(const std::string& caption, const std::string& className = "", DWORD pid = 0,
                   int waitMs = kDefaultWaitMs);
// Like FindTopWindow but matches a caption that starts with the given text.
HWND FindTopWindowPrefix(const std::string& captionPrefix, DWORD pid = 0, int waitMs = kDefaultWaitMs);
// Waits until the window is gone (destroyed or hidden).
bool WaitGone(HWND wnd, int waitMs = kDefaultWaitMs);
// All visible top-level windows of a process.
std::vector<HWND> TopWindows(DWORD pid);

std::string WindowText(HWND wnd);
std::string ClassOf(HWND wnd);
HWND Control(HWND dlg, int id);

// Control texts by id.
std::string GetText(HWND dlg, int id);
bool SetText(HWND dlg, int id, const std::string& text);

// Buttons: a click is posted, so it may open a modal dialog.
bool Click(HWND dlg, int id);
bool IsChecked(HWND dlg, int id);
bool SetCheck(HWND dlg, int id, bool on);
bool IsEnabled(HWND dlg, int id);

// List boxes and combo boxes: the item is selected and the parent is told,
// as if the user had picked it.
int ListCount(HWND dlg, int id);
std::string ListItem(HWND dlg, int id, int index);
bool SelectListItem(HWND dlg, int id, int index);
bool SelectListItem(HWND dlg, int id, const std::string& text);
int ComboCount(HWND dlg, int id);
std::string ComboItem(HWND dlg, int id, int index);
bool SelectComboItem(HWND dlg, int id, int index);
bool SelectComboItem(HWND dlg, int id, const std::string& text);

// Message boxes. Waits for a message box (optionally with the given caption),
// reads its text, presses the button (IDOK, IDYES, IDNO, IDCANCEL, ...) and
// waits for it to close. Returns false if no such box came.
struct MessageBoxInfo {
    std::string caption;
    std::string text;
};
bool AnswerMessageBox(int button, MessageBoxInfo* info = nullptr, const std::string& caption = "", DWORD pid = 0,
                      int waitMs = kDefaultWaitMs);

// Common open/save dialogs: types the file name and presses Open/Save, or
// cancels. An empty caption matches any dialog with a file name field.
bool AnswerFileDialog(const std::string& fileName, const std::string& caption = "", DWORD pid = 0,
                      int waitMs = kDefaultWaitMs);
bool CancelFileDialog(const std::string& caption = "", DWORD pid = 0, int waitMs = kDefaultWaitMs);

// Posts a close to a window (the system menu's Close).
bool Close(HWND wnd);

// A program started for a test, killed on destruction if still running.
class Process {
  public:
    Process() = default;
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Starts exe with the given arguments (already quoted as needed) in dir
    // (empty: the current folder).
    bool Start(const std::string& exe, const std::string& args = "", const std::string& dir = "");
    DWORD Pid() const { return m_info.dwProcessId; }
    HANDLE Handle() const { return m_info.hProcess; }
    // Waits for the end; returns the exit code, or -1 on time-out.
    long Wait(int waitMs = kDefaultWaitMs);
    bool Running() const;
    void Kill();

  private:
    PROCESS_INFORMATION m_info{};
};

// Sleeps in small steps while cond() is false; true if it became true.
template <typename Cond>
bool WaitFor(Cond cond, int waitMs = kDefaultWaitMs) {
    for (int waited = 0;; waited += 20) {
        if (cond()) return true;
        if (waited >= waitMs) return false;
        Sleep(20);
    }
}

}  // namespace robot
