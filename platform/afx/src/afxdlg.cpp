/*
 * Runs dialogs from templates, modal or modeless, and wraps the system's file, color and print
 * dialogs. A creation hook ties the object to its window, AfxDlgProc passes the start on to
 * OnInitDialog, and OnOK or OnCancel finish through EndDialog. EndDialog picks the way out by
 * m_bModal and m_bContinueModal, which tell the dialog manager's loop from RunModalLoop. The
 * system dialogs keep their settings in a structure filled by the constructor and get their owner
 * window in DoModal.
 */
#include "afxdlgs.h"
#include "afximpl.h"

#include <cstring>

// ---- CDialog ---------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

// The dialog manager's callback: the window itself is subclassed by the
// dialog object, so only the start reaches here.
INT_PTR CALLBACK AfxDlgProc(HWND wnd, UINT message, WPARAM, LPARAM) {
    // FALSE leaves the message to the dialog manager's default handling.
    if (message != WM_INITDIALOG) return FALSE;
    CWnd* obj = CWnd::FromHandlePermanent(wnd);
    // The answer decides about the focus: TRUE lets the dialog manager set it, FALSE keeps what
    // OnInitDialog chose. Windows that are no CDialog, such as form views, get TRUE.
    if (obj && obj->IsKindOf(RUNTIME_CLASS(CDialog))) return static_cast<CDialog*>(obj)->OnInitDialog();
    return TRUE;
}

INT_PTR CDialog::DoModal() {
    // The owner is disabled while the dialog runs, so one is looked for in turn: given parent,
    // active window, main window.
    HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow();
    if (!parent && AfxGetMainWnd()) parent = AfxGetMainWnd()->m_hWnd;
    // While this is set, EndDialog goes to the system call and PreTranslateMessage keeps out of
    // the way, as the dialog manager's loop handles the keys itself.
    m_bModal = true;
    AfxHookWindowCreate(this);
    INT_PTR result = ::DialogBoxParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nIDTemplate), parent, &AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    m_bModal = false;
    return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    m_nIDTemplate = templateId;
    // A null parent keeps the one given earlier.
    if (parent) m_pParentWnd = parent;
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : (AfxGetMainWnd() ? AfxGetMainWnd()->m_hWnd : nullptr);
    AfxHookWindowCreate(this);
    HWND wnd = ::CreateDialogParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(templateId), owner, &AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    return wnd != nullptr;
}

void CDialog::EndDialog(int result) {
    // A modeless window inside RunModalLoop ends that loop and is not destroyed here. Other cases
    // go to the dialog manager.
    if (m_bContinueModal && !m_bModal) {
        EndModalLoop(result);
        return;
    }
    ::EndDialog(m_hWnd, result);
}

int CDialog::RunModalLoop(DWORD) {
    m_bContinueModal = TRUE;
    // This result remains when the loop ends without EndModalLoop, because the window went away or
    // the program quits.
    m_nModalResult = -1;
    MSG msg;
    while (m_bContinueModal && m_hWnd) {
        // Zero means WM_QUIT. It is posted again so that the outer message loop sees it too and
        // ends.
        if (!::GetMessageA(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!::IsDialogMessageA(m_hWnd, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    m_bContinueModal = FALSE;
    return m_nModalResult;
}

void CDialog::EndModalLoop(int result) {
    m_nModalResult = result;
    if (m_bContinueModal) {
        // Cleared before the message is posted, so the loop finds it false when it comes round.
        m_bContinueModal = FALSE;
        // Wakes the loop.
        ::PostMessageA(m_hWnd, WM_NULL, 0, 0);
    }
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    if (m_bModal || !m_hWnd) return FALSE;
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) return ::IsDialogMessageA(m_hWnd, msg);
    return FALSE;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // When the data does not pass, the dialog stays open.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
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
        // The system wants strings divided by zero characters and an empty string at the end:
        // "Text|*.txt|" becomes Text, 0, *.txt, 0, and the extra 0 below closes the list.
        for (char& c : m_filter)
            if (c == '|') c = '\0';
        m_filter.push_back('\0');
    }
    if (fileName) {
        std::strncpy(m_fileBuffer, fileName, sizeof m_fileBuffer - 1);
        // strncpy writes no terminator when the name fills the buffer.
        m_fileBuffer[sizeof m_fileBuffer - 1] = '\0';
    }
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLESIZING;
}

INT_PTR CFileDialog::DoModal() {
    m_ofn.hwndOwner = m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow();
    m_ofn.hInstance = AfxGetResourceHandle();
    // The pointers lead into this object's own members, so they are set right before the call and
    // the object has to live until it returns.
    m_ofn.lpstrFile = m_fileBuffer;
    m_ofn.nMaxFile = sizeof m_fileBuffer;
    m_ofn.lpstrFilter = m_filter.empty() ? nullptr : m_filter.c_str();
    m_ofn.lpstrDefExt = m_defExt.empty() ? nullptr : m_defExt.c_str();
    BOOL ok = m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
    if (!ok) {
        // After a cancel no earlier path is left for GetFileName to return.
        m_path.clear();
        return IDCANCEL;
    }
    m_fileBuffer[sizeof m_fileBuffer - 1] = '\0';
    m_path = m_fileBuffer;
    return IDOK;
}

CString CFileDialog::GetFileName() const {
    size_t slash = m_path.find_last_of("\\/");
    // The path C:\a\b.skl gives b.skl; a path without a separator is returned whole.
    return CString(slash == std::string::npos ? m_path : m_path.substr(slash + 1));
}

CString CFileDialog::GetFileExt() const {
    // Searching the file name and not the path keeps a dot in a folder name out of it. The name
    // a.tar.gz gives gz.
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

// ---- CColorDialog ----------------------------------------------------------

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) : CDialog(0, parent) {
    m_cc.lStructSize = sizeof m_cc;
    m_cc.rgbResult = initial;
    // Without CC_RGBINIT the dialog would ignore the initial color.
    m_cc.Flags = flags | CC_RGBINIT;
    m_cc.lpCustColors = m_custom;
    // The custom colors belong to this object and start white each time.
    for (COLORREF& c : m_custom) c = RGB(255, 255, 255);
}

INT_PTR CColorDialog::DoModal() {
    m_cc.hwndOwner = m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow();
    return ::ChooseColorA(&m_cc) ? IDOK : IDCANCEL;
}

// ---- CPrintDialog ----------------------------------------------------------

CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent) : CDialog(0, parent) {
    m_pd.lStructSize = sizeof m_pd;
    // Setup shows the printer settings alone; otherwise a printer DC is asked for along with the
    // answer.
    m_pd.Flags = flags | (printSetupOnly ? PD_PRINTSETUP : PD_RETURNDC);
    m_pd.nMinPage = 1;
    m_pd.nMaxPage = 0xFFFF;
    m_pd.nFromPage = 1;
    m_pd.nToPage = 1;
}

INT_PTR CPrintDialog::DoModal() {
    m_pd.hwndOwner = m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow();
    // With an application object the call goes through it, so its DoPrintDialog is in charge.
    return AfxGetApp() ? AfxGetApp()->DoPrintDialog(&m_pd) : (::PrintDlgA(&m_pd) ? IDOK : IDCANCEL);
}
