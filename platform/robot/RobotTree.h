// UI robot: tree-view controls, also in another process.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace robot {

int TreeCount(HWND dlg, int id);
std::string TreeItemText(HWND tree, HTREEITEM item);
// Texts of the children of an item (null: the top-level items).
std::vector<std::string> TreeChildTexts(HWND dlg, int id, HTREEITEM parent = nullptr);
// The item reached by following texts from the top level; null if none.
HTREEITEM TreeFind(HWND dlg, int id, const std::vector<std::string>& path);
// Selects the item as a user's click would (the parent is told); posted,
// so the program may open a modal window while handling it.
bool TreeSelect(HWND dlg, int id, const std::vector<std::string>& path);
// Every item as "a/b/c", depth-first.
std::vector<std::string> TreePaths(HWND dlg, int id);

}  // namespace robot
