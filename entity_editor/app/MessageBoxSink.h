// The editor's messages: each one a message box over the main window.
#pragma once

#include <afxwin.h>

#include "MessageSink.h"

class CMessageBoxSink : public CMessageSink {
  public:
    void ShowMessage(const std::string& text) override { AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION); }
};
