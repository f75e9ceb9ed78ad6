/*
 * Starts the editor by turning the command line into full paths and running one modal dialog,
 * whose end also ends the program.
 */
#include "PackageEditorApp.h"

#include "FileSystem.h"
#include "PackageEditorDialog.h"

#include "TextCompare.h"

#include <cstdlib>

PackageEditorApp theApp;

CommandLinePaths PathsFromArguments(const std::vector<std::string>& arguments) {
    CommandLinePaths paths;
    for (const std::string& argument : arguments) {
        if (argument.size() < 4) continue;
        if (base::EndsWithNoCase(argument, ".cfg"))
            paths.configPath = argument;
        else
            paths.packagePath = argument;
    }
    return paths;
}

PackageEditorApp::PackageEditorApp() {
    // Done in the body, when m_automation has been constructed.
    m_sourceSafe.SetLayer(&m_automation);
}

BOOL PackageEditorApp::InitInstance() {
    Enable3dControls();
    std::vector<std::string> arguments;
    for (int i = 1; i < __argc; ++i) arguments.emplace_back(__argv[i]);
    CommandLinePaths paths = PathsFromArguments(arguments);
    // A package names its configuration by full path; so does the window title.
    if (!paths.configPath.empty()) paths.configPath = FullPath(paths.configPath);
    if (!paths.packagePath.empty()) paths.packagePath = FullPath(paths.packagePath);

    PackageEditorDialog dialog(m_context, paths.configPath, paths.packagePath);
    m_pMainWnd = &dialog;
    m_ui.SetOwner(&dialog);
    dialog.DoModal();
    m_ui.SetOwner(nullptr);
    // The dialog is local to this method, so the pointer must not outlive it. FALSE then keeps MFC
    // from entering its message loop.
    m_pMainWnd = nullptr;
    return FALSE;
}

int PackageEditorApp::ExitInstance() {
    // Dropped here rather than left to the destructor, which runs only when the global theApp is
    // destroyed.
    m_sourceSafe.SS_DropConnection();
    return CWinApp::ExitInstance();
}
