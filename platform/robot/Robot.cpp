/*
 * Finds the windows of a running program and works them by messages, and starts and stops such
 * programs. Searches enumerate the top-level windows again and again until one fits or the time is
 * up. Controls are then looked up by id inside the window found. Reads are sent with a time limit,
 * while clicks and notifications are posted, so that a modal dialog opened by them does not hold
 * up the caller. A call that posts therefore has to poll for the effect, as SetCheck and the
 * dialog functions do.
 */
#include "Robot.h"

#include <algorithm>

namespace robot {
namespace {

// Limits one sent message, apart from any waitMs of the caller. ItemText sends two, so it can take
// twice as long.
constexpr UINT kSendWaitMs = 5000;

// File name fields of the common dialogs: the explorer style's combo box and
// the old style's edit.
constexpr int kFileNameCombo = 0x47c;
constexpr int kFileNameEdit = 0x480;
constexpr int kMessageText = 0xffff;

// A time-out gives -1, the same value as LB_ERR and CB_ERR, so callers catch both with one test
// for a negative result.
LRESULT Send(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(wnd, msg, wp, lp, SMTO_ABORTIFHUNG | SMTO_BLOCK, kSendWaitMs, &result)) return -1;
    return static_cast<LRESULT>(result);
}

// What a search looks for, and the window it found. An empty caption or class, or a pid of 0,
// leaves that test out.
struct FindState {
    std::string caption;
    std::string className;
    DWORD pid;
    bool prefix;
    bool needFileField;
    HWND found;
};

bool HasFileField(HWND wnd) {
    return GetDlgItem(wnd, kFileNameCombo) || GetDlgItem(wnd, kFileNameEdit);
}

// Returning TRUE goes on to the next window, FALSE ends the enumeration with the match in found.
// The caption is compared after pid and class because reading it sends messages to the window,
// which can be slow.
BOOL CALLBACK FindProc(HWND wnd, LPARAM lp) {
    auto* st = reinterpret_cast<FindState*>(lp);
    if (!IsWindowVisible(wnd)) return TRUE;
    if (st->pid) {
        DWORD pid = 0;
        GetWindowThreadProcessId(wnd, &pid);
        if (pid != st->pid) return TRUE;
    }
    if (!st->className.empty() && ClassOf(wnd) != st->className) return TRUE;
    if (!st->caption.empty()) {
        std::string text = WindowText(wnd);
        // With prefix set, rfind from position 0 succeeds only at the very start: "Save" fits
        // "Save As" but not "Auto Save".
        if (st->prefix ? text.rfind(st->caption, 0) != 0 : text != st->caption) return TRUE;
    }
    if (st->needFileField && !HasFileField(wnd)) return TRUE;
    st->found = wnd;
    return FALSE;
}

// The state is taken by value, so each search has its own copy to write to. The condition is tried
// before the first sleep, so a waitMs of 0 still makes one full pass.
HWND Find(FindState st, int waitMs) {
    HWND result = nullptr;
    WaitFor(
        [&] {
            st.found = nullptr;
            EnumWindows(FindProc, reinterpret_cast<LPARAM>(&st));
            result = st.found;
            return result != nullptr;
        },
        waitMs);
    return result;
}

// Tells a control's parent that its selection changed, as the control would.
void NotifyParent(HWND ctl, int code) {
    HWND parent = GetParent(ctl);
    if (!parent) return;
    // The low word carries the control's id and the high word the notification code. It is posted
    // because the parent's handler may open a dialog and not return for a long time.
    PostMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(ctl), code), reinterpret_cast<LPARAM>(ctl));
}

