/*
 * Answers the plug-in's requests for message boxes, option dialogs and the time without opening a
 * window. Each dialog call is counted and copies the options before the scripted edit, so the
 * record shows what the plug-in passed in; the edit runs only when the answer is 1.
 */
#include "CalderaTestShell.h"

int CalderaTestShell::ShowMessageBox(HWND, const char* text, const char* caption, unsigned type) {
    m_boxes.push_back({text ? text : "", caption ? caption : "", type});
    return 1;
}

int CalderaTestShell::RunImportOptionsDialog(HWND, CXsiImportOptions& options) {
    ++m_dialogs;
    m_importSeen = options;
    if (m_dialogAnswer == 1 && m_editImport) m_editImport(options);
    return m_dialogAnswer;
}

int CalderaTestShell::RunExportOptionsDialog(HWND, CXsiExportOptions& options) {
    ++m_dialogs;
    m_exportSeen = options;
    if (m_dialogAnswer == 1 && m_editExport) m_editExport(options);
    return m_dialogAnswer;
}

std::tm CalderaTestShell::LocalTime() {
    std::tm when{};
    // tm counts years from 1900 and months from 0, so month 11 is December.
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 18;
    when.tm_wday = 5;
    when.tm_hour = 8;
    when.tm_min = 17;
    when.tm_sec = 29;
    return when;
}
