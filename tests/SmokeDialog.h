#pragma once
#include <windows.h>
#include <string>

// Control ids of the smoke dialog.
enum {
    IDD_SMOKE = 100,
    IDC_SMOKE_TEXT = 1001,
    IDC_SMOKE_CHECK = 1002,
    IDC_SMOKE_SHOW = 1003,
    IDC_SMOKE_LIST = 1004,
    IDC_SMOKE_COMBO = 1005,
    IDC_SMOKE_OPEN = 1006,
};

struct SmokeResult {
    std::string text;
    bool checked = false;
    std::string listPick;
    std::string comboPick;
};

// Runs the dialog modally; returns IDOK or IDCANCEL and, on OK, what was entered.
INT_PTR RunSmokeDialog(HINSTANCE inst, SmokeResult* result);
