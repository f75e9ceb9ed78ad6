// The application layer inside a DLL: an application object without a
// WinMain, resources from the DLL, windows run by the host's message loop.
#include <afxdisp.h>
#include <afxwin.h>

#include "resource.h"

namespace {

class CDllApp : public CWinApp {
  public:
    CDllApp() : CWinApp("AfxSampleDll") {}
    // Runs on the first call from the host, not under the loader lock.
    BOOL InitInstance() override { return AfxOleInit(); }
};

CDllApp theDllApp;

class CDllDialog : public CDialog {
  public:
    CDllDialog() : CDialog(IDD_DLL_DIALOG) {}

  protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        CString greeting;
        greeting.LoadString(IDS_DLL_GREETING);
        SetDlgItemText(IDC_DLL_TEXT, greeting);
        return TRUE;
    }
};

class CDllFrame : public CFrameWnd {
  protected:
    void OnHello() { MessageBox("Hello from the DLL frame"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDllFrame, CFrameWnd)
    ON_COMMAND(ID_DLL_HELLO, OnHello)
END_MESSAGE_MAP()

}  // namespace

extern "C" __declspec(dllexport) int SampleDllShowDialog() {
    if (!AfxInitDllApp()) return -1;
    CDllDialog dlg;
    return static_cast<int>(dlg.DoModal());
}

extern "C" __declspec(dllexport) BOOL SampleDllOpenFrame(HWND host) {
    if (!AfxInitDllApp()) return FALSE;
    auto* frame = new CDllFrame;
    if (!frame->LoadFrame(IDR_DLLFRAME, WS_OVERLAPPEDWINDOW, CWnd::FromHandle(host))) return FALSE;
    AfxGetApp()->m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    return TRUE;
}

extern "C" __declspec(dllexport) BOOL SampleDllHasMainWindow() {
    return AfxGetMainWnd() != nullptr;
}
