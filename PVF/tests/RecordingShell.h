// Stand-in for the plug-in shell in tests: string table without resources,
// message boxes recorded and answered from a script, a scripted host window.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "HostScene.h"

struct ShownMessage {
    std::string text, caption;
    unsigned type;
};

namespace test_shell {
extern std::vector<ShownMessage> messages;
// Answers for the next message boxes; when empty Yes/No boxes answer No.
extern std::deque<int> answers;
extern std::vector<std::string> debugLines;
void Reset();
}  // namespace test_shell

// A host UI whose cancel button is pressed at chosen progress updates.
class ScriptedUi : public HostUi {
  public:
    int cancelAtUpdate = -1;
    int updates = 0;
    void ProgressUpdate(int, bool, const char*) override { ++updates; }
    bool CancelRequested() override { return cancelAtUpdate >= 0 && updates == cancelAtUpdate; }
};

std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
// The names in a folder, sorted.
std::vector<std::string> FilesIn(const std::string& dir);
// A fresh empty folder for one test's output.
std::string TempDir(const std::string& name);
