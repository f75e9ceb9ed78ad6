/*
 * Passes boxes and questions on to the user interface, if there is one, and keeps the text of the
 * processing log. The log text lives here and the interface is told only what changed, so both
 * stay in step as long as changes go through LogAppend.
 */
#include "Messages.h"

#include "StringFormat.h"
#include "TextCompare.h"

#include <chrono>

namespace {

constexpr const char kStatusMark[] = "SourceSafe: ";
constexpr size_t kStatusMarkLen = sizeof(kStatusMark) - 1;

}  // namespace

Messages::Messages(UserInterface* ui)
    : m_ui(ui), m_draw(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

void Messages::ErrorBox(const std::string& text) {
    // The draw comes first in the condition, so the generator advances on each call, even after
    // the sound has played.
    if (m_draw() % 32 == 30 && !m_soundPlayed) {
        m_soundPlayed = true;
        if (m_ui) m_ui->PlaySoundFile("k:\\util\\overlay.bin");
    }
    if (m_ui) m_ui->ShowMessage(text, "Error", BoxIcon::Error);
}
void Messages::InfoBox(const std::string& text) {
    if (m_ui) m_ui->ShowMessage(text, "Info", BoxIcon::Information);
}
void Messages::InfoBox(const std::string& text, const std::string& caption) {
    if (m_ui) m_ui->ShowMessage(text, caption, BoxIcon::Information);
}
void Messages::WarningBox(const std::string& text) {
    if (m_ui) m_ui->ShowMessage(text, "Warning", BoxIcon::Warning);
}
bool Messages::AskWarningYesNo(const std::string& text) {
    return m_ui && m_ui->AskYesNo(text, "Warning", BoxIcon::Warning);
}
std::string Messages::BrowseForPackageFile(const std::string& hint) {
    return m_ui ? m_ui->BrowseForPackageFile(hint) : std::string();
}

void Messages::OpenProcessingLog() {
    m_logOpen = true;
    m_logText.clear();
    m_statusPos = std::string::npos;
    if (m_ui) m_ui->LogOpened();
}

void Messages::CloseProcessingLog() {
    if (!m_logOpen) return;
    // The interface gets the text before it is cleared below.
    if (m_ui) m_ui->LogFinished(m_logText);
    m_logOpen = false;
    m_logText.clear();
    m_statusPos = std::string::npos;
}

void Messages::LogAppend(const std::string& text) {
    if (!m_logOpen) return;
    std::string& t = m_logText;
    size_t keep = t.size();
    if (m_statusPos != std::string::npos) {
        // Cuts from the status mark to the end. With "abc\r\nSourceSafe: busy" the mark is at 5,
        // so appending "ok" leaves "abc\r\nok" and reports keep as 5.
        keep = m_statusPos;
        t.resize(m_statusPos);
        m_statusPos = std::string::npos;
    }
    // The old text holds no mark now; look only where the new text can make one.
    size_t from = t.size() >= kStatusMarkLen - 1 ? t.size() - (kStatusMarkLen - 1) : 0;
    t += text;
    m_statusPos = t.find(kStatusMark, from);
    if (m_ui) m_ui->LogChanged(keep, text);
}

bool Messages::LogLine(const std::string& text) {
    if (!m_logOpen) return false;
    std::string out;
    out.reserve(text.size() + 16);
    for (char c : text) {
        // Expects bare "\n": a "\r\n" passed in would come out as "\r\r\n".
        if (c == '\n')
            out += "\r\n";
        else
            out += c;
    }
    if (m_remaining != -1 && base::StartsWithNoCase(text, "sourcesafe:"))
        out += base::Format("( %d files remaining )\r\n", m_remaining);
    // The counter goes out in the same append as its status line, so the next append replaces both
    // together.
    LogAppend(out);
    return true;
}
