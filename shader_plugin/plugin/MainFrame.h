// One editor window: the shader tree beside the preview, over the script of
// the host's selected texture.
#pragma once

#include <afxext.h>
#include <afxwin.h>

#include "FrameScript.h"

class CPluginApp;
class CGLView;
class CShaderTreeView;

class CMainFrame : public CFrameWnd {
  public:
    explicit CMainFrame(CPluginApp& app) : m_app(app) {}
    // Follows the host's current texture; deferred while a dialog of the
    // frame is open.
    void Refresh();
    void ReloadPreview();
    // The preview, then the tree.
    void ReloadViews();
    CHostBridge& Host();

    // Marks a modal dialog of the frame open for its lifetime.
    class ModalScope {
      public:
        explicit ModalScope(CMainFrame& frame);
        ~ModalScope();

      private:
        CMainFrame& m_frame;
    };

    CFrameScript m_frameScript;

  protected:
    int OnCreate(LPCREATESTRUCTA cs);
    void OnSetFocus(CWnd* old);
    void OnClose();
    void OnDestroy();
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;
    DECLARE_MESSAGE_MAP()

  private:
    CPluginApp& m_app;
    CSplitterWnd m_splitter;
    CShaderTreeView* m_tree = nullptr;
    CGLView* m_preview = nullptr;
    int m_modalDepth = 0;
    bool m_refreshPending = false;
};
