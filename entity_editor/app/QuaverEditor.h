// The application object of QuaverEditor.
#pragma once

#include <afxwin.h>

#include "MessageBoxSink.h"
#include "SourceControl.h"

class CQuaverEditorApp : public CWinApp {
  public:
    BOOL InitInstance() override;
    int ExitInstance() override;

    // Returns the application's own member, so callers share one object and must not delete it.
    // The same holds for GetMessages.
    CSourceControl& GetSourceControl() { return m_sourceSafe; }
    CMessageSink* GetMessages() { return &m_messages; }

  protected:
    void OnAppAbout();
    DECLARE_MESSAGE_MAP()

  private:
    CQuaverEditorSourceSafe m_sourceSafe;
    CMessageBoxSink m_messages;
};

// Documents reach source control and messages through this global.
extern CQuaverEditorApp theApp;
