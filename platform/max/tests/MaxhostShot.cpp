// Brings a running maxhost to a state worth a screenshot: opens a scene (the
// first argument, or the courtyard example), picks the PVF exporter of the
// plug-in classes listed and exports the scene. Used by ./suite shot maxhost.
#include <windows.h>

#include <cstdio>
#include <string>

#include "resource.h"
#include "Robot.h"

namespace {

int Fail(const char* what) {
    std::fprintf(stderr, "maxhost_shot: %s\n", what);
    return 1;
}

// A path of this machine as the Windows side names it.
std::string WindowsPath(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return path[0] == '\\' ? "Z:" + path : path;
}

}  // namespace

int main(int argc, char** argv) {
    std::string scene = WindowsPath(argc > 1 ? argv[1] : MAXHOST_EXAMPLES "/courtyard.scene");
    HWND main = robot::FindTopWindow("maxhost", "#32770", 0, 30000);
    if (!main) return Fail("no main window");
    if (!robot::Click(main, IDC_SCENE_BROWSE) || !robot::AnswerFileDialog(scene))
        return Fail("could not pick the scene");
    if (!robot::WaitFor([&] { return robot::GetText(main, IDC_SCENE) == scene; }))
        return Fail("the scene was not loaded");
    int pvf = -1;
    for (int i = 0; i < robot::ListCount(main, IDC_CLASSES); ++i)
        if (robot::ListItem(main, IDC_CLASSES, i).rfind("Export: PVF frames", 0) == 0) pvf = i;
    if (pvf < 0 || !robot::SelectListItem(main, IDC_CLASSES, pvf)) return Fail("no PVF exporter listed");
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    std::string out = std::string(temp) + "maxhost_shot";
    CreateDirectoryA(out.c_str(), nullptr);
    if (!robot::SetText(main, IDC_FILE, out + "\\courtyard.pvf") || !robot::SetCheck(main, IDC_QUIET, true) ||
        !robot::Click(main, IDC_EXPORT))
        return Fail("could not start the export");
    if (!robot::WaitFor([&] { return robot::GetText(main, IDC_STATUS) == "DoExport returned 1"; }, 30000))
        return Fail("the export did not finish");
    return 0;
}
