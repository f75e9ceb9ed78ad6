#include "Tamblin.h"

#include "TamblinDlg.h"

CTamblinApp theApp;

BOOL CTamblinApp::InitInstance() {
    Enable3dControls();
    {
        CTamblinDlg dlg;
        m_pMainWnd = &dlg;
        dlg.DoModal();
        m_pMainWnd = nullptr;
    }
    // The dialog has closed: end the program instead of running a loop.
    return FALSE;
}
