// Message boxes, questions and the processing log of the string package tools.
// Portable code reports through a Messages object it is given; the shell
// holds the one instance and gives it a UserInterface that shows the boxes
// and the log window.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <string_view>

enum class BoxIcon { Error, Information, Warning };

class UserInterface {
  public:
    virtual ~UserInterface() = default;
    // A task-modal message box with an OK button.
    virtual void ShowMessage(const std::string& text, const std::string& caption, BoxIcon icon) = 0;
    // A task-modal Yes/No question; true when the answer is Yes.
    virtual bool AskYesNo(const std::string& text, const std::string& caption, BoxIcon icon) = 0;
    // The processing log was created and shown.
    virtual void LogOpened() {}
    // The log's text is now its first keep characters (a trailing status
    // line after them is gone) followed by added; repaint now.
    virtual void LogChanged(size_t /*keep*/, std::string_view /*added*/) {}
    // The batch tool is done: wait for the user's OK, then close the window.
    virtual void LogFinished(const std::string& /*text*/) {}
    // Open-file dialog for "<anyfile>.sp" that gives the package folder;
    // returns the chosen path or an empty string on Cancel.
    virtual std::string BrowseForPackageFile(const std::string& /*hint*/) { return {}; }
    // Starts playing a sound file and returns at once (missing file: nothing).
    virtual void PlaySoundFile(const std::string& /*path*/) {}
    // A line for the debugger's output window.
    virtual void DebugOutput(const std::string& /*text*/) {}
};

class Messages {
  public:
    // Without an interface boxes are dropped and questions answer No.
    explicit Messages(UserInterface* ui = nullptr);
    Messages(const Messages&) = delete;
    Messages& operator=(const Messages&) = delete;

    void SetUserInterface(UserInterface* ui) { m_ui = ui; }
    // Restarts the draw that decides on the warning sound (seeded from the
    // clock otherwise), so that a run can be repeated.
    void SeedSoundDraw(unsigned seed) { m_draw.seed(seed); }
    UserInterface* Interface() const { return m_ui; }

    // Before the box, with a chance of 1 in 32, plays the warning sound
    // (at most once in the object's life).
    void ErrorBox(const std::string& text);
    void InfoBox(const std::string& text);
    void InfoBox(const std::string& text, const std::string& caption);
    void WarningBox(const std::string& text);
    // Warning icon, Yes/No; true on Yes.
    bool AskWarningYesNo(const std::string& text);
    // The chosen "<anyfile>.sp", or "" on Cancel or without an interface.
    std::string BrowseForPackageFile(const std::string& hint);
    void DebugOutput(const std::string& text) {
        if (m_ui) m_ui->DebugOutput(text);
    }

    // The processing log: one at a time, filled by the batch tools.
    void OpenProcessingLog();
    // Waits for the user's OK (through the interface) and closes the log.
    void CloseProcessingLog();
    bool IsLogOpen() const { return m_logOpen; }
    // The log's current text (empty when none is open).
    const std::string& LogText() const { return m_logText; }
    // Appends text as it is; a trailing "SourceSafe: " status line is replaced.
    void LogAppend(const std::string& text);
    // Turns "\n" into CR LF and appends; false when no log is open.
    bool LogLine(const std::string& text);
    // Files-remaining counter shown after SourceSafe status lines (-1: off).
    void SetRemainingFiles(int count) { m_remaining = count; }
    int RemainingFiles() const { return m_remaining; }

  private:
    UserInterface* m_ui;
    std::minstd_rand m_draw;
    bool m_soundPlayed = false;
    int m_remaining = -1;
    bool m_logOpen = false;
    std::string m_logText;
    // Start of the first "SourceSafe: " in the log text, or npos.
    size_t m_statusPos = std::string::npos;
};
