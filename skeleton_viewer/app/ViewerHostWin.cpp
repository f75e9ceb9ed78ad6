/*
 * Puts the viewer link's requests through to blocking system calls and reduces their results to
 * success or yes/no flags.
 */
#include "ViewerHostWin.h"

#include <afxwin.h>

#include "CommArea.h"

bool CViewerHostWin::OpenChannel() {
    return !CommArea_Open().has_value();
}

void CViewerHostWin::CloseChannel() {
    CommArea_Close();
}

bool CViewerHostWin::SendAndWait(const std::string& command, std::string& reply) {
    // The leading :: selects the free function, which the member of the same name would otherwise
    // hide.
    return ::SendAndWait(command.c_str(), nullptr, 0, &reply);
}

bool CViewerHostWin::StartViewer(const std::string& commandLine) {
    // WinExec reports success with a value above 31; lower values are error codes.
    return ::WinExec(commandLine.c_str(), SW_HIDE) > 31;
}

void CViewerHostWin::ShowOk(const std::string& text) {
    AfxMessageBox(text.c_str(), MB_OK);
}

bool CViewerHostWin::AskYesNo(const std::string& text) {
    return AfxMessageBox(text.c_str(), MB_YESNO) == IDYES;
}