// Item texts are read in their wide form: wine hands the ANSI form of these
// messages across processes as UTF-16.
std::string ItemText(HWND ctl, UINT lenMsg, UINT textMsg, int index) {
    DWORD_PTR len = 0;
    // An invalid index answers LB_ERR or CB_ERR, which is -1, hence the cast to a signed type
    // before the comparison.
    if (!SendMessageTimeoutW(ctl, lenMsg, index, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, kSendWaitMs, &len) ||
        static_cast<LRESULT>(len) < 0)
        return "";
    std::wstring wide(static_cast<size_t>(len) + 1, L'\0');
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutW(ctl, textMsg, index, reinterpret_cast<LPARAM>(wide.data()), SMTO_ABORTIFHUNG | SMTO_BLOCK,
                             kSendWaitMs, &got) ||
        static_cast<LRESULT>(got) < 0)
        return "";
    // The text may have changed between the two messages, so the result is cut to the smaller of
    // the two lengths. This also drops the terminator that the buffer had room for.
    wide.resize(std::min<size_t>(static_cast<size_t>(got), static_cast<size_t>(len)));
    if (wide.empty()) return "";
    // The first call only measures: one wide character can need more than one byte in the ANSI
    // code page.
    int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

HWND WaitControl(HWND dlg, int id) {
    HWND ctl = nullptr;
    // Also stops when the dialog is destroyed, since the control can no longer appear; the result
    // is then null. The limit of two seconds does not depend on the caller's waitMs.
    WaitFor([&] { return (ctl = GetDlgItem(dlg, id)) != nullptr || !IsWindow(dlg); }, 2000);
    return ctl;
}

}  // namespace

std::string WindowText(HWND wnd) {
    // The messages are sent directly because GetWindowText does not fetch the text of a control in
    // another process. The reported length may be larger than the real one, so the buffer is cut
    // afterwards to what was copied.
    LRESULT len = Send(wnd, WM_GETTEXTLENGTH, 0, 0);
    if (len <= 0) return "";
    std::string buf(static_cast<size_t>(len) + 1, '\0');
    LRESULT got = Send(wnd, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()));
    if (got < 0) return "";
    buf.resize(std::min<size_t>(static_cast<size_t>(got), static_cast<size_t>(len)));
    return buf;
}

