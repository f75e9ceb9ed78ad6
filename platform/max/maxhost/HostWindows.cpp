/*
 * Runs the host's windows: a modeless progress dialog that plug-ins drive while they work, and a
 * main dialog that loads a scene, runs an exporter or importer class on it and dumps it as text.
 * Both dialogs keep a pointer to their owner in GWLP_USERDATA, set when WM_INITDIALOG arrives, and
 * their procedures work through it. Progress calls pump waiting messages themselves, at limited
 * intervals, so painting and Cancel clicks get through while a plug-in holds the thread. The main
 * dialog's commands share one HostSession, whose scene is read or changed in place, and closing
 * the dialog ends the message loop.
 */
#include "HostWindows.h"

#include <commctrl.h>
#include <commdlg.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "SaveFile.h"
#include "StringFormat.h"
#include "resource.h"
#include "SceneFile.h"

// ---- progress window ------------------------------------------------------------

namespace {
// Shortest time between two repaints of the progress window, and between
// two looks for messages (a click on Cancel is seen within it).
constexpr DWORD kProgressInterval = 50;
}  // namespace

// The dialog holds a raw pointer to this object, so it must be destroyed before the object goes.
WinHostUi::~WinHostUi() {
    ProgressEnd();
}

// WM_INITDIALOG arrives while CreateDialogParamA is still running, so m_progress is not yet set
// here. The bar's range is 0 to 100, which lets ProgressUpdate pass its percentage on as the
// position. A Cancel click only sets a flag; the running work has to ask for it through
// CancelRequested.
INT_PTR CALLBACK WinHostUi::ProgressProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtrA(dlg, GWLP_USERDATA, (LONG_PTR)lp);
        SendDlgItemMessageA(dlg, IDC_PROGRESS_BAR, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
        return TRUE;
    }
    if (msg == WM_COMMAND && LOWORD(wp) == IDC_PROGRESS_CANCEL) {
        auto* self = reinterpret_cast<WinHostUi*>(GetWindowLongPtrA(dlg, GWLP_USERDATA));
        if (self) self->m_cancel = true;
        return TRUE;
    }
    return FALSE;
}

