// The smoke dialog as a program of its own. Exit code 0 for OK, 3 for cancel.
#include "SmokeDialog.h"

int WINAPI WinMain(HINSTANCE inst, HINSTANCE, LPSTR, int) {
    SmokeResult result;
    return RunSmokeDialog(inst, &result) == IDOK ? 0 : 3;
}