std::string ClassOf(HWND wnd) {
    char buf[256] = {};
    int n = GetClassNameA(wnd, buf, sizeof buf);
    return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

HWND FindTopWindow(const std::string& caption, const std::string& className, DWORD pid, int waitMs) {
    return Find({caption, className, pid, false, false, nullptr}, waitMs);
}

HWND FindTopWindowPrefix(const std::string& captionPrefix, DWORD pid, int waitMs) {
    return Find({captionPrefix, "", pid, true, false, nullptr}, waitMs);
}

// A null or already destroyed handle counts as gone at once.
bool WaitGone(HWND wnd, int waitMs) {
    return WaitFor([&] { return !IsWindow(wnd) || !IsWindowVisible(wnd); }, waitMs);
}

// One pass without waiting. Unlike in the searches above, a pid of 0 is no wildcard here.
std::vector<HWND> TopWindows(DWORD pid) {
    struct State {
        DWORD pid;
        std::vector<HWND> out;
    } st{pid, {}};
    EnumWindows(
        [](HWND wnd, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<State*>(lp);
            DWORD p = 0;
            GetWindowThreadProcessId(wnd, &p);
            if (p == s->pid && IsWindowVisible(wnd)) s->out.push_back(wnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&st));
    return st.out;
}

HWND Control(HWND dlg, int id) {
    return WaitControl(dlg, id);
}

// A missing control and an empty one both give an empty text; Control tells them apart.
std::string GetText(HWND dlg, int id) {
    HWND ctl = WaitControl(dlg, id);
    return ctl ? WindowText(ctl) : "";
}

bool SetText(HWND dlg, int id, const std::string& text) {
    HWND ctl = WaitControl(dlg, id);
    if (!ctl) return false;
    if (Send(ctl, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())) < 0) return false;
    // Posted after the text is in place, so a parent that reads the field on EN_CHANGE sees the
    // new text.
    if (ClassOf(ctl) == "Edit") NotifyParent(ctl, EN_CHANGE);
    return true;
}

// True means that the click was queued, not that it has been handled. A disabled button is
// refused, as a user could not press it either.
bool Click(HWND dlg, int id) {
    HWND ctl = WaitControl(dlg, id);
    if (!ctl || !IsWindowEnabled(ctl)) return false;
    return PostMessageA(ctl, BM_CLICK, 0, 0) != 0;
}

bool IsChecked(HWND dlg, int id) {
    HWND ctl = WaitControl(dlg, id);
    // The third state of a three-state box counts as not checked.
    return ctl && Send(ctl, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool SetCheck(HWND dlg, int id, bool on) {
    HWND ctl = WaitControl(dlg, id);
    if (!ctl || !IsWindowEnabled(ctl)) return false;
    // A click toggles the box, so the state is read first and nothing is posted when it is already
    // right. Clicking, rather than setting the mark, lets the parent hear of it as usual.
    if (IsChecked(dlg, id) == on) return true;
    PostMessageA(ctl, BM_CLICK, 0, 0);
    return WaitFor([&] { return IsChecked(dlg, id) == on; }, 2000);
}

bool IsEnabled(HWND dlg, int id) {
    HWND ctl = WaitControl(dlg, id);
    return ctl && IsWindowEnabled(ctl);
}

// Gives -1 when the control is missing, does not answer or is no list box, so loops up to the
// count do not run.
int ListCount(HWND dlg, int id) {
    HWND ctl = WaitControl(dlg, id);
    return ctl ? static_cast<int>(Send(ctl, LB_GETCOUNT, 0, 0)) : -1;
}

std::string ListItem(HWND dlg, int id, int index) {
    HWND ctl = WaitControl(dlg, id);
    return ctl ? ItemText(ctl, LB_GETTEXTLEN, LB_GETTEXT, index) : "";
}

bool SelectListItem(HWND dlg, int id, int index) {
    HWND ctl = WaitControl(dlg, id);
    // A count of -1 fails every index here, and a negative index is kept from LB_SETCURSEL, where
    // -1 means clearing the selection.
    if (!ctl || index < 0 || index >= ListCount(dlg, id)) return false;
    if (Send(ctl, LB_SETCURSEL, index, 0) < 0) return false;
    NotifyParent(ctl, LBN_SELCHANGE);
    return true;
}

// Compares the whole text, case included; of several equal items the first is taken.
bool SelectListItem(HWND dlg, int id, const std::string& text) {
    int n = ListCount(dlg, id);
    for (int i = 0; i < n; ++i)
        if (ListItem(dlg, id, i) == text) return SelectListItem(dlg, id, i);
    return false;
}

int ComboCount(HWND dlg, int id) {
    HWND ctl = WaitControl(dlg, id);
    return ctl ? static_cast<int>(Send(ctl, CB_GETCOUNT, 0, 0)) : -1;
}

std::string ComboItem(HWND dlg, int id, int index) {
    HWND ctl = WaitControl(dlg, id);
    return ctl ? ItemText(ctl, CB_GETLBTEXTLEN, CB_GETLBTEXT, index) : "";
}

bool SelectComboItem(HWND dlg, int id, int index) {
    HWND ctl = WaitControl(dlg, id);
    if (!ctl || index < 0 || index >= ComboCount(dlg, id)) return false;
    if (Send(ctl, CB_SETCURSEL, index, 0) < 0) return false;
    // CB_SETCURSEL does not notify the parent by itself, so without this the program would keep
    // working with the old choice.
    NotifyParent(ctl, CBN_SELCHANGE);
    return true;
}

bool SelectComboItem(HWND dlg, int id, const std::string& text) {
    int n = ComboCount(dlg, id);
    for (int i = 0; i < n; ++i)
        if (ComboItem(dlg, id, i) == text) return SelectComboItem(dlg, id, i);
    return false;
}

bool AnswerMessageBox(int button, MessageBoxInfo* info, const std::string& caption, DWORD pid, int waitMs) {
    HWND box = nullptr;
    WaitFor(
        [&] {
            // Message boxes share the class #32770 with other dialogs, so class and caption alone
            // do not settle the match.
            FindState st{caption, "#32770", pid, false, false, nullptr};
            EnumWindows(
                [](HWND wnd, LPARAM lp) -> BOOL {
                    auto* s = reinterpret_cast<FindState*>(lp);
                    // FindProc returns FALSE for a match. Here that is only a candidate: it needs
                    // the text control and must have no file name field.
                    if (!FindProc(wnd, lp)) {
                        // A message box has its text in the static control 0xffff.
                        if (GetDlgItem(wnd, kMessageText) && !HasFileField(wnd)) return FALSE;
                        // Clears the rejected candidate, or it would be taken for the result if no
                        // later window fits.
                        s->found = nullptr;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&st));
            box = st.found;
            return box != nullptr;
        },
        waitMs);
    if (!box) return false;
    // Read before the button is pressed, because the box is gone afterwards.
    if (info) {
        info->caption = WindowText(box);
        info->text = GetText(box, kMessageText);
    }
    // Without a control of this id, the command is posted to the box itself, as if the button had
    // sent it.
    HWND btn = GetDlgItem(box, button);
    if (btn)
        PostMessageA(btn, BM_CLICK, 0, 0);
    else
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    // The full waitMs applies again here, so the whole call can take about twice that long.
    return WaitGone(box, waitMs);
}

static HWND FindFileDialog(const std::string& caption, DWORD pid, int waitMs) {
    return Find({caption, "#32770", pid, false, true, nullptr}, waitMs);
}

bool AnswerFileDialog(const std::string& fileName, const std::string& caption, DWORD pid, int waitMs) {
    HWND dlg = FindFileDialog(caption, pid, waitMs);
    if (!dlg) return false;
    // Give the dialog a moment to fill its fields before typing over them.
    Sleep(200);
    bool typed = false;
    // The dialog style is not known beforehand, so both field ids are tried and whichever exists
    // is filled.
    for (int id : {kFileNameCombo, kFileNameEdit}) {
        if (HWND ctl = GetDlgItem(dlg, id)) {
            Send(ctl, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(fileName.c_str()));
            typed = true;
        }
    }
    if (!typed) return false;
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDOK)));
    // A dialog that refuses the name and stays open ends in a time-out and false.
    return WaitGone(dlg, waitMs);
}

bool CancelFileDialog(const std::string& caption, DWORD pid, int waitMs) {
    HWND dlg = FindFileDialog(caption, pid, waitMs);
    if (!dlg) return false;
    Sleep(200);
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDCANCEL)));
    return WaitGone(dlg, waitMs);
}

