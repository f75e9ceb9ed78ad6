// A tiny dialog from a resource: edit, check box, list, combo, message box and
// the common open dialog, the whole path a GUI test goes through.
#include "SmokeDialog.h"

#include <commdlg.h>

namespace {

// Points at the caller's struct only while RunSmokeDialog is inside its modal call and is null
// otherwise, so one dialog at a time can use it.
SmokeResult* g_result = nullptr;

// Serves the list and the combo alike: both answer curMsg with a zero-based index, or a negative
// value when nothing is selected, which gives an empty string here. The text messages take no
// buffer size, so item texts must stay under 256 bytes; the longest one added below is 200
// characters plus the terminator.
std::string ItemAt(HWND dlg, int id, UINT curMsg, UINT textMsg) {
    HWND ctl = GetDlgItem(dlg, id);
    LRESULT sel = SendMessageA(ctl, curMsg, 0, 0);
    if (sel < 0) return "";
    char buf[256] = {};
    SendMessageA(ctl, textMsg, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(buf));
    return buf;
}

std::string TextOf(HWND dlg, int id) {
    char buf[1024] = {};
    GetDlgItemTextA(dlg, id, buf, sizeof buf);
    return buf;
}

void OpenFile(HWND dlg) {
    // The dialog takes its initial file name from this buffer, so it has to start out empty.
    char name[MAX_PATH] = {};
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = dlg;
    // Pairs of label and pattern, ended by an empty string; the literal's own terminator supplies
    // that last null.
    ofn.lpstrFilter = "All files (*.*)\0*.*\0";
    ofn.lpstrFile = name;
    ofn.nMaxFile = sizeof name;
    ofn.lpstrTitle = "Pick a file";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_EXPLORER;
    if (GetOpenFileNameA(&ofn))
        SetDlgItemTextA(dlg, IDC_SMOKE_TEXT, name);
    else
        SetDlgItemTextA(dlg, IDC_SMOKE_TEXT, "(cancelled)");
}

INT_PTR CALLBACK Proc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG:
        for (const char* s : {"alpha", "beta", "gamma"})
            SendDlgItemMessageA(dlg, IDC_SMOKE_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        SendDlgItemMessageA(dlg, IDC_SMOKE_LIST, LB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(std::string(200, 'z').c_str()));
        for (const char* s : {"one", "two", "three"})
            SendDlgItemMessageA(dlg, IDC_SMOKE_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDC_SMOKE_SHOW: {
            std::string text = TextOf(dlg, IDC_SMOKE_TEXT);
            if (IsDlgButtonChecked(dlg, IDC_SMOKE_CHECK) == BST_CHECKED) text += " [x]";
            MessageBoxA(dlg, text.c_str(), "Smoke", MB_OK | MB_ICONINFORMATION);
            return TRUE;
        }
        case IDC_SMOKE_OPEN: OpenFile(dlg); return TRUE;
        case IDOK:
            // Cancel skips this copy, so the caller's struct then keeps the values it came with.
            if (g_result) {
                g_result->text = TextOf(dlg, IDC_SMOKE_TEXT);
                g_result->checked = IsDlgButtonChecked(dlg, IDC_SMOKE_CHECK) == BST_CHECKED;
                g_result->listPick = ItemAt(dlg, IDC_SMOKE_LIST, LB_GETCURSEL, LB_GETTEXT);
                g_result->comboPick = ItemAt(dlg, IDC_SMOKE_COMBO, CB_GETCURSEL, CB_GETLBTEXT);
            }
            EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        }
        break;
    }
    return FALSE;
}

}  // namespace

INT_PTR RunSmokeDialog(HINSTANCE inst, SmokeResult* result) {
    g_result = result;
    INT_PTR r = DialogBoxParamA(inst, MAKEINTRESOURCEA(IDD_SMOKE), nullptr, Proc, 0);
    g_result = nullptr;
    return r;
}
