// A host scene loaded from scene text, with the host interfaces around it,
// a recording shell and a folder for what the exporters write.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "HostScene.h"
#include "RecordingShell.h"
#include "SceneFile.h"
#include "TarponExport.h"
#include "TestFiles.h"

struct SceneFixture {
    HostScene scene;
    ScriptedUi ui;
    HostInterface ip{scene, &ui};
    HostExpInterface ei{scene};
    RecordingShell shell;
    testsupport::TempFolder folder{"tarpon"};

    explicit SceneFixture(const std::string& text) {
        std::string err;
        EXPECT_TRUE(LoadSceneText(text, "test.scene", scene, err)) << err;
    }
    ExportContext Context(bool exportSelected = false) { return ExportContext{shell, exportSelected}; }
    // The fixture's folder, with a separator to append a name to.
    std::string Dir() const { return folder.Path() + "/"; }
    const std::vector<ShownMessage>& Messages() const { return shell.messages; }
};

// Scene text helpers.
inline std::string Header(int start = 0, int end = 10) {
    return "maxscene 1\nframerate 30\nrange " + std::to_string(start) + " " + std::to_string(end) + "\n";
}

// The names in a folder, sorted.
inline std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
