#include "ProcessingLog.h"

#include "DialogResource.h"

#include <afxdlgs.h>
#include <mmsystem.h>

#include <string>

namespace {

ProcessingLogDialog* g_currentLog = nullptr;

UINT IconStyle(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Error: return MB_ICONERROR;
    case BoxIcon::Information: return MB_ICONINFORMATION;
    case BoxIcon::Warning: break;
    }
    return MB_ICONWARNING;
}

}  // namespace

ProcessingLogDialog* CurrentProcessingLog() {
    return g_currentLog;
}

BEGIN_MESSAGE_MAP(ProcessingLogDialog, CDialog)
END_MESSAGE_MAP()

ProcessingLogDialog::ProcessingLogDialog() : CDialog(IDD_PROCESSING) {}

BOOL ProcessingLogDialog::Create(CWnd* parent) {
    if (!CDialog::Create(IDD_PROCESSING, parent)) return FALSE;
    ShowWindow(SW_SHOW);
    UpdateWindow();
    return TRUE;
}

BOOL ProcessingLogDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // A multi-line edit holds 32K characters by default; a long log needs more.
    ::SendDlgItemMessageA(m_hWnd, IDC_PROCESSING_TEXT, EM_SETLIMITTEXT, 0, 0);
    return TRUE;
}

void ProcessingLogDialog::Replace(size_t keep, std::string_view added) {
    // The window holds the log's first m_shown characters; m_pending follows them.
    if (keep < m_shown) {
        m_shown = keep;
        m_pending.clear();
    } else if (keep - m_shown < m_pending.size()) {
        m_pending.resize(keep - m_shown);
    }
    m_pending += added;
    // A paint costs far more than a line: lines that come faster than the
    // window can be painted are shown together.
    if (::GetTickCount() - m_lastShow >= m_showGap) Show();
}

void ProcessingLogDialog::Append(std::string_view text) {
    Replace(m_shown + m_pending.size(), text);
    Show();
}

void ProcessingLogDialog::Show() {
    HWND edit = ::GetDlgItem(m_hWnd, IDC_PROCESSING_TEXT);
    if (!edit) return;
    DWORD start = ::GetTickCount();
    // Everything after m_shown (a status line) goes; the new text takes its place.
    ::SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(m_shown), -1);
    ::SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(m_pending.c_str()));
    ::SendMessageA(edit, EM_SCROLLCARET, 0, 0);
    ::UpdateWindow(m_hWnd);
    ::UpdateWindow(edit);
    m_shown += m_pending.size();
    m_pending.clear();
    m_lastShow = ::GetTickCount();
    DWORD cost = m_lastShow - start;
    m_showGap = cost * 4 < kMinShowGapMs ? kMinShowGapMs : cost * 4 > kMaxShowGapMs ? kMaxShowGapMs : cost * 4;
}

void ProcessingLogDialog::WaitForOK() {
    if (!m_hWnd) return;
    Show();
    // Modal: the owner takes no commands (another batch tool) meanwhile.
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    bool disabled = owner && ::IsWindowEnabled(owner);
    if (disabled) ::EnableWindow(owner, FALSE);
    RunModalLoop();
    if (disabled) ::EnableWindow(owner, TRUE);
}

void ProcessingLogDialog::OnOK() {
    // Only the wait at the end of a run can be ended; a press while the tool
    // works is ignored.
    if (ContinueModal()) EndModalLoop(IDOK);
}

void ProcessingLogDialog::OnCancel() {
    if (ContinueModal()) EndModalLoop(IDCANCEL);
}

WindowsUserInterface::~WindowsUserInterface() {
    if (m_log) {
        if (g_currentLog == m_log) g_currentLog = nullptr;
        m_log->DestroyWindow();
        delete m_log;
    }
}

void WindowsUserInterface::ShowMessage(const std::string& text, const std::string& caption, BoxIcon icon) {
    if (m_log) m_log->Show();
    ::MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_TASKMODAL | IconStyle(icon));
}

bool WindowsUserInterface::AskYesNo(const std::string& text, const std::string& caption, BoxIcon icon) {
    if (m_log) m_log->Show();
    return ::MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_YESNO | MB_TASKMODAL | IconStyle(icon)) == IDYES;
}

void WindowsUserInterface::LogOpened() {
    if (m_log) {
        // One log at a time: a new run starts over in the open window.
        m_log->Replace(0, {});
        m_log->Show();
        return;
    }
    auto* log = new ProcessingLogDialog;
    if (!log->Create(m_owner)) {
        delete log;
        return;
    }
    m_log = log;
    g_currentLog = log;
}

void WindowsUserInterface::LogChanged(size_t keep, std::string_view added) {
    if (m_log) m_log->Replace(keep, added);
}

void WindowsUserInterface::LogFinished(const std::string&) {
    if (!m_log) return;
    m_log->WaitForOK();
    if (!m_log) return;
    m_log->DestroyWindow();
    delete m_log;
    m_log = nullptr;
    g_currentLog = nullptr;
}

std::string WindowsUserInterface::BrowseForPackageFile(const std::string& hint) {
    if (m_log) m_log->Show();
    std::string name = hint;
    size_t dot = name.find_last_of('.');
    size_t slash = name.find_last_of("\\/");
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.resize(dot);
    if (name.empty() || name.back() == '\\' || name.back() == '/') name += "<anyfile>";
    name += ".sp";
    CFileDialog dialog(TRUE, ".sp", name.c_str(), OFN_HIDEREADONLY, "String Package (*.sp)|*.sp||", m_owner);
    dialog.m_ofn.Flags |= OFN_NOVALIDATE;
    if (dialog.DoModal() != IDOK) return {};
    return std::string(static_cast<const char*>(dialog.GetPathName()));
}

void WindowsUserInterface::PlaySoundFile(const std::string& path) {
    if (::GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return;
    ::PlaySoundA(path.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
}

void WindowsUserInterface::DebugOutput(const std::string& text) {
    ::OutputDebugStringA(text.c_str());
}

void RunInProcessingLog(CWnd* parent, Messages& messages, const std::function<void()>& tool) {
    auto* ui = dynamic_cast<WindowsUserInterface*>(messages.Interface());
    CWnd* oldOwner = ui ? ui->Owner() : nullptr;
    if (ui && parent) ui->SetOwner(parent);
    tool();
    // A tool that left its log open is closed here (waiting for OK).
    messages.CloseProcessingLog();
    if (ui) ui->SetOwner(oldOwner);
}
