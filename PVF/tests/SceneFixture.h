// A host scene loaded from scene text, with the host interfaces around it.
#pragma once

#include <gtest/gtest.h>

#include "HostScene.h"
#include "NodeCollector.h"
#include "SceneFile.h"
#include "TarponShell.h"
#include "RecordingShell.h"

struct SceneFixture {
    HostScene scene;
    ScriptedUi ui;
    HostInterface ip{scene, &ui};
    HostExpInterface ei{scene};

    explicit SceneFixture(const std::string& text) {
        test_shell::Reset();
        std::string err;
        EXPECT_TRUE(LoadSceneText(text, "test.scene", scene, err)) << err;
    }
};

// Scene text helpers.
inline std::string Header(int start = 0, int end = 10) {
    return "maxscene 1\nframerate 30\nrange " + std::to_string(start) + " " + std::to_string(end) + "\n";
}
