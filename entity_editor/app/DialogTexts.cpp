/*
 * Fetches a control's text, flattens line breaks where asked, and has TextProblem judge the result
 * before the caller may use it.
 */
#include "DialogTexts.h"

#include "EntityFile.h"

bool TakeDialogText(CDialog& dialog, int id, const char* what, bool multiLine, std::string& text) {
    CString shown;
    // A control that is not there gives an empty text.
    if (CWnd* control = dialog.GetDlgItem(id)) control->GetWindowText(shown);
    text = shown.Str();
    if (multiLine) {
        std::string joined;
        for (size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (c == '\r' || c == '\n') {
                // Skips the LF of a CR LF pair so that it yields one space: "a\r\nb" becomes "a
                // b", while two breaks in a row give two spaces.
                if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
                joined += ' ';
            } else {
                joined += c;
            }
        }
        text = joined;
    }
    // A null answer means the text is fine; otherwise it is the reason shown. The flattened text
    // is what gets judged.
    if (const char* why = TextProblem(text.c_str())) {
        std::string message = std::string("The ") + what + " cannot be saved: " + why + ".";
        AfxMessageBox(message.c_str(), MB_OK | MB_ICONEXCLAMATION);
        // Puts the user back in the field to correct.
        if (CWnd* control = dialog.GetDlgItem(id)) control->SetFocus();
        return false;
    }
    return true;
}
