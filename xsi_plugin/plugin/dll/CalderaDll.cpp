// The DLL's shell: texts from its string table, message boxes, and the
// option dialogs 103 "XSI Import" and 102 "XSI Export".
#include <windows.h>

#include "Caldera.h"
#include "CalderaShell.h"
#include "PluginFrame.h"
#include "XsiOptions.h"
#include "resource.h"

// Declared ahead because WindowsShell passes both procedures to DialogBoxParamA before they are
// defined.
INT_PTR CALLBACK ImportOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ExportOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

namespace {

// The options of the dialog that is open (kept at each initialisation).
CXsiImportOptions* g_importOptions = nullptr;
CXsiExportOptions* g_exportOptions = nullptr;

// The strip text edit holds no more than the config file's length byte can say.
constexpr int kStripTextEditLimit = (int)kXsiMaxStripText;

// Centres the dialog over its parent, or over the desktop's work area when it has none. With a
// parent from 100 to 900 and a dialog 300 wide, the left edge lands at 100 + (800 - 300) / 2 =
// 350.
void CenterOnParent(HWND dialog) {
    HWND parent = GetParent(dialog);
    RECT area, box;
    if (parent)
        GetWindowRect(parent, &area);
    else
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    GetWindowRect(dialog, &box);
    const int w = box.right - box.left, h = box.bottom - box.top;
    // SWP_NOSIZE makes the two zero sizes count for nothing, so the dialog keeps the size of its
    // template.
    SetWindowPos(dialog, nullptr, area.left + (area.right - area.left - w) / 2,
                 area.top + (area.bottom - area.top - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Check(HWND dialog, int id, bool on) {
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}

bool Checked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void Enable(HWND dialog, int id, bool on) {
    EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE);
}

// Accepts a minus sign. An empty field, or text that does not read as an int, counts as 0.
int SignedNumber(HWND dialog, int id) {
    BOOL ok = FALSE;
    const int value = (int)GetDlgItemInt(dialog, id, &ok, TRUE);
    return ok ? value : 0;
}

// Fills the controls both dialogs share. The frame fields start enabled only when the subrange
// option is on, the state CommonClick then keeps up to date.
void InitCommon(HWND dialog, const CXsiCommonOptions& o) {
    CenterOnParent(dialog);
    Check(dialog, IDC_MESHS, o.m_meshes);
    Check(dialog, IDC_ANIMATIONS, o.m_animations);
    Check(dialog, IDC_BONES, o.m_bones);
    Check(dialog, IDC_POINT_WEIGHTS, o.m_pointWeights);
    Check(dialog, IDC_LIGHTS, o.m_lights);
    Check(dialog, IDC_IK_CHAINS, o.m_ikChains);
    Check(dialog, IDC_BASEPOSE, o.m_baseposeTransforms);
    Check(dialog, IDC_SRT, o.m_srtTransforms);
    Check(dialog, IDC_BONES_AS_NULLS, o.m_bonesAsNulls);
    Check(dialog, IDC_ANIMATION_SUBRANGE, o.m_animationSubRange);
    // The cast keeps the bits and the TRUE has them shown as signed, so a start frame of -5
    // appears as -5.
    SetDlgItemInt(dialog, IDC_START_FRAME, (UINT)o.m_startFrame, TRUE);
    SetDlgItemInt(dialog, IDC_END_FRAME, (UINT)o.m_endFrame, TRUE);
    Enable(dialog, IDC_START_FRAME, o.m_animationSubRange);
    Enable(dialog, IDC_END_FRAME, o.m_animationSubRange);
}

// The clicks both dialogs answer alike; true when the command was one of them.
bool CommonClick(HWND dialog, int id, const CXsiCommonOptions& o) {
    switch (id) {
    // This box and the next three are set back to the stored option on a click, so the user cannot
    // change them and StoreCommon reads back the value InitCommon showed.
    case IDC_BONES: Check(dialog, id, o.m_bones); return true;
    case IDC_LIGHTS: Check(dialog, id, o.m_lights); return true;
    case IDC_IK_CHAINS: Check(dialog, id, o.m_ikChains); return true;
    case IDC_BONES_AS_NULLS: Check(dialog, id, o.m_bonesAsNulls); return true;
    case IDC_ANIMATION_SUBRANGE: {
        // The frame fields follow the box at once, but the option itself changes only when
        // StoreCommon runs.
        const bool on = Checked(dialog, id);
        Enable(dialog, IDC_START_FRAME, on);
        Enable(dialog, IDC_END_FRAME, on);
        return true;
    }
    default: return false;
    }
}

// Called for OK alone, so Cancel and the close box leave the caller's options as they were.
void StoreCommon(HWND dialog, CXsiCommonOptions& o) {
    o.m_meshes = Checked(dialog, IDC_MESHS);
    o.m_bones = Checked(dialog, IDC_BONES);
    o.m_pointWeights = Checked(dialog, IDC_POINT_WEIGHTS);
    o.m_animations = Checked(dialog, IDC_ANIMATIONS);
    o.m_lights = Checked(dialog, IDC_LIGHTS);
    o.m_ikChains = Checked(dialog, IDC_IK_CHAINS);
    o.m_bonesAsNulls = Checked(dialog, IDC_BONES_AS_NULLS);
    o.m_animationSubRange = Checked(dialog, IDC_ANIMATION_SUBRANGE);
    // Without a subrange the frame fields are not read, and the options keep the frames they had
    // when the dialog opened, such as the end frame taken from the scene.
    if (o.m_animationSubRange) {
        o.m_startFrame = SignedNumber(dialog, IDC_START_FRAME);
        o.m_endFrame = SignedNumber(dialog, IDC_END_FRAME);
    }
    o.m_baseposeTransforms = Checked(dialog, IDC_BASEPOSE);
    o.m_srtTransforms = Checked(dialog, IDC_SRT);
}

// Answers the shell's requests with the DLL's own resources and Win32 calls. It holds no state;
// the options of an open dialog travel through the file's two pointers.
class WindowsShell : public CalderaShell {
  public:
    const char* LoadText(int id) override { return LoadResourceString(id); }
    int ShowMessageBox(HWND owner, const char* text, const char* caption, unsigned type) override {
        // Without an owner the calling thread's active window is used, so the box still blocks
        // that window while it is open.
        return MessageBoxA(owner ? owner : GetActiveWindow(), text, caption, type);
    }
    int RunImportOptionsDialog(HWND owner, CXsiImportOptions& options) override {
        // The call is modal and returns the value given to EndDialog, or -1 when the dialog could
        // not be created. The options therefore outlive the dialog that points to them.
        return (int)DialogBoxParamA(hInstance, MAKEINTRESOURCEA(IDD_XSI_IMPORT), owner, ImportOptionsDlgProc,
                                    (LPARAM)&options);
    }
    int RunExportOptionsDialog(HWND owner, CXsiExportOptions& options) override {
        return (int)DialogBoxParamA(hInstance, MAKEINTRESOURCEA(IDD_XSI_EXPORT), owner, ExportOptionsDlgProc,
                                    (LPARAM)&options);
    }
};

}  // namespace

INT_PTR CALLBACK ImportOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        // The options' address comes with this message alone, so it is kept for the WM_COMMAND
        // messages that follow.
        g_importOptions = reinterpret_cast<CXsiImportOptions*>(lParam);
        InitCommon(dialog, *g_importOptions);
        Check(dialog, IDC_SUBSTITUTE, g_importOptions->m_substitute);
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // The null test covers commands that arrive before the first initialisation. Shared clicks
        // are finished by CommonClick and go no further.
        if (!g_importOptions || CommonClick(dialog, id, *g_importOptions)) return TRUE;
        if (id == IDOK) {
            StoreCommon(dialog, *g_importOptions);
            g_importOptions->m_substitute = Checked(dialog, IDC_SUBSTITUTE);
            EndDialog(dialog, 1);
        } else if (id == IDCANCEL) {
            EndDialog(dialog, 0);
        }
        return TRUE;
    }
    case WM_CLOSE: EndDialog(dialog, 0); return TRUE;
    // FALSE leaves the message to the dialog manager's default handling.
    default: return FALSE;
    }
}