void WinHostUi::Pump() {
    MSG m;
    // The null window handle takes messages for all windows of this thread, not just the progress
    // dialog. m_progress is tested again for each message, since dispatching one can run code that
    // changes it.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m_progress && IsDialogMessageA(m_progress, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

void WinHostUi::ProgressStart(const char* title, bool showBar) {
    // A second start replaces the window of the first, so at most one is open, and a Cancel click
    // left from the earlier run is forgotten.
    ProgressEnd();
    m_cancel = false;
    m_progress = CreateDialogParamA(m_inst, MAKEINTRESOURCEA(IDD_PROGRESS), m_main, ProgressProc, (LPARAM)this);
    if (!m_progress) return;
    SetWindowTextA(m_progress, title);
    ShowWindow(GetDlgItem(m_progress, IDC_PROGRESS_BAR), showBar ? SW_SHOW : SW_HIDE);
    ShowWindow(m_progress, SW_SHOW);
    // No real percentage equals -1, so the first update counts as a change even at 0.
    m_shownPct = -1;
    Pump();
    m_lastPaint = m_lastPump = GetTickCount();
}

void WinHostUi::PumpNow(DWORD now) {
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x00000030
    // gives 0x40, or 64 ms, which is past the 50 ms limit.
    if (now - m_lastPump < kProgressInterval) return;
    Pump();
    m_lastPump = now;
}

void WinHostUi::ProgressUpdate(int pct, bool showPct, const char* title) {
    if (!m_progress) return;
    if (title) SetWindowTextA(m_progress, title);
    DWORD now = GetTickCount();
    bool changed = pct != m_shownPct || showPct != m_shownShowPct;
    // A change that comes too soon is not recorded as shown, so a later call with the same value
    // still paints it. With updates 10 ms apart, about one in five repaints.
    if (changed && now - m_lastPaint >= kProgressInterval) {
        SendDlgItemMessageA(m_progress, IDC_PROGRESS_BAR, PBM_SETPOS, (WPARAM)pct, 0);
        SetDlgItemTextA(m_progress, IDC_PROGRESS_TEXT, showPct ? base::Format("%d%%", pct).c_str() : "");
        m_shownPct = pct;
        m_shownShowPct = showPct;
        m_lastPaint = now;
    }
    // Messages are pumped even when nothing was repainted, so Cancel keeps responding while the
    // percentage stands still.
    PumpNow(now);
}

void WinHostUi::ProgressEnd() {
    if (m_progress) {
        DestroyWindow(m_progress);
        m_progress = nullptr;
    }
}

// Reading the flag clears it, so one click is reported to one caller only. The pump comes first to
// pick up a click still waiting in the queue.
bool WinHostUi::CancelRequested() {
    PumpNow(GetTickCount());
    bool c = m_cancel;
    m_cancel = false;
    return c;
}

// ---- running plug-in classes ---------------------------------------------------------

int RunExport(HostSession& s, const PluginClass& c, const std::string& file, bool quiet, uint32_t options) {
    // The cast relies on the caller having checked the superclass ID, as Run does. A class that
    // creates no object gives 0. The interface is declared after the plug-in object and so is
    // destroyed before it.
    std::unique_ptr<SceneExport> e(static_cast<SceneExport*>(c.desc->Create(FALSE)));
    if (!e) return 0;
    HostExpInterface ei(s.scene);
    return e->DoExport(file.c_str(), &ei, s.ip, quiet ? TRUE : FALSE, options);
}

int RunImport(HostSession& s, const PluginClass& c, const std::string& file, bool quiet) {
    std::unique_ptr<SceneImport> i(static_cast<SceneImport*>(c.desc->Create(FALSE)));
    if (!i) return 0;
    HostImpInterface ii(s.scene);
    return i->DoImport(file.c_str(), &ii, s.ip, quiet ? TRUE : FALSE);
}

// ---- main window ------------------------------------------------------------------

namespace {

std::string DlgText(HWND dlg, int id) {
    // Text beyond 1023 characters is cut off.
    char buf[1024];
    GetDlgItemTextA(dlg, id, buf, (int)sizeof buf);
    return buf;
}

// Returns false and leaves path as it was when the user cancels. The filter is a list of
// null-separated pairs that needs a double null at its end: the written \0 plus the literal's own
// terminator.
bool PickFile(HWND owner, bool save, const char* filter, std::string& path) {
    char buf[MAX_PATH] = {};
    // A path of MAX_PATH characters or more does not fit with its terminator, so the dialog then
    // opens with an empty name.
    if (path.size() < sizeof buf) std::snprintf(buf, sizeof buf, "%s", path.c_str());
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter;
    ofn.lpstrFile = buf;
    ofn.nMaxFile = sizeof buf;
    ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    BOOL ok = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    if (ok) path = buf;
    return ok != 0;
}

void ShowSceneInfo(HWND dlg, HostSession& s) {
    // The range is stored in ticks and shown in frames: at 160 ticks per frame, an end of 16000
    // reads as frame 100.
    std::string info = base::Format("%d nodes, frames %d to %d, %d frames per second", (int)s.scene.Nodes().size(),
                                    s.scene.AnimRange().Start() / s.scene.TicksPerFrame(),
                                    s.scene.AnimRange().End() / s.scene.TicksPerFrame(), s.scene.FrameRate());
    SetDlgItemTextA(dlg, IDC_SCENE_INFO, info.c_str());
}

bool LoadScene(HWND dlg, HostSession& s, const std::string& path) {
    s.scene.Reset();
    std::string err;
    if (!LoadSceneFile(path, s.scene, err)) {
        MessageBoxA(dlg, err.c_str(), "maxhost", MB_OK | MB_ICONERROR);
        // A failed load can leave part of a scene behind, so it is thrown away.
        s.scene.Reset();
        return false;
    }
    s.scenePath = path;
    ShowSceneInfo(dlg, s);
    return true;
}

const PluginClass* SelectedClass(HWND dlg, HostSession& s) {
    int sel = (int)SendDlgItemMessageA(dlg, IDC_CLASSES, LB_GETCURSEL, 0, 0);
    if (sel < 0) return nullptr;
    // The row number is not used as the class index, because a list box may sort its rows; the
    // index travels as item data instead. The result points into the session's class list.
    int index = (int)SendDlgItemMessageA(dlg, IDC_CLASSES, LB_GETITEMDATA, (WPARAM)sel, 0);
    if (index < 0 || (size_t)index >= s.plugins.Classes().size()) return nullptr;
    return &s.plugins.Classes()[(size_t)index];
}

void Run(HWND dlg, HostSession& s, bool exporting) {
    const PluginClass* c = SelectedClass(dlg, s);
    SClass_ID want = exporting ? SCENE_EXPORT_CLASS_ID : SCENE_IMPORT_CLASS_ID;
    if (!c || c->desc->SuperClassID() != want) {
        MessageBoxA(dlg, exporting ? "Pick an exporter class first." : "Pick an importer class first.", "maxhost",
                    MB_OK | MB_ICONINFORMATION);
        return;
    }
    std::string file = DlgText(dlg, IDC_FILE);
    // An empty field asks for a file, and cancelling that runs nothing. The chosen name is then
    // written back for the next run.
    if (file.empty() && !PickFile(dlg, exporting, "All files\0*.*\0", file)) return;
    SetDlgItemTextA(dlg, IDC_FILE, file.c_str());
    bool quiet = IsDlgButtonChecked(dlg, IDC_QUIET) == BST_CHECKED;
    uint32_t options = IsDlgButtonChecked(dlg, IDC_SELECTED) == BST_CHECKED ? SCENE_EXPORT_SELECTED : 0;
    int r = exporting ? RunExport(s, *c, file, quiet, options) : RunImport(s, *c, file, quiet);
    SetDlgItemTextA(dlg, IDC_STATUS, base::Format("%s returned %d", exporting ? "DoExport" : "DoImport", r).c_str());
    // An import can change the node count, range or frame rate, so the summary is refreshed.
    ShowSceneInfo(dlg, s);
}

INT_PTR CALLBACK MainProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    // Null until WM_INITDIALOG has stored the session pointer, which is why that case takes it
    // from lp.
    auto* s = reinterpret_cast<HostSession*>(GetWindowLongPtrA(dlg, GWLP_USERDATA));
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtrA(dlg, GWLP_USERDATA, (LONG_PTR)lp);
        s = reinterpret_cast<HostSession*>(lp);
        const auto& classes = s->plugins.Classes();
        for (size_t i = 0; i < classes.size(); ++i) {
            const auto& c = classes[i];
            const char* kind = c.desc->SuperClassID() == SCENE_EXPORT_CLASS_ID ? "Export" : "Import";
            std::string line =
                std::string(kind) + ": " + (c.desc->ClassName() ? c.desc->ClassName() : "") + " -" + ClassSummary(c);
            int at = (int)SendDlgItemMessageA(dlg, IDC_CLASSES, LB_ADDSTRING, 0, (LPARAM)line.c_str());
            SendDlgItemMessageA(dlg, IDC_CLASSES, LB_SETITEMDATA, (WPARAM)at, (LPARAM)i);
        }
        SetDlgItemTextA(dlg, IDC_SCENE, s->scenePath.c_str());
        ShowSceneInfo(dlg, *s);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDC_SCENE_BROWSE: {
            std::string path = DlgText(dlg, IDC_SCENE);
            // The field changes only after both the pick and the load succeed.
            if (PickFile(dlg, false, "Scene descriptions (*.scene)\0*.scene\0All files\0*.*\0", path) &&
                LoadScene(dlg, *s, path))
                SetDlgItemTextA(dlg, IDC_SCENE, path.c_str());
            return TRUE;
        }
        case IDC_FILE_BROWSE: {
            std::string path = DlgText(dlg, IDC_FILE);
            if (PickFile(dlg, true, "All files\0*.*\0", path)) SetDlgItemTextA(dlg, IDC_FILE, path.c_str());
            return TRUE;
        }
        case IDC_EXPORT: Run(dlg, *s, true); return TRUE;
        case IDC_IMPORT: Run(dlg, *s, false); return TRUE;
        case IDC_DUMP: {
            std::string path;
            if (!PickFile(dlg, true, "Text files (*.txt)\0*.txt\0All files\0*.*\0", path)) return TRUE;
            std::string why;
            if (!base::SaveBytes(path, DumpScene(s->scene), &why))
                MessageBoxA(dlg, ("Cannot write " + path + ": " + why).c_str(), "maxhost", MB_OK | MB_ICONERROR);
            return TRUE;
        }
        // Esc also arrives here, through IsDialogMessageA. The dialog is modeless, so it is closed
        // with DestroyWindow, not EndDialog.
        case IDCANCEL: DestroyWindow(dlg); return TRUE;
        default: break;
        }
        break;
    // Posts the WM_QUIT that makes GetMessageA return 0 and ends RunMainWindow.
    case WM_DESTROY: PostQuitMessage(0); return TRUE;
    default: break;
    }
    return FALSE;
}

}  // namespace

// The window keeps the address of the session, which must outlive it. Returns null if the dialog
// cannot be created.
HWND CreateMainWindow(HostSession& s, bool show) {
    HWND w = CreateDialogParamA(s.inst, MAKEINTRESOURCEA(IDD_MAIN), nullptr, MainProc, (LPARAM)&s);
    if (w && show) ShowWindow(w, SW_SHOW);
    return w;
}

int RunMainWindow(HostSession&, HWND main) {
    MSG m;
    // Comparing with 0 stops the loop on WM_QUIT and also on the error result -1, which a plain
    // truth test would take for a message.
    while (GetMessageA(&m, nullptr, 0, 0) > 0) {
        if (IsDialogMessageA(main, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    return 0;
}
