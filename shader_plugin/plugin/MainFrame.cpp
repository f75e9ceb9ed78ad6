#include "MainFrame.h"

#include "GLView.h"
#include "PluginApp.h"

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

int CMainFrame::OnCreate(LPCREATESTRUCTA cs) {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    CRect client;
    GetClientRect(&client);
    m_preview = new CGLView(m_app.Host(), *this);
    if (!m_preview->Create(nullptr, "", WS_CHILD | WS_VISIBLE, client, this, AFX_IDW_PANE_FIRST)) return -1;
    Refresh();
    return 0;
}

void CMainFrame::Refresh() {
    CHostBridge& host = m_app.Host();
    CFrameScript::Outcome outcome = m_frameScript.Refresh(host);
    if (outcome == CFrameScript::Outcome::kParseError)
        ::MessageBoxA(GetSafeHwnd(), m_frameScript.ParseMessage().c_str(), "Tolva", MB_OK);
    if (outcome != CFrameScript::Outcome::kReselected) SetWindowText(m_frameScript.Title().c_str());
    if (m_preview) m_preview->ReloadPreview();
}

void CMainFrame::OnSetFocus(CWnd* old) {
    CFrameWnd::OnSetFocus(old);
    m_app.SetCurrentFrame(this);
}

void CMainFrame::OnDestroy() {
    CFrameWnd::OnDestroy();
    m_app.RemoveFrame(this);
}
