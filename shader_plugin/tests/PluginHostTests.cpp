// Tolva.dll loaded by radiant.exe: the host's log shows what the plug-in
// printed, which tables it was granted and which frames it opened.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "TestFiles.h"

namespace {

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

class PluginHostTest : public ::testing::Test {
  protected:
    // Runs the host on the arguments (with --log and --quit) and returns its log.
    std::string Run(const std::vector<std::string>& args) {
        std::string log = m_folder.File("radiant.log");
        std::string line = Quote(testsupport::ProgramFolder() + "radiant.exe");
        for (const std::string& arg : args) line += " " + Quote(arg);
        line += " --log " + Quote(log) + " --quit";
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
            ADD_FAILURE() << "cannot start " << line;
            return "";
        }
        if (WaitForSingleObject(pi.hProcess, 60000) != WAIT_OBJECT_0) {
            TerminateProcess(pi.hProcess, 1);
            ADD_FAILURE() << "radiant.exe did not finish: " << line;
        }
        DWORD code = 0;
        GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        EXPECT_EQ(code, 0u) << line;
        return testsupport::ReadFileText(log);
    }
    // A game folder of its own: one script file named in the records, maybe missing.
    std::string Game(const std::string& script) {
        namespace fs = std::filesystem;
        fs::path root = fs::path(m_folder.Path()) / "game";
        fs::create_directories(root / "scripts");
        if (!script.empty()) testsupport::WriteFileText((root / "scripts" / "own.shader").string(), script);
        return root.string();
    }
    testsupport::TempFolder m_folder{"tolva_host"};
};

