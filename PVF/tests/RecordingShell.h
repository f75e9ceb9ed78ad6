// A stand-in for the plug-in's shell in tests and the benchmark: the string
// table without resources, message boxes recorded and answered from a
// script, debug lines recorded; and a scripted host window.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "HostScene.h"
#include "TarponShell.h"

struct ShownMessage {
    std::string text, caption;
    unsigned type;
};

class RecordingShell : public TarponShell {
  public:
    std::vector<ShownMessage> messages;
    // Answers for the next message boxes; when empty Yes/No boxes answer No.
    std::deque<int> answers;
    std::vector<std::string> debugLines;
    bool debugOn = true;

    const char* LoadText(int id) override;
    int ShowMessageBox(HWND owner, const char* text, const char* caption, unsigned type) override;
    bool DebugOutputOn() override { return debugOn; }
    void DebugOutput(const std::string& line) override { debugLines.push_back(line); }

  private:
    char m_text[256] = {};
};

// A host UI whose cancel button is pressed at chosen progress updates.
class ScriptedUi : public HostUi {
  public:
    int cancelAtUpdate = -1;
    int updates = 0;
    void ProgressUpdate(int, bool, const char*) override { ++updates; }
    bool CancelRequested() override { return cancelAtUpdate >= 0 && updates == cancelAtUpdate; }
};
