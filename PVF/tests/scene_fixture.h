// A host scene loaded from scene text, with the host interfaces around it.
#pragma once

#include <gtest/gtest.h>

#include "host_scene.h"
#include "node_collector.h"
#include "scene_file.h"
#include "safe_file.h"
#include "tarpon_ui.h"
#include "test_shell.h"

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
