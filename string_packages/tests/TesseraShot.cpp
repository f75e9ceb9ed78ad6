// Brings Tessera to a state worth a picture: the example menu package open
// (its configuration comes with it) in the French view.
#include "RobotApp.h"
#include "resource.h"

#include <string>

int main(int argc, char** argv) {
    std::string package = argc > 1 ? argv[1] : "s:\\base\\skein\\strings\\menu.sp";
    HWND main = robot::FindTopWindowPrefix("Tessera");
    if (!main || !robot::MenuCommand(main, {"File", "Open"})) return 1;
    if (!robot::AnswerFileDialog(package)) return 1;
    if (!robot::WaitFor([&] { return robot::ListCount(main, IDC_STRING_LIST) > 0; })) return 1;
    if (!robot::SelectComboItem(main, IDC_LANGUAGE, "french")) return 1;
    return robot::WaitFor([&] { return robot::GetText(main, IDC_TEXT_LABEL) == "french Text:"; }) ? 0 : 1;
}
