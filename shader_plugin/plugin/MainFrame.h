// One editor window: the script of the host's selected texture.
#pragma once

#include <afxwin.h>

#include "FrameScript.h"

class CPluginApp;
class CGLView;

class CMainFrame : public CFrameWnd {
  public:
    explicit CMainFrame(CPluginApp& app) : m_app(app) {}
    // Follows the host's current texture.
    void Refresh();
    CFrameScript m_frameScript;

  protected:
    int OnCreate(LPCREATESTRUCTA cs);
    void OnSetFocus(CWnd* old);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

  private:
    CPluginApp& m_app;
    CGLView* m_preview = nullptr;
};