// True only says that the request was queued. The program may still ask about unsaved work, so
// follow it with AnswerMessageBox or WaitGone.
bool Close(HWND wnd) {
    return PostMessageA(wnd, WM_SYSCOMMAND, SC_CLOSE, 0) != 0;
}

Process::~Process() {
    // Must come before the handles are closed, because Running and Kill both use the process
    // handle.
    if (Running()) Kill();
    if (m_info.hProcess) CloseHandle(m_info.hProcess);
    if (m_info.hThread) CloseHandle(m_info.hThread);
}

bool Process::Start(const std::string& exe, const std::string& args, const std::string& dir) {
    // The program's path is quoted so that a space in it does not split it, and is repeated as the
    // first word of the command line, where programs expect their own name.
    std::string cmd = "\"" + exe + "\"";
    if (!args.empty()) cmd += " " + args;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    // No standard handles: under wine a child would otherwise hold the test
    // runner's output pipe open for as long as it lives.
    si.dwFlags = STARTF_USESTDHANDLES;
    return CreateProcessA(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          dir.empty() ? nullptr : dir.c_str(), &si, &m_info) != 0;
}

long Process::Wait(int waitMs) {
    if (!m_info.hProcess) return -1;
    // A process that was not started, a time-out and a failed wait all give -1.
    if (WaitForSingleObject(m_info.hProcess, static_cast<DWORD>(waitMs)) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(m_info.hProcess, &code);
    return static_cast<long>(code);
}

bool Process::Running() const {
    // A wait of zero only asks: the handle is signalled once the process has ended, so a time-out
    // means it still runs.
    return m_info.hProcess && WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT;
}

void Process::Kill() {
    if (!m_info.hProcess) return;
    TerminateProcess(m_info.hProcess, 1);
    // TerminateProcess returns before the process has really ended, so this waits for it. The
    // handle stays open, and Wait can still read the exit code, which is 1 here.
    WaitForSingleObject(m_info.hProcess, 5000);
}

}  // namespace robot
