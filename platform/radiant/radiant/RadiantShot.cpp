// Brings a running radiant.exe to a state worth a screenshot: selects an
// animated example texture, opens Tolva on it and has the host mirror its GL
// panes, which a capture of a virtual display shows black. Used by
// ./suite shot radiant.
#include <windows.h>

#include <cstdio>
#include <string>

#include "Robot.h"
#include "radiant/resource.h"

int main(int argc, char** argv) {
    const std::string texture = argc > 1 ? argv[1] : "demo/scroll";
    HWND main = robot::FindTopWindow("Q3Radiant", "RadiantMain", 0, 30000);
    if (!main) {
        std::fprintf(stderr, "radiant_shot: no main window\n");
        return 1;
    }
    // Tolva's commands are About... and Go..., in menu order.
    if (!robot::SelectListItem(main, IDC_TEXTURES, texture) ||
        !PostMessageA(main, WM_COMMAND, ID_PLUGIN_FIRST + 1, 0)) {
        std::fprintf(stderr, "radiant_shot: could not open Tolva on %s\n", texture.c_str());
        return 1;
    }
    HWND frame = robot::FindTopWindowPrefix("scripts", 0, 30000);
    if (!frame) {
        std::fprintf(stderr, "radiant_shot: no editor frame\n");
        return 1;
    }
    MoveWindow(frame, 240, 60, 620, 420, TRUE);
    if (!PostMessageA(main, WM_COMMAND, ID_MIRROR_PANES, 0)) {
        std::fprintf(stderr, "radiant_shot: could not mirror the panes\n");
        return 1;
    }
    return 0;
}
