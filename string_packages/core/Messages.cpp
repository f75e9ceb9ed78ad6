#include "Messages.h"

#include "StringFormat.h"
#include "TextCompare.h"

#include <chrono>
#include <random>

namespace {

UserInterface* g_ui = nullptr;
bool g_soundPlayed = false;
int g_remaining = -1;

constexpr const char kStatusMark[] = "SourceSafe: ";
constexpr size_t kStatusMarkLen = sizeof(kStatusMark) - 1;

struct LogState {
    bool open = false;
    std::string text;
    // Start of the first "SourceSafe: " in text, or npos.
    size_t statusPos = std::string::npos;
};
LogState g_log;

}  // namespace

void SetUserInterface(UserInterface* ui) {
    g_ui = ui;
}
UserInterface* GetUserInterface() {
    return g_ui;
}

void ErrorBox(const std::string& text) {
    static std::minstd_rand draw(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    if (draw() % 32 == 30 && !g_soundPlayed) {
        g_soundPlayed = true;
        if (g_ui) g_ui->PlaySoundFile("k:\\util\\overlay.bin");
    }
    if (g_ui) g_ui->ShowMessage(text, "Error", BoxIcon::Error);
}
void InfoBox(const std::string& text) {
    if (g_ui) g_ui->ShowMessage(text, "Info", BoxIcon::Information);
}
void InfoBox(const std::string& text, const std::string& caption) {
    if (g_ui) g_ui->ShowMessage(text, caption, BoxIcon::Information);
}
void WarningBox(const std::string& text) {
    if (g_ui) g_ui->ShowMessage(text, "Warning", BoxIcon::Warning);
}
bool AskWarningYesNo(const std::string& text) {
    return g_ui && g_ui->AskYesNo(text, "Warning", BoxIcon::Warning);
}

void OpenProcessingLog() {
    g_log = LogState{};
    g_log.open = true;
    if (g_ui) g_ui->LogOpened();
}

void CloseProcessingLog() {
    if (!g_log.open) return;
    if (g_ui) g_ui->LogFinished(g_log.text);
    g_log = LogState{};
}

bool IsLogOpen() {
    return g_log.open;
}
const std::string& LogText() {
    return g_log.text;
}

void LogAppend(const std::string& text) {
    if (!g_log.open) return;
    std::string& t = g_log.text;
    if (g_log.statusPos != std::string::npos) {
        t.resize(g_log.statusPos);
        g_log.statusPos = std::string::npos;
    }
    // The old text holds no mark now; look only where the new text can make one.
    size_t from = t.size() >= kStatusMarkLen - 1 ? t.size() - (kStatusMarkLen - 1) : 0;
    t += text;
    g_log.statusPos = t.find(kStatusMark, from);
    if (g_ui) g_ui->LogChanged(t);
}

bool LogLine(const std::string& text) {
    if (!g_log.open) return false;
    std::string out;
    out.reserve(text.size() + 16);
    for (char c : text) {
        if (c == '\n')
            out += "\r\n";
        else
            out += c;
    }
    if (g_remaining != -1 && base::StartsWithNoCase(text, "sourcesafe:"))
        out += base::Format("( %d files remaining )\r\n", g_remaining);
    LogAppend(out);
    return true;
}

void SetRemainingFiles(int count) {
    g_remaining = count;
}
int RemainingFiles() {
    return g_remaining;
}
