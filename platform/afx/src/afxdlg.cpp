#include "afxdlgs.h"

#include <cstring>

// ---- CDialog ---------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

INT_PTR CDialog::DoModal() {
    HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow();
    return ::DialogBoxParamA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(m_nIDTemplate), parent, &CDialog::DialogProc,
                             reinterpret_cast<LPARAM>(this));
}

void CDialog::EndDialog(int result) {
    ::EndDialog(m_hWnd, result);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

BOOL CDialog::OnCommand(WPARAM, LPARAM) {
    return FALSE;
}

LRESULT CDialog::DefWindowProc(UINT, WPARAM, LPARAM) {
    m_handled = false;
    return 0;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CDialog* dlg = nullptr;
    if (message == WM_INITDIALOG) {
        dlg = reinterpret_cast<CDialog*>(lParam);
        ::SetWindowLongPtrA(wnd, DWLP_USER, lParam);
        dlg->Attach(wnd);
        return dlg->OnInitDialog();
    }
    dlg = reinterpret_cast<CDialog*>(::GetWindowLongPtrA(wnd, DWLP_USER));
    if (!dlg) return FALSE;
    bool savedHandled = dlg->m_handled;
    dlg->m_handled = true;
    LRESULT result = dlg->WindowProc(message, wParam, lParam);
    bool handled = dlg->m_handled;
    dlg->m_handled = savedHandled;
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrA(wnd, DWLP_USER, 0);
        dlg->Detach();
        return FALSE;
    }
    if (!handled) return FALSE;
    switch (message) {
    case WM_QUERYDRAGICON:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM: return static_cast<INT_PTR>(result);
    default: ::SetWindowLongPtrA(wnd, DWLP_MSGRESULT, result); return TRUE;
    }
}

// ---- CFileDialog -----------------------------------------------------------

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defExt, const char* fileName, DWORD flags, const char* filter,
                         CWnd* parent)
    : CDialog(0, parent), m_bOpenFileDialog(openFileDialog) {
    if (defExt) {
        m_defExt = defExt;
        // "*.skl" and ".skl" both mean the extension skl.
        size_t dot = m_defExt.find_last_of('.');
        if (dot != std::string::npos) m_defExt = m_defExt.substr(dot + 1);
    }
    if (filter) {
        m_filter = filter;
        for (char& c : m_filter)
            if (c == '|') c = '\0';
        m_filter.push_back('\0');
    }
    if (fileName) {
        std::strncpy(m_fileBuffer, fileName, sizeof m_fileBuffer - 1);
        m_fileBuffer[sizeof m_fileBuffer - 1] = '\0';
    }
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLESIZING;
}

INT_PTR CFileDialog::DoModal() {
    m_ofn.hwndOwner = m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow();
    m_ofn.hInstance = AfxGetInstanceHandle();
    m_ofn.lpstrFile = m_fileBuffer;
    m_ofn.nMaxFile = sizeof m_fileBuffer;
    m_ofn.lpstrFilter = m_filter.empty() ? nullptr : m_filter.c_str();
    m_ofn.lpstrDefExt = m_defExt.empty() ? nullptr : m_defExt.c_str();
    BOOL ok = m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
    if (!ok) {
        m_path.clear();
        return IDCANCEL;
    }
    m_fileBuffer[sizeof m_fileBuffer - 1] = '\0';
    m_path = m_fileBuffer;
    return IDOK;
}

CString CFileDialog::GetFileName() const {
    size_t slash = m_path.find_last_of("\\/");
    return CString(slash == std::string::npos ? m_path : m_path.substr(slash + 1));
}

CString CFileDialog::GetFileExt() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}
