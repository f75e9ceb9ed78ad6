#include "TarponExport.h"

#include "PathName.h"
#include "TarponShell.h"

int ExportResult(int writerResult) {
    return writerResult == kWriteNotCreated || writerResult == kWriteFailed ? 0 : 1;
}

int ShowExportMessage(int textId, int captionId, unsigned type) {
    const char* t = LoadResourceString(textId);
    std::string text = t ? t : "";
    const char* c = LoadResourceString(captionId);
    std::string caption = c ? c : "";
    return TarponMessageBox(nullptr, text.c_str(), caption.c_str(), type);
}

int ShowExportText(const std::string& text, int captionId, unsigned type) {
    const char* c = LoadResourceString(captionId);
    std::string caption = c ? c : "";
    return TarponMessageBox(nullptr, text.c_str(), caption.c_str(), type);
}

bool CancelConfirmed(Interface* ip) {
    if (!ip->GetCancel()) return false;
    int r = TarponMessageBox(ip->GetMAXHWnd(), "Really Cancel", "Question", kMbYesNo | kMbIconQuestion);
    if (r == kIdYes) return true;
    ip->SetCancel(FALSE);
    return false;
}

uint32_t ExportProgressFn(void*) {
    return 0;
}

size_t ExtensionDot(const std::string& path) {
    size_t nameStart = base::FileNameStart(path);
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot <= nameStart) return std::string::npos;
    return dot;
}
