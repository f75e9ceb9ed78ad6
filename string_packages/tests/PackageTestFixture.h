// Shared fixtures for the string package tests: a recording user interface
// and, per case, a context of its own over a fresh temporary folder.
#pragma once

#include "ConfigTables.h"
#include "Messages.h"
#include "PackageContext.h"
#include "SourceSafe.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

struct Box {
    std::string text, caption;
    BoxIcon icon;
};

// Records every box and question; questions get the queued answers (then No).
class RecordingUI : public UserInterface {
  public:
    void ShowMessage(const std::string& text, const std::string& caption, BoxIcon icon) override {
        boxes.push_back({text, caption, icon});
    }
    bool AskYesNo(const std::string& text, const std::string& caption, BoxIcon icon) override {
        questions.push_back({text, caption, icon});
        if (answers.empty()) return false;
        bool a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    void LogFinished(const std::string& text) override { finishedLogs.push_back(text); }
    std::string BrowseForPackageFile(const std::string&) override { return browseResult; }
    void PlaySoundFile(const std::string& path) override {
        sounds.push_back(path);
        boxesBeforeSound = boxes.size();
    }

    std::vector<Box> boxes, questions;
    std::vector<bool> answers;
    std::vector<std::string> finishedLogs;
    std::string browseResult;
    std::vector<std::string> sounds;
    size_t boxesBeforeSound = 0;
};

class PackageTest : public ::testing::Test {
  protected:
    // Path of a file in the temporary folder.
    std::string Path(const std::string& name) const { return m_folder.File(name); }
    // The temporary folder with a trailing separator.
    std::string Folder() const;
    void WriteFile(const std::string& name, const std::string& bytes) const;
    std::string ReadFile(const std::string& path) const { return testsupport::ReadFileText(path); }
    void SetLanguages(const std::vector<std::string>& names) {
        for (size_t i = 0; i < names.size(); ++i) m_config.SetLanguageName(static_cast<int>(i), names[i]);
    }

    RecordingUI m_ui;
    Messages m_messages{&m_ui};
    SourceSafe m_sourceSafe{m_messages};
    ConfigTables m_config{m_messages, m_sourceSafe};
    PackageContext m_context{m_messages, m_config, m_sourceSafe};
    testsupport::TempFolder m_folder{"strings"};
};
