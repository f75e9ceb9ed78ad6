// The plug-in's shell in tests: fixed user and time, scripted dialog answers,
// and a record of the dialogs and message boxes asked for.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "CalderaShell.h"

class CalderaTestShell : public CalderaShell {
  public:
    struct Box {
        std::string text, caption;
        unsigned type;
    };

    const char* LoadText(int) override { return nullptr; }
    int ShowMessageBox(HWND, const char* text, const char* caption, unsigned type) override;
    int RunImportOptionsDialog(HWND, CXsiImportOptions& options) override;
    int RunExportOptionsDialog(HWND, CXsiExportOptions& options) override;
    std::string UserName() override { return "tester"; }
    std::tm LocalTime() override;

    // What the dialogs answer (1 OK, 0 Cancel, -1 not shown) and what OK
    // changes before it answers.
    int m_dialogAnswer = 1;
    std::function<void(CXsiExportOptions&)> m_editExport;
    std::function<void(CXsiImportOptions&)> m_editImport;

    int m_dialogs = 0;
    CXsiExportOptions m_exportSeen;
    CXsiImportOptions m_importSeen;
    std::vector<Box> m_boxes;
};
