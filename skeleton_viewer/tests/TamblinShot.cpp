// Brings a running Tamblin to a state worth a screenshot: answers the start
// question with No, opens a skeleton (the first argument, or the soldier
// example) and selects its first action. Used by ./suite shot Tamblin.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "TextCompare.h"
#include "resource.h"
#include "Robot.h"
#include "RobotTree.h"

namespace {

int Fail(const char* what) {
    std::fprintf(stderr, "Tamblin_shot: %s\n", what);
    return 1;
}

std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream in(path);
    for (std::string part; std::getline(in, part, '/');) parts.push_back(part);
    return parts;
}

}  // namespace

int main(int argc, char** argv) {
    std::string skeleton = argc > 1 ? argv[1] : "S:\\base\\skeletons\\soldier.skl";
    if (!robot::AnswerMessageBox(IDNO, nullptr, "Tamblin", 0, 30000)) return Fail("no start question");
    HWND dlg = robot::FindTopWindow("Tamblin", "#32770");
    if (!dlg) return Fail("no main dialog");
    if (!robot::Click(dlg, IDC_OPEN_FILE) || !robot::AnswerFileDialog(skeleton))
        return Fail("could not open the skeleton");
    if (!robot::WaitFor([&] { return base::EqualsNoCase(robot::GetText(dlg, IDC_FILE_NAME), skeleton); }))
        return Fail("the skeleton was not loaded");
    // The first item four levels deep is an action.
    for (const std::string& path : robot::TreePaths(dlg, IDC_TREE)) {
        std::vector<std::string> parts = Split(path);
        if (parts.size() == 4) {
            robot::TreeSelect(dlg, IDC_TREE, parts);
            break;
        }
    }
    return 0;
}
