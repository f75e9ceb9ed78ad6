/*
 * Connects the host's messages to the editor frames. OpenFrame creates a frame on the current
 * texture and adds it to m_frames, focus changes pick the current one, and a frame removes itself
 * when it is destroyed. A host message refreshes the current frame alone.
 */
#include "PluginApp.h"

#include <afxcmn.h>
#include <afxdisp.h>

#include "MainFrame.h"

CPluginApp::CPluginApp() : CWinApp("Tolva") {}

BOOL CPluginApp::InitInstance() {
    // Not in the constructor: that runs under the DLL loader's lock.
    AfxOleInit();
    AfxInitRichEdit();
    return TRUE;
}

void CPluginApp::AddFrame(CMainFrame* frame) {
    m_frames.Add(frame);
}

void CPluginApp::SetCurrentFrame(CMainFrame* frame) {
    m_frames.SetCurrent(frame);
}

void CPluginApp::RemoveFrame(CMainFrame* frame) {
    m_frames.Remove(frame);
    // The main window must not point at a frame that is gone.
    if (m_pMainWnd == frame) m_pMainWnd = m_frames.Current();
    ::SetWindowPos(static_cast<HWND>(m_host.MainWindow()), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void CPluginApp::OnMessage(unsigned int) {
    if (CMainFrame* frame = m_frames.Current()) frame->Refresh();
}

void CPluginApp::OpenFrame() {
    std::string texture = m_host.CurrentTexture();
    std::string title = "Not a Shader";
    if (m_host.HasShader(texture))
        if (qtexture_t* record = m_host.TextureForName(texture)) {
            // The name sits in a fixed array that may be full, so its last byte is forced to zero,
            // in the host's own record, before it is read as a string.
            record->shadername[sizeof record->shadername - 1] = '\0';
            title = record->shadername;
        }
    if (!m_icon) m_icon = ::LoadIconA(m_hInstance, "TolvaIcon");
    const char* windowClass = AfxRegisterWndClass(0xAB, nullptr, nullptr, m_icon);
    auto* frame = new CMainFrame(*this);
    CRect rect(200, 200, 700, 500);
    CWnd* owner = CWnd::FromHandle(static_cast<HWND>(m_host.MainWindow()));
    if (!frame->Create(windowClass, title.c_str(), 0xCF0000, rect, owner)) {
        m_host.ConsolePrint("Tolva : could not open an editor frame\n");
        // No delete here: a CFrameWnd frees itself when its creation fails.
        return;
    }
    frame->ActivateFrame();
    frame->ShowWindow(SW_SHOW);
    frame->RecalcLayout();
    m_pMainWnd = frame;
    AddFrame(frame);
}

namespace {
CPluginApp g_app;
}

CPluginApp& TolvaApp() {
    return g_app;
}
