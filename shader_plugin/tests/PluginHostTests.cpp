// Tolva.dll loaded by radiant.exe: the host's log shows what the plug-in
// printed, which tables it was granted and which frames it opened.
#include <windows.h>

#include <gtest/gtest.h>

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

TEST_F(PluginHostTest, AScriptOfAnotherGameFolderIsLoadedThroughTheHost) {
    // A shader without an image is listed with the default picture.
    std::string game = Game("textures/own/plain\n{\n}\n");
    std::string log = Run({"--game", game, "--select", "own/plain", "--dispatch", "Go..."});
    EXPECT_NE(log.find("radiant: 1 textures"), std::string::npos) << log;
    EXPECT_NE(log.find("Tolva : Loaded scripts\\own.shader\n"), std::string::npos) << log;
}

}  // namespace
