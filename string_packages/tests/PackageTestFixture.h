// Shared fixtures for the string package tests.
#pragma once

#include "ConfigTables.h"
#include "Messages.h"
#include "PackageFile.h"
#include "SourceSafe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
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

// A fresh temporary folder, an installed recorder and an empty configuration.
class PackageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Unique per run, so builds testing at the same time do not meet.
        dir_ = std::filesystem::temp_directory_path() /
               ("sp_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(std::random_device{}()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        SetUserInterface(&ui);
        Config().Clear();
        SS_SetIniPath("");
        SS_SetProjectRoot("");
        SetSourceSafeLayer(nullptr);
        SetRemainingFiles(-1);
        PackageFile::SetFollowConfigLines(true);
    }
    void TearDown() override {
        if (IsLogOpen()) CloseProcessingLog();
        SetUserInterface(nullptr);
        SetSourceSafeLayer(nullptr);
        SS_SetIniPath("");
        SS_SetProjectRoot("");
        Config().Clear();
        std::error_code ec;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir_, ec);
    }
    // Path of a file in the temporary folder (with a trailing separator for "").
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::string Folder() const {
        std::string f = dir_.string();
        return f + (f.find('\\') != std::string::npos ? "\\" : "/");
    }
    void WriteFile(const std::string& name, const std::string& bytes) const;
    std::string ReadFile(const std::string& path) const;
    void SetLanguages(const std::vector<std::string>& names) const {
        for (size_t i = 0; i < names.size(); ++i) Config().SetLanguageName(static_cast<int>(i), names[i]);
    }

    RecordingUI ui;
    std::filesystem::path dir_;
};
