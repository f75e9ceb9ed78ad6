// Brings the sample MDI program to a state worth a picture: a few items in
// the tree, one of them bold.
#include "RobotApp.h"
#include "RobotTree.h"
#include "resource.h"

int main() {
    HWND frame = robot::FindTopWindowPrefix("AfxSample");
    if (!frame) return 1;
    // The document's menu is there once the first document is.
    robot::WaitFor([&] { return robot::MenuItem(frame, {"Sample", "Add Item"}).found; });
    for (int i = 0; i < 3; ++i) robot::MenuCommand(frame, {"Sample", "Add Item"});
    HWND child = nullptr;
    robot::WaitFor([&] { return (child = robot::ActiveMdiChild(frame)) != nullptr; });
    HWND tree = child ? robot::FindDescendant(child, "SysTreeView32") : nullptr;
    if (!tree) return 1;
    robot::WaitFor([&] { return robot::TreeFindIn(tree, {"Item 3"}) != nullptr; });
    robot::TreeDoubleClick(tree, robot::TreeFindIn(tree, {"Item 2"}));
    return 0;
}
