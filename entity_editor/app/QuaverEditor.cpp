// QuaverEditor: an MDI editor of entity files, one tree view a document.
#include "QuaverEditor.h"

#include <afxdisp.h>

#include "ChildFrame.h"
#include "EntityFile.h"
#include "MainFrame.h"
#include "QuaverEditorDoc.h"
#include "QuaverEditorView.h"
#include "resource.h"

namespace {

// The overlapped-window style with the document title in the caption.
constexpr DWORD kMainFrameStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE;
constexpr UINT kRecentFileCount = 16;

// Needs no handlers of its own: CDialog already closes on OK and Cancel.
class CAboutDlg : public CDialog {
  public:
    CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
};

}  // namespace

// MFC needs one global application object, constructed before WinMain runs.
CQuaverEditorApp theApp;

BEGIN_MESSAGE_MAP(CQuaverEditorApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
END_MESSAGE_MAP()

BOOL CQuaverEditorApp::InitInstance() {
    AfxEnableControlContainer();
    Enable3dControls();

    // Must precede LoadStdProfileSettings, which reads the recent file list from under this key.
    SetRegistryKey("Local AppWizard-Generated Applications");
    LoadStdProfileSettings(kRecentFileCount);

    // The application owns the template. It has to be added before file types are registered and
    // the command line is processed, as both work from the templates.
    AddDocTemplate(new CMultiDocTemplate(IDR_QUAVERTYPE, RUNTIME_CLASS(CQuaverEditorDoc), RUNTIME_CLASS(CChildFrame),
                                         RUNTIME_CLASS(CQuaverEditorView)));

    auto* frame = new CMainFrame;
    if (!frame->LoadFrame(IDR_MAINFRAME, kMainFrameStyle)) return FALSE;
    m_pMainWnd = frame;

    frame->DragAcceptFiles();
    EnableShellOpen();
    RegisterShellFileTypes(TRUE);

    CCommandLineInfo info;
    // A file named on the command line is opened; with no arguments a new document is made.
    // Failure ends the program.
    ParseCommandLine(info);
    if (!ProcessShellCommand(info)) return FALSE;

    // Shown only now, so the window appears with its first document in place.
    frame->ShowWindow(m_nCmdShow);
    frame->UpdateWindow();
    return TRUE;
}

int CQuaverEditorApp::ExitInstance() {
    ReleaseTokenizer();
    return CWinApp::ExitInstance();
}

void CQuaverEditorApp::OnAppAbout() {
    CAboutDlg about;
    about.DoModal();
}
