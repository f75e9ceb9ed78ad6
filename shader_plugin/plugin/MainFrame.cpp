/*
 * Builds an editor window of two panes and keeps them in step with the texture selected in the
 * host. Refresh is the centre: it reads the selection, offers to save edits that would be lost,
 * lets m_frameScript follow and then reloads the panes. Dialogs run their own message loop,
 * through which a selection change can arrive, so each is wrapped in a ModalScope; Refresh then
 * only leaves a note, and the outermost scope acts on it when it ends.
 */
#include "MainFrame.h"

#include "GLView.h"
#include "PluginApp.h"
#include "ShaderTreeView.h"

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CMainFrame::ModalScope::ModalScope(CMainFrame& frame) : m_frame(frame) {
    ++m_frame.m_modalDepth;
}

CMainFrame::ModalScope::~ModalScope() {
    // Scopes nest: saving from the prompt in Refresh brings the depth to 2, and only the drop to 0
    // runs the postponed refresh. The flag is cleared first because Refresh may open scopes of its
    // own.
    if (--m_frame.m_modalDepth == 0 && m_frame.m_refreshPending) {
        m_frame.m_refreshPending = false;
        m_frame.Refresh();
    }
}

CHostBridge& CMainFrame::Host() {
    return m_app.Host();
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs) {
    if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
    cs.dwExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCTA cs) {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    CRect client;
    GetClientRect(&client);
    if (!m_splitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST)) return -1;
    CRect half(0, 0, client.Width() / 2, client.Height());
    m_tree = new CShaderTreeView(*this);
    m_preview = new CGLView(m_app.Host(), *this);
    // The splitter finds its panes by child window ID, so each view must be created with the ID of
    // its cell.
    if (!m_tree->Create(nullptr, "", WS_CHILD | WS_VISIBLE, half, &m_splitter, m_splitter.IdFromRowCol(0, 0)) ||
        !m_preview->Create(nullptr, "", WS_CHILD | WS_VISIBLE, half, &m_splitter, m_splitter.IdFromRowCol(0, 1))) {
        // Views delete themselves with their windows, so the pointers are dropped, not deleted;
        // destroying the splitter takes a finished tree pane with it.
        m_tree = nullptr;
        m_preview = nullptr;
        m_splitter.DestroyWindow();
        return -1;
    }
    m_splitter.SetColumnInfo(0, client.Width() / 2, 10);
    m_splitter.MoveWindow(&client);
    m_splitter.RecalcLayout();
    m_splitter.SetFocus();
    m_tree->SetFocus();
    Refresh();
    return 0;
}

BOOL CMainFrame::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) {
    // The active pane is offered each command first, and the frame sees only what the pane leaves.
    if (m_splitter.GetSafeHwnd())
        if (CWnd* pane = m_splitter.GetActivePane())
            if (pane->GetSafeHwnd() && pane->OnCmdMsg(id, code, extra, info)) return TRUE;
    return CFrameWnd::OnCmdMsg(id, code, extra, info);
}

void CMainFrame::ReloadPreview() {
    if (m_preview) m_preview->ReloadPreview();
}

void CMainFrame::ReloadViews() {
    ReloadPreview();
    if (m_tree) m_tree->Fill();
}

void CMainFrame::Refresh() {
    if (m_modalDepth > 0) {
        m_refreshPending = true;
        return;
    }
    CHostBridge& host = m_app.Host();
    HostSelection selection = CFrameScript::Selection(host);
    if (m_frameScript.m_modified && !m_frameScript.SameScript(selection) && m_tree) {
        // Following another script would lose the edits.
        ModalScope modal(*this);
        if (::MessageBoxA(m_hWnd, "Save Shader before loading another one ?", "Tolva", MB_YESNO | MB_ICONQUESTION) ==
            IDYES)
            m_tree->Save(true);
    }
    CFrameScript::Outcome outcome = m_frameScript.Follow(selection, host);
    if (outcome == CFrameScript::Outcome::kReselected) {
        // The tree keeps its items and only the marked one moves. The preview is reloaded
        // separately because Reselect may find no matching root.
        if (m_tree) m_tree->Reselect();
        ReloadPreview();
        return;
    }
    if (outcome == CFrameScript::Outcome::kParseError) {
        ModalScope modal(*this);
        ::MessageBoxA(m_hWnd, m_frameScript.ParseMessage().c_str(), "Tolva", MB_OK);
    }
    SetWindowText(m_frameScript.Title().c_str());
    ReloadViews();
}

void CMainFrame::OnSetFocus(CWnd* old) {
    CFrameWnd::OnSetFocus(old);
    if (m_splitter.GetSafeHwnd())
        if (CWnd* pane = m_splitter.GetActivePane())
            if (pane->GetSafeHwnd()) pane->SetFocus();
    // Host selection messages go to the current frame, so the last one focused is the one that
    // follows them.
    m_app.SetCurrentFrame(this);
}

void CMainFrame::OnClose() {
    if (m_frameScript.m_modified && m_tree) {
        // The scope must end before CFrameWnd::OnClose, which destroys the window and with it this
        // object. A save that is cancelled or fails keeps the window open, while No closes it.
        ModalScope modal(*this);
        if (::MessageBoxA(m_hWnd, "Save Shader before exiting ?", "Tolva", MB_YESNO | MB_ICONQUESTION) == IDYES &&
            !m_tree->Save(true))
            return;
    }
    CFrameWnd::OnClose();
}

void CMainFrame::OnDestroy() {
    CFrameWnd::OnDestroy();
    m_app.RemoveFrame(this);
}
