/*
 * Helpers shared by the writers: message boxes built from the shell's texts, the cancel question,
 * mesh conversion and file name parsing. The message functions all end in ShowExportText, which
 * adds the caption.
 */
#include "TarponExport.h"

#include <cmath>

#include "PathName.h"
#include "TarponShell.h"

// A stopped export counts as success for the host: 0 and 1 both give 1, while -1 and -2 give 0.
int ExportResult(int writerResult) {
    return writerResult == kWriteNotCreated || writerResult == kWriteFailed ? 0 : 1;
}

int ShowExportMessage(TarponShell& shell, int textId, int captionId, unsigned type) {
    const char* t = shell.LoadText(textId);
    // Copied at once, because loading the caption may overwrite the text.
    std::string text = t ? t : "";
    return ShowExportText(shell, text, captionId, type);
}

int ShowExportText(TarponShell& shell, const std::string& text, int captionId, unsigned type) {
    const char* c = shell.LoadText(captionId);
    std::string caption = c ? c : "";
    return shell.ShowMessageBox(nullptr, text.c_str(), caption.c_str(), type);
}

int ShowFileMessage(TarponShell& shell, int textId, const std::string& file, const std::string& why) {
    const char* t = shell.LoadText(textId);
    std::string text = t ? t : "";
    text += " " + file;
    if (!why.empty()) text += ": " + why;
    return ShowExportText(shell, text, IDS_CAPTION, kMbOk);
}

std::string OutOfRangeText(const std::string& nodeName, int frame) {
    std::string text = "Node " + nodeName + " cannot be exported: its values are not finite numbers";
    if (frame >= 0) text += " at frame " + std::to_string(frame);
    return text + ".";
}

bool IsFinite(const Point3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool CancelConfirmed(TarponShell& shell, Interface* ip) {
    if (!ip->GetCancel()) return false;
    int r = shell.ShowMessageBox(ip->GetMAXHWnd(), "Really Cancel", "Question", kMbYesNo | kMbIconQuestion);
    if (r == kIdYes) return true;
    // Clears the request after a "no"; otherwise the next unit of work would ask again.
    ip->SetCancel(FALSE);
    return false;
}

TriObject* ConvertToTri(Object* obj, TimeValue t, bool& made) {
    made = false;
    if (!obj || !obj->CanConvertToType(triObjectClassID)) return nullptr;
    Object* converted = obj->ConvertToType(t, triObjectClassID);
    auto* tri = dynamic_cast<TriObject*>(converted);
    // A result other than obj is a new object: the caller gets it with made set, or it is deleted
    // here when it is no TriObject.
    if (converted && converted != obj) {
        if (tri)
            made = true;
        else
            converted->DeleteThis();
    }
    return tri;
}

uint32_t ExportProgressFn(void*) {
    return 0;
}

size_t ExtensionDot(const std::string& path) {
    size_t nameStart = base::FileNameStart(path);
    size_t dot = path.rfind('.');
    // A dot before the name belongs to a folder: in "a.b/walk" the dot is at 1 and the name starts
    // at 4, so there is no extension.
    if (dot == std::string::npos || dot <= nameStart) return std::string::npos;
    return dot;
}