INT_PTR CALLBACK ExportOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        g_exportOptions = reinterpret_cast<CXsiExportOptions*>(lParam);
        CXsiExportOptions& o = *g_exportOptions;
        InitCommon(dialog, o);
        Check(dialog, IDC_LOCAL_TEXTURE_NAMES, o.m_localTextureNames);
        Check(dialog, IDC_SHADER_NAMES_PSET, o.m_shaderNamesPSet);
        Check(dialog, IDC_FLATTEN, o.m_flatten);
        Check(dialog, IDC_RESCALE, o.m_rescale);
        // The limit restricts what the user types, not the text set by the program on the next
        // line.
        SendDlgItemMessageA(dialog, IDC_STRIP_TEXT, EM_LIMITTEXT, kStripTextEditLimit, 0);
        SetDlgItemTextA(dialog, IDC_STRIP_TEXT, o.GetStripText() ? o.GetStripText() : "");
        Enable(dialog, IDC_STRIP_TEXT, o.m_shaderNamesPSet);
        return TRUE;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (!g_exportOptions || CommonClick(dialog, id, *g_exportOptions)) return TRUE;
        CXsiExportOptions& o = *g_exportOptions;
        if (id == IDC_SHADER_NAMES_PSET) {
            // The strip text can be edited only while shader names are wanted, and the field
            // follows the box before OK is pressed.
            Enable(dialog, IDC_STRIP_TEXT, Checked(dialog, id));
        } else if (id == IDOK) {
            StoreCommon(dialog, o);
            o.m_localTextureNames = Checked(dialog, IDC_LOCAL_TEXTURE_NAMES);
            o.m_shaderNamesPSet = Checked(dialog, IDC_SHADER_NAMES_PSET);
            o.m_flatten = Checked(dialog, IDC_FLATTEN);
            o.m_rescale = Checked(dialog, IDC_RESCALE);
            // With the box off the field is not read, so the strip text already stored survives
            // for a later run.
            if (o.m_shaderNamesPSet) {
                // One byte more than the edit's limit leaves room for the terminating null, so a
                // text of full length is read whole.
                char text[kStripTextEditLimit + 1] = {};
                GetDlgItemTextA(dialog, IDC_STRIP_TEXT, text, (int)sizeof text);
                o.SetStripText(text);
            }
            EndDialog(dialog, 1);
        } else if (id == IDCANCEL) {
            EndDialog(dialog, 0);
        }
        return TRUE;
    }
    case WM_CLOSE: EndDialog(dialog, 0); return TRUE;
    default: return FALSE;
    }
}

CalderaShell& CalderaPluginShell() {
    // Built at the first call and shared by all callers, so the reference stays good until the
    // module's statics are destroyed.
    static WindowsShell shell;
    return shell;
}

HINSTANCE CalderaModule() {
    return hInstance;
}
