// Brings QuaverEditor to a state worth a picture: the example entity file
// open (dropped on the frame, as from the shell) and its tree expanded.
#include "RobotApp.h"
#include "RobotTree.h"

int main(int argc, char** argv) {
    const char* file = argc > 1 ? argv[1] : "S:\\base\\entities\\soldier.ent";
    HWND frame = robot::FindTopWindowPrefix("QuaverEditor");
    if (!frame) return 1;
    robot::WaitFor([&] { return robot::ActiveMdiChild(frame) != nullptr; });
    if (!robot::DropFiles(frame, {file})) return 1;
    HWND tree = nullptr;
    robot::WaitFor([&] {
        HWND child = robot::ActiveMdiChild(frame);
        tree = child ? robot::FindDescendant(child, "SysTreeView32") : nullptr;
        return tree && TreeView_GetRoot(tree) != nullptr;
    });
    if (!tree) return 1;
    ShowWindow(robot::ActiveMdiChild(frame), SW_MAXIMIZE);
    for (HTREEITEM entity = TreeView_GetRoot(tree); entity; entity = TreeView_GetNextSibling(tree, entity)) {
        TreeView_Expand(tree, entity, TVE_EXPAND);
        for (HTREEITEM event = TreeView_GetChild(tree, entity); event; event = TreeView_GetNextSibling(tree, event)) {
            TreeView_Expand(tree, event, TVE_EXPAND);
            for (HTREEITEM hook = TreeView_GetChild(tree, event); hook; hook = TreeView_GetNextSibling(tree, hook))
                TreeView_Expand(tree, hook, TVE_EXPAND);
        }
    }
    return 0;
}
