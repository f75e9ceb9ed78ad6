/*
 * Supplies string table texts and scripted message box answers, so that exporters run without a
 * user.
 */
#include "RecordingShell.h"

#include <cstring>

const char* RecordingShell::LoadText(int id) {
    const char* t = TarponStringText(id);
    if (!t) return nullptr;
    // The buffer is shared by all calls, so a returned text holds only until the next LoadText;
    // longer texts are cut at 255 characters.
    std::strncpy(m_text, t, sizeof m_text - 1);
    m_text[sizeof m_text - 1] = '\0';
    return m_text;
}

int RecordingShell::ShowMessageBox(HWND, const char* text, const char* caption, unsigned type) {
    messages.push_back({text ? text : "", caption ? caption : "", type});
    if (!answers.empty()) {
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    return (type & 0xf) == kMbYesNo ? kIdNo : 1;
}

// The shell the class descriptors give the exporters they make.
TarponShell& PluginShell() {
    static RecordingShell shell;
    return shell;
}
