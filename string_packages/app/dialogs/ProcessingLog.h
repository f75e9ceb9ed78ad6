// The "Processing..." log window and the Win32 side of Messages: boxes,
// questions, the package file dialog, the error sound, debugger output.
#pragma once

#include "Messages.h"

#include <afxwin.h>

#include <functional>
#include <string>
#include <string_view>

class ProcessingLogDialog : public CDialog {
  public:
    ProcessingLogDialog();
    // Creates the modeless window and shows it.
    BOOL Create(CWnd* parent);
    // The log's text becomes its first keep characters followed by added.
    // The window shows it, repainted and scrolled to the last line, unless
    // it was painted moments ago (then the next line or Show brings it).
    void Replace(size_t keep, std::string_view added);
    // Appends text at the end and shows it.
    void Append(std::string_view text);
    // Brings the window up to date with the log and repaints it now.
    void Show();
    // Runs a modal loop on the window until OK is pressed.
    void WaitForOK();

  protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    DECLARE_MESSAGE_MAP()

  private:
    static constexpr DWORD kMinShowGapMs = 100;
    static constexpr DWORD kMaxShowGapMs = 1000;
    // Characters the edit control holds of the log, and the text after them
    // it does not show yet.
    size_t m_shown = 0;
    std::string m_pending;
    DWORD m_lastShow = 0;
    DWORD m_showGap = 0;
};

// The open log window, or null.
ProcessingLogDialog* CurrentProcessingLog();

// Shows everything Messages reports in real windows.
class WindowsUserInterface : public UserInterface {
  public:
    WindowsUserInterface() = default;
    ~WindowsUserInterface() override;

    // Owner of the log window and the file dialog (null: none).
    void SetOwner(CWnd* owner) { m_owner = owner; }
    CWnd* Owner() const { return m_owner; }

    void ShowMessage(const std::string& text, const std::string& caption, BoxIcon icon) override;
    bool AskYesNo(const std::string& text, const std::string& caption, BoxIcon icon) override;
    void LogOpened() override;
    void LogChanged(size_t keep, std::string_view added) override;
    void LogFinished(const std::string& text) override;
    std::string BrowseForPackageFile(const std::string& hint) override;
    void PlaySoundFile(const std::string& path) override;
    void DebugOutput(const std::string& text) override;

  private:
    CWnd* m_owner = nullptr;
    ProcessingLogDialog* m_log = nullptr;
};

// Runs tool with the log window owned by parent; the tool opens and closes
// the log through messages (the close waits for OK and destroys the window).
void RunInProcessingLog(CWnd* parent, Messages& messages, const std::function<void()>& tool);