TEST_F(PluginHostTest, EveryGoOpensAFrameOnTheSelectedScript) {
    std::string log = Run({"--select", "demo/bricks", "--dispatch", "Go...", "--dispatch", "Go..."});
    EXPECT_NE(log.find("radiant: loaded Tolva: Tolva plugin for Q3Radiant\n"), std::string::npos) << log;
    EXPECT_EQ(Count(log, "Command \"Go...\"\n"), 2) << log;
    EXPECT_EQ(Count(log, "Starting Plugin 'tolva'\n"), 2) << log;
    EXPECT_EQ(Count(log, "Tolva : Loaded scripts\\demo.shader\n"), 2) << log;
    // The tables are asked for once, in order, and the listener registered once.
    EXPECT_NE(log.find("granted _QERQglTable\nradiant: granted _QERSelectedFaceTable\nradiant: granted "
                       "_QERMessagingTable\nradiant: listener 1 registered for message 2\nradiant: granted "
                       "_QERShadersTable\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(Count(log, "granted"), 4) << log;
    EXPECT_EQ(Count(log, "radiant: window \"scripts\\demo.shader\"\n"), 2) << log;
    // The frames show Tolva's icon.
    EXPECT_EQ(Count(log, "radiant: window \"scripts\\demo.shader\" has a 32x32 icon\n"), 2) << log;
}

TEST_F(PluginHostTest, TheCurrentFrameFollowsTheHostsSelection) {
    std::string log = Run({"--select", "demo/bricks", "--dispatch", "Go...", "--select", "demo/red", "--dispatch",
                           "Go...", "--select", "tolva/tolva_white"});
    // Another texture of the same script reloads nothing; the current (last)
    // frame follows a texture without a script, the first keeps its own.
    EXPECT_EQ(Count(log, "Tolva : Loaded scripts\\demo.shader\n"), 2) << log;
    EXPECT_NE(log.find("radiant: window \"Not a Shader\"\n"), std::string::npos) << log;
    EXPECT_EQ(Count(log, "radiant: window \"scripts\\demo.shader\"\n"), 1) << log;
}

TEST_F(PluginHostTest, ARefusedTableStopsEveryCommandAndIsAskedForAgain) {
    const char* tables[] = {"_QERQglTable", "_QERSelectedFaceTable", "_QERMessagingTable", "_QERShadersTable"};
    for (const char* table : tables) {
        SCOPED_TRACE(table);
        std::string log =
            Run({"--refuse", table, "--select", "demo/red", "--dispatch", "Go...", "--dispatch", "Go..."});
        EXPECT_EQ(Count(log, std::string("Tolva plugin: ") + table + " interface request failed\n"), 2) << log;
        EXPECT_EQ(Count(log, "Starting Plugin"), 0) << log;
        EXPECT_EQ(Count(log, "radiant: window"), 0) << log;
        EXPECT_LE(Count(log, "registered for message 2"), 1) << log;
    }
}

TEST_F(PluginHostTest, APluginRefusedATableOnceWorksOnTheNextCommand) {
    std::string log = Run({"--refuse-once", "_QERShadersTable", "--select", "demo/bricks", "--dispatch", "Go...",
                           "--dispatch", "Go...", "--select", "tolva/tolva_white"});
    EXPECT_EQ(Count(log, "Tolva plugin: _QERShadersTable interface request failed\n"), 1) << log;
    EXPECT_EQ(Count(log, "Starting Plugin 'tolva'\n"), 1) << log;
    // The retry asks for every table again but registers the listener once,
    // and the listener works: the frame followed the selection.
    EXPECT_EQ(Count(log, "granted _QERMessagingTable"), 2) << log;
    EXPECT_EQ(Count(log, "registered for message 2"), 1) << log;
    EXPECT_NE(log.find("radiant: window \"Not a Shader\"\n"), std::string::npos) << log;
}

TEST_F(PluginHostTest, AScriptOfAnotherGameFolderIsLoadedThroughTheHost) {
    // A shader without an image is listed with the default picture.
    std::string game = Game("textures/own/plain\n{\n}\n");
    std::string log = Run({"--game", game, "--select", "own/plain", "--dispatch", "Go..."});
    EXPECT_NE(log.find("radiant: 1 textures"), std::string::npos) << log;
    EXPECT_NE(log.find("Tolva : Loaded scripts\\own.shader\n"), std::string::npos) << log;
}

// The centre colours the host read back from the preview's frames, in order.
std::vector<std::vector<int>> Centres(const std::string& log) {
    std::vector<std::vector<int>> centres;
    for (size_t at = log.find(" centre "); at != std::string::npos; at = log.find(" centre ", at + 1)) {
        int r = 0, g = 0, b = 0;
        if (std::sscanf(log.c_str() + at, " centre %d %d %d", &r, &g, &b) == 3) centres.push_back({r, g, b});
    }
    return centres;
}

TEST_F(PluginHostTest, ThePreviewDrawsTheSelectedShader) {
    std::string red = Run({"--select", "demo/red", "--dispatch", "Go...", "--wait", "400"});
    ASSERT_FALSE(Centres(red).empty()) << red;
    EXPECT_EQ(Centres(red).back(), (std::vector<int>{255, 0, 0})) << red;

    // An additive stage over the bricks brightens them.
    std::string plain = Run({"--select", "demo/plainbricks", "--dispatch", "Go...", "--wait", "400"});
    std::string lit = Run({"--select", "demo/bricks", "--dispatch", "Go...", "--wait", "400"});
    ASSERT_FALSE(Centres(plain).empty()) << plain;
    ASSERT_FALSE(Centres(lit).empty()) << lit;
    const std::vector<int> base = Centres(plain).back(), added = Centres(lit).back();
    EXPECT_GT(added[1], base[1]) << plain << lit;
    for (int c = 0; c < 3; ++c) EXPECT_GE(added[c], base[c]) << plain << lit;

    // An animated map shows its frames in turn.
    std::string flash = Run({"--select", "demo/flash", "--dispatch", "Go...", "--wait", "1300"});
    bool sawRed = false, sawBlue = false;
    for (const std::vector<int>& centre : Centres(flash)) {
        sawRed = sawRed || centre == std::vector<int>{255, 0, 0};
        sawBlue = sawBlue || centre == std::vector<int>{0, 0, 255};
    }
    EXPECT_TRUE(sawRed && sawBlue) << flash;
}

TEST_F(PluginHostTest, TheCurrentPreviewFollowsTheHostsSelection) {
    std::string log = Run({"--select", "demo/red", "--dispatch", "Go...", "--wait", "300", "--select",
                           "demo/plainbricks", "--wait", "300"});
    std::vector<std::vector<int>> centres = Centres(log);
    ASSERT_GE(centres.size(), 2u) << log;
    EXPECT_EQ(centres.front(), (std::vector<int>{255, 0, 0})) << log;
    EXPECT_NE(centres.back(), (std::vector<int>{255, 0, 0})) << log;
}

}  // namespace
