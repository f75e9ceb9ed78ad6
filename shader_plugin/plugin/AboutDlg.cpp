/*
 * Runs the About box and its clickable link. The dialog attaches the link object to its control
 * during data exchange, after which the link's own message map handles painting, hovering and
 * clicks. The link's window text is both what is drawn and what is opened. The cursor copy and the
 * black brush are each kept by their object and released in its destructor.
 */
#include "AboutDlg.h"

#include <shellapi.h>

#include <string>

#include "resource.h"

BEGIN_MESSAGE_MAP(CHyperLink, CStatic)
    ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CHyperLink::CHyperLink() {
    char folder[260] = {};
    ::GetWindowsDirectoryA(folder, sizeof folder);
    std::string helper = std::string(folder) + "\\winhlp32.exe";
    if (HMODULE module = ::LoadLibraryA(helper.c_str())) {
        // The loaded cursor belongs to the module, so a copy is kept that outlives FreeLibrary.
        // When a step fails m_hand stays null.
        if (HCURSOR cursor = ::LoadCursorA(module, MAKEINTRESOURCEA(106)))
            m_hand = reinterpret_cast<HCURSOR>(::CopyIcon(reinterpret_cast<HICON>(cursor)));
        ::FreeLibrary(module);
    }
}

CHyperLink::~CHyperLink() {
    if (m_hand) ::DestroyCursor(m_hand);
}

void CHyperLink::OnClicked() {
    CString text;
    GetWindowText(text);
    ::ShellExecuteA(nullptr, "open", text, nullptr, nullptr, SW_SHOWNORMAL);
}

void CHyperLink::OnPaint() {
    CPaintDC dc(this);
    HDC hdc = dc.GetSafeHdc();
    ::SetTextColor(hdc, m_bHover ? 0xFF0000 : 0xFFFFFF);
    ::SetBkMode(hdc, TRANSPARENT);
    // The size is in tenths of a point, so 85 is 8.5 points. The old font is selected back at the
    // end because this one is destroyed before the device context.
    CFont font;
    font.CreatePointFont(85, "MS Sans Serif");
    HGDIOBJ old = ::SelectObject(hdc, font.GetSafeHandle());
    CString text;
    GetWindowText(text);
    ::TextOutA(hdc, 0, 0, text, text.GetLength());
    ::SelectObject(hdc, old);
}

void CHyperLink::OnMouseMove(UINT, CPoint point) {
    if (!m_bHover) {
        m_bHover = true;
        Invalidate();
        // With the mouse captured, moves outside the control still arrive here, which is how
        // leaving it is noticed.
        SetCapture();
        return;
    }
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point)) {
        m_bHover = false;
        ::ReleaseCapture();
        Invalidate();
    }
}

BOOL CHyperLink::OnSetCursor(CWnd*, UINT, UINT) {
    if (m_hand) ::SetCursor(m_hand);
    // TRUE stops further handling, which would otherwise put the default cursor back.
    return TRUE;
}

BEGIN_MESSAGE_MAP(CPluginAboutDlg, CDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CPluginAboutDlg::CPluginAboutDlg(CWnd* parent) : CDialog(IDD_ABOUT, parent) {}

CPluginAboutDlg::~CPluginAboutDlg() {
    if (m_black) ::DeleteObject(m_black);
}

void CPluginAboutDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // Subclasses the control, so its messages reach m_link.
    DDX_Control(pDX, IDC_HYPERLINK, m_link);
}

HBRUSH CPluginAboutDlg::OnCtlColor(CDC*, CWnd*, UINT) {
    // Made on first use and returned for every request; Windows does not delete it, so the
    // destructor does.
    if (!m_black) m_black = ::CreateSolidBrush(RGB(0, 0, 0));
    return m_black;
}
