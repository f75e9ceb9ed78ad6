// The viewer link's host in this program: the CommArea channel, WinExec and
// message boxes.
#pragma once

#include "ViewerLink.h"

class CViewerHostWin : public ViewerHost {
  public:
    bool OpenChannel() override;
    void CloseChannel() override;
    bool SendAndWait(const std::string& command, std::string& reply) override;
    bool StartViewer(const std::string& commandLine) override;
    void ShowOk(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
};
