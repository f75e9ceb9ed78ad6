// The main frame: the MDI frame with its toolbar and status bar.
#pragma once

#include <afxext.h>
#include <afxwin.h>

class CMainFrame : public CMDIFrameWnd {
  protected:
    int OnCreate(LPCREATESTRUCTA cs);
    DECLARE_MESSAGE_MAP()

    CStatusBar m_statusBar;
    CToolBar m_toolBar;
};
