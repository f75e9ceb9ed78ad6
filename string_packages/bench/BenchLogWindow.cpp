// Benchmark: 50,000 and 100,000 lines appended to the processing log window
// through the package code's line writer, with a SourceSafe status line
// replaced every 100 lines. The ratio of the two times shows whether a line
// costs the same however long the log is.
#include "DialogResource.h"
#include "ProcessingLog.h"

#include "Messages.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The log window of a batch tool, closed at the end without waiting for OK.
class BenchUI : public UserInterface {
  public:
    void ShowMessage(const std::string&, const std::string&, BoxIcon) override {}
    bool AskYesNo(const std::string&, const std::string&, BoxIcon) override { return false; }
    void LogOpened() override { created = log.Create(nullptr) != FALSE; }
    void LogChanged(size_t keep, std::string_view added) override { log.Replace(keep, added); }
    void LogFinished(const std::string&) override {
        log.Show();
        shownLength = ::SendDlgItemMessageA(log.m_hWnd, IDC_PROCESSING_TEXT, WM_GETTEXTLENGTH, 0, 0);
        log.DestroyWindow();
    }

    ProcessingLogDialog log;
    bool created = false;
    LRESULT shownLength = 0;
};

// Seconds for lines lines; -1 when the window could not be made or lost text.
double Run(int lines) {
    BenchUI ui;
    Messages messages(&ui);
    auto start = std::chrono::steady_clock::now();
    messages.OpenProcessingLog();
    if (!ui.created) return -1;
    for (int i = 0; i < lines; ++i) {
        messages.LogLine("\tChecking package_" + std::to_string(i) + ".sp...\n");
        if (i % 100 == 99) messages.LogLine("SourceSafe: Checking in package_" + std::to_string(i) + ".sp\n");
    }
    size_t expected = messages.LogText().size();
    messages.CloseProcessingLog();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (static_cast<size_t>(ui.shownLength) != expected) {
        std::printf("log window holds %ld characters, the log %zu\n", static_cast<long>(ui.shownLength), expected);
        return -1;
    }
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    // A smaller count for a quick look: bench_strings_log_window N.
    int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
    if (lines < 2) lines = 100000;
    double half = Run(lines / 2);
    double full = Run(lines);
    if (half <= 0 || full <= 0) {
        std::printf("log window: could not measure\n");
        return 1;
    }
    std::printf("log window, %d lines: %.3f s\n", lines / 2, half);
    std::printf("log window, %d lines: %.3f s\n", lines, full);
    std::printf("log window, ratio %d/%d lines: %.2f (target <= 2.3)\n", lines, lines / 2, full / half);
    std::printf("RESULT strings log_window_%d_ms=%.1f log_window_%d_ms=%.1f ratio=%.2f\n", lines / 2, half * 1000,
                lines, full * 1000, full / half);
    return 0;
}
