// Imports dotXSI text or files into a host scene as the host does, with a
// shell that answers the option dialog and records message boxes.
#pragma once

#include <string>
#include <vector>

#include "CalderaShell.h"
#include "HostScene.h"
#include "SceneFile.h"
#include "TestFiles.h"
#include "XsiImport.h"

class CRecordingShell : public CalderaShell {
  public:
    struct Box {
        std::string text, caption;
        unsigned type;
    };
    const char* LoadText(int) override { return nullptr; }
    int ShowMessageBox(HWND, const char* text, const char* caption, unsigned type) override {
        boxes.push_back({text ? text : "", caption ? caption : "", type});
        return 1;
    }
    int RunImportOptionsDialog(HWND, CXsiImportOptions& options) override {
        ++dialogs;
        if (edit) edit(options);
        return dialogAnswer;
    }
    int RunExportOptionsDialog(HWND, CXsiExportOptions&) override { return 0; }

    std::vector<Box> boxes;
    int dialogs = 0;
    int dialogAnswer = 1;
    void (*edit)(CXsiImportOptions&) = nullptr;
};

// One host session: scene, interfaces, the plug-in configuration folder.
struct CImportSession {
    CImportSession();
    // Imports the file with the session's options (written to the config
    // file first); the dialog answers as the shell says.
    int Import(const std::string& path, bool suppressPrompts = true);
    // Imports dotXSI text (the header line is put in front of the body).
    int ImportText(const std::string& body, bool suppressPrompts = true);
    std::string Dump() { return DumpScene(scene); }
    HostNode* Node(const std::string& name) { return scene.FindNode(name); }
    // The options every import of the session starts from.
    CXsiImportOptions options;

    testsupport::TempFolder folder;
    HostScene scene;
    HostInterface ip{scene};
    HostImpInterface ii{scene};
    CRecordingShell shell;
};

// The world translation of a node at a frame.
Point3 WorldAt(HostScene& scene, HostNode* node, int frame);
