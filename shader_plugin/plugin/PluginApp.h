// The DLL's application object: the listener of the host's selection and the
// list of open editor frames.
#pragma once

#include <afxwin.h>

#include "FrameList.h"
#include "HostBridge.h"

class CMainFrame;

class CPluginApp : public CWinApp, public IHostListener {
  public:
    CPluginApp();
    // OLE and the rich edit library, when the host first runs a command.
    BOOL InitInstance() override;

    void AddFrame(CMainFrame* frame);
    void SetCurrentFrame(CMainFrame* frame);
    void RemoveFrame(CMainFrame* frame);
    // "Go...": a new editor frame on the host's current texture.
    void OpenFrame();
    CHostBridge& Host() { return m_host; }

    void IncRef() override { ++m_refCount; }
    void DecRef() override { --m_refCount; }
    void OnMessage(unsigned int message) override;

  private:
    CHostBridge m_host;
    FrameList<CMainFrame> m_frames;
    int m_refCount = 0;
    HICON m_icon = nullptr;
};

CPluginApp& TolvaApp();
