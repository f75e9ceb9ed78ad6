/*
 * Holds the application object's behaviour: start-up, the message loop, saved settings, the
 * recent-file list, opening documents through templates, the command line, the shell's DDE
 * requests and printer settings. The constructor records the object in a file-level pointer, and
 * the free functions and both start-up functions reach it through that, so it must be constructed
 * before either start-up function runs. Start-up stores the module handle first, since names and
 * file paths are derived from it, and then calls InitInstance; for a program the message loop and
 * ExitInstance follow. A registry key name decides whether settings go to the registry or to an
 * .ini file, so it has to be set before settings are read.
 */
#include "afxdlgs.h"
#include "afximpl.h"

#include <dde.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Set by the CWinApp constructor and cleared by the destructor. The object itself is not owned
// here.
CWinApp* g_app = nullptr;
// Stays null until AfxSetResourceHandle supplies a module or AfxGetResourceHandle first needs one.
HINSTANCE g_resourceHandle = nullptr;

// The module whose code this is: the program, or the DLL it is linked into.
HINSTANCE ThisModule() {
    // The lookup uses this function's own address, so it finds the module this code was linked
    // into. The reference count is left unchanged, so there is no matching FreeLibrary.
    HMODULE module = nullptr;
    ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<const char*>(&ThisModule), &module);
    return module;
}

// Reduces the module's path to its bare name: C:\Tools\Paint.exe gives Paint. A null module stands
// for the program that started the process.
std::string ModuleBaseName(HINSTANCE module) {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(module, path, MAX_PATH);
    std::string name(path);
    size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name = name.substr(0, dot);
    return name;
}

// Keeps the directory and the extension, which the .ini path and the registered shell commands are
// built from.
std::string ModulePath(HINSTANCE module) {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(module, path, MAX_PATH);
    return path;
}

// Names the application from its title string or its module, once.
void NameApp(CWinApp* app, std::string& appName, std::string& exeName) {
    // An empty string marks a name not yet settled, so repeated calls do nothing more. Callers
    // pass the object's own string members, because the raw pointers set here point into them;
    // changing those strings later would leave the pointers stale.
    if (exeName.empty()) {
        exeName = ModuleBaseName(app->m_hInstance);
        app->m_pszExeName = exeName.c_str();
    }
    if (appName.empty()) {
        CString title;
        // The executable name stands in when the title string is missing, so it has to be worked
        // out first.
        appName = title.LoadString(AFX_IDS_APP_TITLE) ? title.Str() : exeName;
        app->m_pszAppName = appName.c_str();
        // A profile name set earlier is kept, because changing it would move the place where
        // settings are stored.
        if (!app->m_pszProfileName) app->m_pszProfileName = app->m_pszAppName;
    }
}

}  // namespace

// Returns the fallback text when the resource string cannot be loaded, so callers need no check of
// their own.
CString AfxLoadString(UINT id, const char* fallback) {
    CString text;
    if (!text.LoadString(id)) text = fallback;
    return text;
}

// Replaces the first %1 and leaves later ones as they are: "Open %1?" with a.txt becomes "Open
// a.txt?". A null argument is inserted as empty text.
void AfxFormatString1(CString& text, UINT id, const char* arg1) {
    text.LoadString(id);
    std::string s = text.Str();
    size_t at = s.find("%1");
    if (at != std::string::npos) s.replace(at, 2, arg1 ? arg1 : "");
    text = s;
}

// ---- CWinApp ---------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_APP_EXIT, OnAppExit){WM_COMMAND, 0, ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST,
                                       AFX_THUNK_BOOL(self->OnOpenRecentFile(static_cast<UINT>(wParam)) != FALSE)},
        ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char* appName) {
    // Registering here, before start-up, lets AfxWinMain and AfxInitDllApp find the object.
    g_app = this;
    if (appName) {
        // The name is copied first so that the public pointers refer to the member and not to the
        // caller's buffer.
        m_appName = appName;
        m_pszAppName = m_appName.c_str();
        m_pszProfileName = m_pszAppName;
    }
}

CWinApp::~CWinApp() {
    // Templates passed to AddDocTemplate belong to the application and are deleted here, so
    // callers must not delete them.
    for (CDocTemplate* t : m_templates) delete t;
    if (m_hDevMode) ::GlobalFree(m_hDevMode);
    if (m_hDevNames) ::GlobalFree(m_hDevNames);
    // A newer application object may have taken the slot, and its registration must survive.
    if (g_app == this) g_app = nullptr;
}

int CWinApp::ExitInstance() {
    // A maximum of zero means the recent list is not in use, so nothing is written.
    if (m_nMaxMRU) SaveRecentFiles();
    return 0;
}

// Offers the message to the window it is for and then to each parent in turn, up to the main
// window. TRUE means it was consumed, and the loops then neither translate nor dispatch it.
BOOL CWinApp::PreTranslateMessage(MSG* msg) {
    HWND top = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
    for (HWND wnd = msg->hwnd; wnd; wnd = ::GetParent(wnd)) {
        // Handles without a permanent CWnd object are passed over, and the walk goes on with their
        // parent.
        CWnd* obj = CWnd::FromHandlePermanent(wnd);
        if (obj && obj->PreTranslateMessage(msg)) return TRUE;
        if (wnd == top) return FALSE;
    }
    // A message of a window outside the main window (a modeless dialog).
    CWnd* main = top ? CWnd::FromHandlePermanent(top) : nullptr;
    return main && msg->hwnd && ::GetAncestor(msg->hwnd, GA_ROOT) == top && main->PreTranslateMessage(msg);
}

// Handles a single message, for a loop nested inside Run. FALSE tells that loop to end.
BOOL CWinApp::PumpMessage() {
    MSG msg;
    // This call has taken WM_QUIT off the queue, so it is posted again; otherwise the outer loop
    // would never see it and the program would keep running.
    if (!::GetMessageA(&msg, nullptr, 0, 0)) {
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        return FALSE;
    }
    if (!PreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return TRUE;
}

// Refreshes command states in the main window and its descendants on the first idle call. FALSE
// means no further idle work is wanted.
BOOL CWinApp::OnIdle(LONG count) {
    if (count > 0) return FALSE;
    if (m_pMainWnd && m_pMainWnd->m_hWnd) {
        m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        m_pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
    }
    return FALSE;
}

int CWinApp::Run() {
    MSG msg;
    // Starts true so that command states are brought up to date before the first wait for a
    // message.
    bool idle = true;
    for (;;) {
        // Idle work runs once each time the queue becomes empty. PM_NOREMOVE leaves a waiting
        // message in place for GetMessage below.
        while (idle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            OnIdle(0);
            idle = false;
        }
        if (!::GetMessageA(&msg, nullptr, 0, 0)) break;
        if (!PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        // Painting and timers alone do not change command states.
        constexpr UINT kSystemTimer = 0x0118;  // the caret's blink
        // If timers counted, every tick would refresh the command states of the whole window tree,
        // and a repaint caused by that refresh could start another.
        if (msg.message != WM_PAINT && msg.message != WM_TIMER && msg.message != kSystemTimer) idle = true;
    }
    return ExitInstance();
}

HICON CWinApp::LoadIcon(UINT id) const {
    return ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id));
}

HCURSOR CWinApp::LoadCursor(UINT id) const {
    return ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id));
}

void CWinApp::OnAppExit() {
    // Sending WM_CLOSE takes the same route as closing the window by hand, so the main window's
    // own close handling applies.
    if (m_pMainWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

// ---- profile ---------------------------------------------------------------

void CWinApp::SetRegistryKey(const char* key) {
    // A non-empty key moves the profile functions from the .ini file to the registry; null or
    // empty text selects the .ini file. Call this before LoadStdProfileSettings, or the recent
    // files are read from the wrong place.
    m_registryKey = key ? key : "";
    m_pszRegistryKey = m_registryKey.c_str();
    NameApp(this, m_appName, m_exeName);
}

void CWinApp::SetRegistryKey(UINT stringId) {
    SetRegistryKey(AfxLoadString(stringId));
}

// Opens the application's key for the current user; key MyKey and profile Paint give
// Software\MyKey\Paint. The caller must close the result, which SectionKey does. Null means there
// is no registry key name or the key could not be opened.
HKEY CWinApp::GetAppRegistryKey(BOOL create) {
    if (m_registryKey.empty()) return nullptr;
    NameApp(this, m_appName, m_exeName);
    std::string path = "Software\\" + m_registryKey + "\\" + (m_pszProfileName ? m_pszProfileName : m_appName.c_str());
    HKEY key = nullptr;
    // Reading opens an existing key without creating it, so looking up a setting leaves no empty
    // keys behind.
    LONG r = create ? ::RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                                        &key, nullptr)
                    : ::RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key);
    return r == ERROR_SUCCESS ? key : nullptr;
}

namespace {

// Takes over the application key and closes it whether or not the section opens, so
// GetAppRegistryKey can be nested straight into the call. The caller closes the returned section
// key.
HKEY SectionKey(HKEY app, const char* section, BOOL create) {
    if (!app) return nullptr;
    HKEY key = nullptr;
    LONG r = create ? ::RegCreateKeyExA(app, section, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr)
                    : ::RegOpenKeyExA(app, section, 0, KEY_READ, &key);
    ::RegCloseKey(app);
    return r == ERROR_SUCCESS ? key : nullptr;
}

// The profile file of an application without a registry key: <exe>.ini.
std::string IniPath(CWinApp* app) {
    // C:\Tools\Paint.exe becomes C:\Tools\Paint.ini. The full path matters because Windows looks
    // for a bare profile file name in its own directory.
    std::string path = ModulePath(app->m_hInstance);
    size_t dot = path.find_last_of('.');
    if (dot != std::string::npos) path = path.substr(0, dot);
    return path + ".ini";
}

}  // namespace

UINT CWinApp::GetProfileInt(const char* section, const char* entry, int defaultValue) {
    if (m_registryKey.empty()) return ::GetPrivateProfileIntA(section, entry, defaultValue, IniPath(this).c_str());
    HKEY key = SectionKey(GetAppRegistryKey(FALSE), section, FALSE);
    if (!key) return static_cast<UINT>(defaultValue);
    DWORD value = 0, type = 0, size = sizeof value;
    LONG r = ::RegQueryValueExA(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    ::RegCloseKey(key);
    // A value of another registry type, or one too large for a DWORD, gives the default. Negative
    // settings come back as unsigned: a stored -1 reads as 4294967295 and turns into -1 again when
    // cast to int.
    return r == ERROR_SUCCESS && type == REG_DWORD ? value : static_cast<UINT>(defaultValue);
}

BOOL CWinApp::WriteProfileInt(const char* section, const char* entry, int value) {
    if (m_registryKey.empty()) {
        // The longest value, -2147483648, takes 11 characters and a terminator, so 16 bytes are
        // enough.
        char text[16];
        std::snprintf(text, sizeof text, "%d", value);
        return ::WritePrivateProfileStringA(section, entry, text, IniPath(this).c_str());
    }
    HKEY key = SectionKey(GetAppRegistryKey(TRUE), section, TRUE);
    if (!key) return FALSE;
    DWORD v = static_cast<DWORD>(value);
    LONG r = ::RegSetValueExA(key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
    ::RegCloseKey(key);
    return r == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(const char* section, const char* entry, const char* defaultValue) {
    if (m_registryKey.empty()) {
        // Values from the .ini file are cut to what fits here, 4095 characters and the terminator.
        char text[4096] = {};
        ::GetPrivateProfileStringA(section, entry, defaultValue ? defaultValue : "", text, sizeof text,
                                   IniPath(this).c_str());
        return CString(text);
    }
    HKEY key = SectionKey(GetAppRegistryKey(FALSE), section, FALSE);
    if (!key) return CString(defaultValue);
    DWORD type = 0, size = 0;
    CString result(defaultValue);
    // The first query fetches just the type and the size in bytes; the second reads the data into
    // a buffer of that size. If either fails, the default already in the result is returned.
    if (::RegQueryValueExA(key, entry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
        std::string text(size, '\0');
        if (::RegQueryValueExA(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) ==
            ERROR_SUCCESS) {
            // The registry size normally counts the terminator, so "abc" arrives as 4 bytes and is
            // cut back to 3. Text stored without a terminator keeps its full size.
            text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
            result = text;
        }
    }
    ::RegCloseKey(key);
    return result;
}

// A null value removes the entry, in the registry as in the .ini file. Removing an entry that does
// not exist in the registry returns FALSE.
BOOL CWinApp::WriteProfileString(const char* section, const char* entry, const char* value) {
    if (m_registryKey.empty()) return ::WritePrivateProfileStringA(section, entry, value, IniPath(this).c_str());
    HKEY key = SectionKey(GetAppRegistryKey(TRUE), section, TRUE);
    if (!key) return FALSE;
    LONG r;
    if (!entry)
        r = ::RegDeleteTreeA(key, nullptr);
    else if (!value)
        r = ::RegDeleteValueA(key, entry);
    else
        r = ::RegSetValueExA(key, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                             static_cast<DWORD>(std::strlen(value) + 1));
    ::RegCloseKey(key);
    return r == ERROR_SUCCESS;
}

namespace {
const char kRecentFileSection[] = "Recent File List";
}

// Reads the saved list and sets its limit; a request for 20 keeps 16. A limit of zero switches the
// recent list off here, in AddToRecentFileList and at exit.
void CWinApp::LoadStdProfileSettings(UINT maxMRU) {
    NameApp(this, m_appName, m_exeName);
    m_nMaxMRU = maxMRU > 16 ? 16 : maxMRU;
    m_recentFiles.clear();
    for (UINT i = 1; i <= m_nMaxMRU; ++i) {
        char entry[16];
        std::snprintf(entry, sizeof entry, "File%u", i);
        CString path = GetProfileString(kRecentFileSection, entry, "");
        // Empty slots are closed up: if File1 and File3 are stored, they become the first and
        // second items.
        if (!path.IsEmpty()) m_recentFiles.push_back(path);
    }
}

// Visits every slot up to the limit, not just the filled ones. With a limit of 4 and two files,
// File1 and File2 are written and File3 and File4 removed, so that old entries do not return at
// the next start.
void CWinApp::SaveRecentFiles() {
    for (UINT i = 1; i <= m_nMaxMRU; ++i) {
        char entry[16];
        std::snprintf(entry, sizeof entry, "File%u", i);
        if (i <= m_recentFiles.size())
            WriteProfileString(kRecentFileSection, entry, m_recentFiles[i - 1]);
        else
            WriteProfileString(kRecentFileSection, entry, nullptr);
    }
}

void CWinApp::AddToRecentFileList(const char* path) {
    if (!m_nMaxMRU || !path || !*path) return;
    char full[MAX_PATH] = {};
    // The full path makes relative and absolute spellings of one file compare equal, and keeps the
    // entry valid after the current directory changes.
    if (!::GetFullPathNameA(path, MAX_PATH, full, nullptr)) lstrcpynA(full, path, MAX_PATH);
    for (auto it = m_recentFiles.begin(); it != m_recentFiles.end(); ++it) {
        if (it->CompareNoCase(full) == 0) {
            // The erase invalidates the iterator, so the loop must end here. One match is enough,
            // since each insertion first removes an earlier copy.
            m_recentFiles.erase(it);
            break;
        }
    }
    // The newest file goes to the front: adding c to a, b, c gives c, a, b.
    m_recentFiles.insert(m_recentFiles.begin(), CString(full));
    if (m_recentFiles.size() > m_nMaxMRU) m_recentFiles.resize(m_nMaxMRU);
}

BOOL CWinApp::OnOpenRecentFile(UINT id) {
    // The subtraction is unsigned, so an id below the range would wrap to a huge index and fail
    // the same check as one past the end.
    size_t index = id - ID_FILE_MRU_FIRST;
    if (index >= m_recentFiles.size()) return FALSE;
    // Works on a copy, because the list may change while the document opens and a reference into
    // it could go stale.
    CString path = m_recentFiles[index];
    if (!OpenDocumentFile(path)) {
        // A file that cannot be opened leaves the list.
        for (auto it = m_recentFiles.begin(); it != m_recentFiles.end(); ++it) {
            // Looks the path up again and does not reuse the index, which may no longer point at
            // this file.
            if (it->CompareNoCase(path) == 0) {
                m_recentFiles.erase(it);
                break;
            }
        }
    }
    return TRUE;
}

// Rebuilds the recent-file items in place each time the menu is updated, so the menu follows the
// list without separate bookkeeping.
void CWinApp::OnUpdateRecentFileMenu(CCmdUI* ui) {
    if (!m_nMaxMRU) {
        ui->Enable(FALSE);
        return;
    }
    // Without a menu there is nothing to rebuild, so the command is just enabled or disabled by
    // whether the list has entries.
    if (!ui->m_hMenu) {
        ui->Enable(!m_recentFiles.empty());
        return;
    }
    HMENU menu = ui->m_hMenu;
    // Items from the previous update are removed first, or each opening of the menu would add them
    // again. Ids that are not in the menu do no harm.
    for (UINT id = ID_FILE_MRU_FIRST; id <= ID_FILE_MRU_LAST; ++id) ::DeleteMenu(menu, id, MF_BYCOMMAND);
    // The grayed item keeps the id ID_FILE_MRU_FILE1, so the next update still finds the place
    // where the list belongs.
    if (m_recentFiles.empty()) {
        ::InsertMenuA(menu, ui->m_nIndex, MF_BYPOSITION | MF_STRING | MF_GRAYED, ID_FILE_MRU_FILE1, "Recent File");
        return;
    }
    for (size_t i = 0; i < m_recentFiles.size(); ++i) {
        char text[MAX_PATH + 8];
        // Numbers start at 1 and the ampersand underlines the first digit, so the first item reads
        // "1" and the path, with 1 as its access key.
        std::snprintf(text, sizeof text, "&%zu %s", i + 1, m_recentFiles[i].Str().c_str());
        ::InsertMenuA(menu, ui->m_nIndex + static_cast<UINT>(i), MF_BYPOSITION | MF_STRING, ID_FILE_MRU_FIRST + i,
                      text);
    }
    // Leaves the index on the last inserted item: three files placed from position 5 occupy 5, 6
    // and 7, and the index becomes 7.
    ui->m_nIndex += static_cast<UINT>(m_recentFiles.size()) - 1;
    ui->m_bEnableChanged = TRUE;
}

// ---- documents -------------------------------------------------------------

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) {
    NameApp(this, m_appName, m_exeName);
    docTemplate->LoadTemplate();
    // Order matters: OnFileNew uses the first template, and OpenDocumentFile prefers the earlier
    // one when two match equally well.
    m_templates.push_back(docTemplate);
}

void CWinApp::OnFileNew() {
    if (m_templates.empty()) return;
    // A null path asks the template for a new, empty document.
    m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
    CString name;
    if (!DoPromptFileName(name, 0, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr)) return;
    OpenDocumentFile(name);
}

// Asks each template how well it matches the path and opens the file with the best one. Null means
// the path was empty, no template claimed the file, or the template could not open it.
CDocument* CWinApp::OpenDocumentFile(const char* path) {
    if (!path || !*path) return nullptr;
    char full[MAX_PATH] = {};
    if (!::GetFullPathNameA(path, MAX_PATH, full, nullptr)) lstrcpynA(full, path, MAX_PATH);
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    CDocument* open = nullptr;
    for (CDocTemplate* t : m_templates) {
        CDocument* match = nullptr;
        CDocTemplate::Confidence c = t->MatchDocType(full, match);
        // The strict comparison keeps the first of several equal matches. A template that answers
        // noAttempt is never chosen.
        if (c > bestMatch) {
            bestMatch = c;
            best = t;
            open = match;
        }
        if (c == CDocTemplate::yesAlreadyOpen) break;
    }
    // A file that is already open is not loaded twice: the frame of its first view is brought
    // forward and the existing document returned.
    if (bestMatch == CDocTemplate::yesAlreadyOpen && open) {
        if (!open->Views().empty()) {
            CFrameWnd* frame = open->Views().front()->GetParentFrame();
            if (frame) frame->ActivateFrame();
        }
        return open;
    }
    return best ? best->OpenDocumentFile(full) : nullptr;
}

// On entry fileName holds the name to propose, and after OK the chosen path; on cancel it is left
// unchanged. A given template limits the filters to its own, while null offers those of all
// templates.
BOOL CWinApp::DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFileDialog,
                               CDocTemplate* docTemplate) {
    std::string filter;
    CString defExt;
    // A template without a filter name or extension adds nothing to the dialog, but can still open
    // files by path.
    auto addTemplate = [&](CDocTemplate* t) {
        CString name, ext;
        if (!t->GetDocString(name, CDocTemplate::filterName) || name.IsEmpty()) return;
        if (!t->GetDocString(ext, CDocTemplate::filterExt) || ext.IsEmpty()) return;
        // The first usable template supplies the default extension, without its dot: .txt becomes
        // txt.
        if (defExt.IsEmpty()) defExt = ext.Mid(ext[0] == '.' ? 1 : 0);
        // Each filter is a label and a pattern: the name "Text" with .txt adds "Text|*.txt|". The
        // double bar added after the loop ends the list.
        filter += name.Str() + "|*" + ext.Str() + "|";
    };
    if (docTemplate)
        addTemplate(docTemplate);
    else
        for (CDocTemplate* t : m_templates) addTemplate(t);
    filter += "All Files (*.*)|*.*||";
    CFileDialog dlg(openFileDialog, defExt.IsEmpty() ? nullptr : defExt.Str().c_str(), fileName, flags, filter.c_str(),
                    m_pMainWnd);
    CString title = AfxLoadString(titleId, openFileDialog ? "Open" : "Save As");
    // This stores a pointer into the title string, so the string has to live until DoModal
    // returns.
    dlg.m_ofn.lpstrTitle = title;
    if (dlg.DoModal() != IDOK) return FALSE;
    fileName = dlg.GetPathName();
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL endSession) {
    for (CDocTemplate* t : m_templates) t->CloseAllDocuments(endSession);
}

// Stops at the first template that refuses, so later ones are not asked. FALSE tells the caller to
// give up closing.
BOOL CWinApp::SaveAllModified() {
    for (CDocTemplate* t : m_templates)
        if (!t->SaveAllModified()) return FALSE;
    return TRUE;
}

int CWinApp::GetOpenDocumentCount() const {
    int n = 0;
    for (CDocTemplate* t : m_templates) n += static_cast<int>(t->Documents().size());
    return n;
}

// ---- command line and shell ------------------------------------------------

void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL) {
    // Options arrive without their leading dash or slash and are compared without regard to case.
    // Unknown ones are ignored.
    if (flag) {
        if (lstrcmpiA(param, "pt") == 0) {
            m_nShellCommand = FilePrintTo;
        } else if (lstrcmpiA(param, "p") == 0) {
            m_nShellCommand = FilePrint;
        } else if (lstrcmpiA(param, "dde") == 0) {
            m_nShellCommand = FileDDE;
        } else if (lstrcmpiA(param, "Unregister") == 0 || lstrcmpiA(param, "Unregserver") == 0) {
            m_nShellCommand = AppUnregister;
        } else if (lstrcmpiA(param, "Embedding") == 0) {
            m_bRunEmbedded = TRUE;
            m_bShowSplash = FALSE;
        } else if (lstrcmpiA(param, "Automation") == 0) {
            m_bRunAutomated = TRUE;
            m_bShowSplash = FALSE;
        }
        return;
    }
    if (m_strFileName.IsEmpty()) {
        m_strFileName = param;
        // Replaces just the default command, so "/p a.txt" stays a print request while a lone
        // a.txt becomes an open.
        if (m_nShellCommand == FileNew) m_nShellCommand = FileOpen;
    } else if (m_nShellCommand == FilePrintTo) {
        // After /pt the plain arguments are taken in the order file, printer, driver, port, the
        // order RegisterShellFileTypes writes. The option has to come before them, or the names
        // after the file are dropped.
        if (m_strPrinterName.IsEmpty())
            m_strPrinterName = param;
        else if (m_strDriverName.IsEmpty())
            m_strDriverName = param;
        else if (m_strPortName.IsEmpty())
            m_strPortName = param;
    }
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
    // Begins at 1 because the first argument is the program itself.
    for (int i = 1; i < __argc; ++i) {
        const char* param = __argv[i];
        BOOL flag = FALSE;
        // One leading dash or slash marks an option, so "/p" is passed on as "p" with the flag
        // set. A file path that begins with a slash is therefore taken as an option.
        if (param[0] == '-' || param[0] == '/') {
            flag = TRUE;
            ++param;
        }
        info.ParseParam(param, flag, i == __argc - 1);
    }
}

// The result tells the caller whether to go on running; FALSE also covers requests that are
// finished once handled.
BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
    switch (info.m_nShellCommand) {
    // Goes through command routing, so the handler mapped to ID_FILE_NEW does the work. Success is
    // judged by whether a main window now exists.
    case CCommandLineInfo::FileNew: OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr); return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen: return OpenDocumentFile(info.m_strFileName) != nullptr;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo: {
        // Set before the document is opened, so that a frame created by the opening can start
        // hidden.
        m_nCmdShow = SW_HIDE;
        CDocument* doc = OpenDocumentFile(info.m_strFileName);
        if (!doc) return FALSE;
        if (m_pMainWnd) {
            // SendMessage returns after the print command has been handled, so the close that
            // follows cannot overtake it.
            m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
            m_pMainWnd->SendMessage(WM_CLOSE);
        }
        // Printing ends the program.
        return FALSE;
    }
    case CCommandLineInfo::FileDDE:
        // The shell sends the open as a DDE command; the window stays hidden until then.
        m_nCmdShow = SW_HIDE;
        return TRUE;
    case CCommandLineInfo::AppUnregister: return FALSE;
    case CCommandLineInfo::FileNothing: return TRUE;
    }
    return TRUE;
}

namespace {

// Writes one string value under HKEY_CLASSES_ROOT, creating missing keys on the way. A null name
// sets the key's default value, which is where the shell looks for commands and type names.
bool SetClassesValue(const std::string& key, const std::string& value, const char* name = nullptr) {
    HKEY k = nullptr;
    if (::RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr) !=
        ERROR_SUCCESS)
        return false;
    // The byte count includes the terminator, as REG_SZ data requires.
    LONG r = ::RegSetValueExA(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                              static_cast<DWORD>(value.size() + 1));
    ::RegCloseKey(k);
    return r == ERROR_SUCCESS;
}

// Turned on by EnableShellOpen. It selects the DDE form of the open command at registration and
// lets AfxHandleDdeMessage answer, so EnableShellOpen must come before RegisterShellFileTypes.
bool g_shellOpen = false;
ATOM g_appAtom = 0;
ATOM g_systemTopicAtom = 0;

}  // namespace

void CWinApp::EnableShellOpen() {
    NameApp(this, m_appName, m_exeName);
    g_shellOpen = true;
    // Equal names, whatever their case, share one global atom, so a DDE request can be matched by
    // comparing numbers.
    g_appAtom = ::GlobalAddAtomA(m_exeName.c_str());
    g_systemTopicAtom = ::GlobalAddAtomA("system");
}

void CWinApp::RegisterShellFileTypes(BOOL compatibility) {
    std::string exe = ModulePath(m_hInstance);
    for (CDocTemplate* t : m_templates) {
        CString typeId, typeName, ext;
        // A template without a type id has nothing to register under and is skipped.
        if (!t->GetDocString(typeId, CDocTemplate::regFileTypeId) || typeId.IsEmpty()) continue;
        t->GetDocString(typeName, CDocTemplate::regFileTypeName);
        std::string id = typeId.Str();
        SetClassesValue(id, typeName.Str());
        SetClassesValue(id + "\\DefaultIcon", exe + ",0");
        if (g_shellOpen) {
            // The command line carries no file name here; the shell sends it afterwards in the
            // ddeexec command, with %1 replaced by the path.
            SetClassesValue(id + "\\shell\\open\\command", "\"" + exe + "\" /dde");
            SetClassesValue(id + "\\shell\\open\\ddeexec", "[open(\"%1\")]");
            // This must be the name EnableShellOpen made an atom of, because the handler answers
            // no other application name.
            SetClassesValue(id + "\\shell\\open\\ddeexec\\application", m_exeName);
            SetClassesValue(id + "\\shell\\open\\ddeexec\\topic", "system");
        } else {
            SetClassesValue(id + "\\shell\\open\\command", "\"" + exe + "\" \"%1\"");
        }
        if (compatibility) {
            SetClassesValue(id + "\\shell\\print\\command", "\"" + exe + "\" /p \"%1\"");
            SetClassesValue(id + "\\shell\\printto\\command", "\"" + exe + "\" /pt \"%1\" \"%2\" \"%3\" \"%4\"");
        }
        // Ties the extension to the type id, which makes the commands above apply to files with
        // that extension.
        if (t->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty()) SetClassesValue(ext.Str(), id);
    }
}

// TRUE means the command was recognised, even if the document then failed to open.
BOOL CWinApp::OnDDECommand(const char* command) {
    // [open("path")] and [print("path")]
    std::string cmd = command ? command : "";
    // Returns the text between the quotes after a given verb. For [open("C:\a.txt")] the head is
    // the first 7 characters and the result is C:\a.txt. A different verb, a missing end or an
    // empty path all give empty text, which counts as no match.
    auto argument = [&](const char* verb) -> std::string {
        std::string head = std::string("[") + verb + "(\"";
        if (cmd.size() < head.size() || lstrcmpiA(cmd.substr(0, head.size()).c_str(), head.c_str()) != 0) return {};
        size_t end = cmd.find("\")]", head.size());
        return end == std::string::npos ? std::string() : cmd.substr(head.size(), end - head.size());
    };
    std::string path = argument("open");
    if (!path.empty()) {
        // A program started with /dde keeps its window hidden, and the first open command shows
        // it.
        if (m_pMainWnd && !m_pMainWnd->IsWindowVisible()) {
            m_pMainWnd->ShowWindow(SW_SHOW);
            m_pMainWnd->UpdateWindow();
        }
        OpenDocumentFile(path.c_str());
        return TRUE;
    }
    path = argument("print");
    if (!path.empty()) {
        if (CDocument* doc = OpenDocumentFile(path.c_str())) {
            (void)doc;
            if (m_pMainWnd) m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
        }
        return TRUE;
    }
    return FALSE;
}

// The frame's side of the shell's DDE conversation.
LRESULT AfxHandleDdeMessage(CWnd* frame, UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
    *handled = false;
    // Other frames, and applications that did not enable shell opening, leave the message
    // unhandled so the frame can treat it in the usual way.
    if (!g_shellOpen || !g_app || frame != g_app->m_pMainWnd) return 0;
    HWND client = reinterpret_cast<HWND>(wParam);
    if (message == WM_DDE_INITIATE) {
        ATOM app = LOWORD(lParam), topic = HIWORD(lParam);
        // Both names have to match exactly; a request that leaves either atom zero gets no answer.
        if (app == g_appAtom && topic == g_systemTopicAtom) {
            // The reply needs atom references of its own, because the receiver of the
            // acknowledgement deletes them.
            ATOM a = ::GlobalAddAtomA(g_app->m_pszExeName), t = ::GlobalAddAtomA("system");
            ::SendMessageA(client, WM_DDE_ACK, reinterpret_cast<WPARAM>(frame->m_hWnd), MAKELPARAM(a, t));
            *handled = true;
        }
        return 0;
    }
    if (message == WM_DDE_EXECUTE) {
        UINT_PTR unused = 0, data = 0;
        ::UnpackDDElParam(WM_DDE_EXECUTE, lParam, &unused, &data);
        HGLOBAL commands = reinterpret_cast<HGLOBAL>(data);
        std::string text;
        if (const char* p = static_cast<const char*>(::GlobalLock(commands))) {
            // The text is copied before the acknowledgement goes out, since the client may free
            // the command memory once it has that reply.
            text = p;
            ::GlobalUnlock(commands);
        }
        ::PostMessageA(client, WM_DDE_ACK, reinterpret_cast<WPARAM>(frame->m_hWnd),
                       ::ReuseDDElParam(lParam, WM_DDE_EXECUTE, WM_DDE_ACK, 0x8000, data));
        *handled = true;
        // Runs after the acknowledgement is posted, so a slow open or a message box does not keep
        // the client waiting for it.
        g_app->OnDDECommand(text.c_str());
        return 0;
    }
    // A DDE conversation ends when both sides have posted WM_DDE_TERMINATE, so the message is
    // returned to the client.
    if (message == WM_DDE_TERMINATE) {
        ::PostMessageA(client, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(frame->m_hWnd), 0);
        *handled = true;
    }
    return 0;
}

// ---- printing --------------------------------------------------------------

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLGA* pd) {
    // Asks for the default printer once and keeps the answer. The caller receives the
    // application's own handles, which the destructor frees, so it must not free them.
    if (!m_hDevNames) {
        PRINTDLGA probe{};
        probe.lStructSize = sizeof probe;
        // With this flag PrintDlg fills in the default printer without showing a dialog; it
        // requires both handles to be null, as they are in the cleared structure.
        probe.Flags = PD_RETURNDEFAULT;
        if (!::PrintDlgA(&probe)) return FALSE;
        m_hDevMode = probe.hDevMode;
        m_hDevNames = probe.hDevNames;
    }
    pd->hDevMode = m_hDevMode;
    pd->hDevNames = m_hDevNames;
    return TRUE;
}

INT_PTR CWinApp::DoPrintDialog(PRINTDLGA* pd) {
    pd->hDevMode = m_hDevMode;
    pd->hDevNames = m_hDevNames;
    if (!pd->hwndOwner && m_pMainWnd) pd->hwndOwner = m_pMainWnd->m_hWnd;
    BOOL ok = ::PrintDlgA(pd);
    // The dialog may have replaced the printer settings.
    m_hDevMode = pd->hDevMode;
    // Stored after a cancel as well, because the old handles may no longer be valid once the
    // dialog has run.
    m_hDevNames = pd->hDevNames;
    return ok ? IDOK : IDCANCEL;
}

void CWinApp::OnFilePrintSetup() {
    CPrintDialog dlg(TRUE);
    dlg.DoModal();
}

// ---- globals ---------------------------------------------------------------

CWinApp* AfxGetApp() {
    return g_app;
}

CWnd* AfxGetMainWnd() {
    return g_app ? g_app->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetResourceHandle() {
    // The default is found on first use and kept until AfxSetResourceHandle changes it; setting
    // null brings the default back.
    if (!g_resourceHandle) g_resourceHandle = ThisModule();
    return g_resourceHandle;
}

void AfxSetResourceHandle(HINSTANCE instance) {
    g_resourceHandle = instance;
}

HINSTANCE AfxGetInstanceHandle() {
    // Until start-up has stored an instance handle, the resource module stands in for it.
    return g_app && g_app->m_hInstance ? g_app->m_hInstance : AfxGetResourceHandle();
}

int AfxMessageBox(const char* text, UINT type, UINT) {
    HWND owner = nullptr;
    if (g_app && g_app->m_pMainWnd) owner = g_app->m_pMainWnd->m_hWnd;
    // A disabled main window usually means a modal dialog is open, so the active window becomes
    // the owner and the message appears above that dialog.
    if (owner && !::IsWindowEnabled(owner)) owner = nullptr;
    if (!owner) owner = ::GetActiveWindow();
    const char* caption = g_app && g_app->m_pszAppName ? g_app->m_pszAppName : "";
    // An icon chosen by the caller is kept. Otherwise yes/no questions get the question mark and
    // other boxes the exclamation mark.
    if (!(type & MB_ICONMASK)) {
        UINT kind = type & MB_TYPEMASK;
        type |= (kind == MB_YESNO || kind == MB_YESNOCANCEL) ? MB_ICONQUESTION : MB_ICONEXCLAMATION;
    }
    return ::MessageBoxA(owner, text, caption, type);
}

int AfxMessageBox(UINT stringId, UINT type, UINT helpId) {
    CString text;
    text.LoadString(stringId);
    return AfxMessageBox(text, type, helpId);
}

namespace {

// Has to run before NameApp and InitInstance, which rely on the instance handle and on the common
// control classes.
void StartApp(CWinApp* app, HINSTANCE instance) {
    app->m_hInstance = instance;
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&icc);
}

}  // namespace

// Starts the application object inside a DLL. It does not call Run, so messages are left to the
// host program's loop.
BOOL AfxInitDllApp(HINSTANCE dll) {
    CWinApp* app = g_app;
    // Returns before anything is marked as started, so a later call can still succeed once an
    // application object exists.
    if (!app) return FALSE;
    static bool started = false;
    static BOOL result = FALSE;
    if (started) return result;
    // Set before InitInstance runs, so a nested call during start-up gets FALSE and does not start
    // the application a second time. Later calls get the first result.
    started = true;
    app->m_bInDll = TRUE;
    StartApp(app, dll ? dll : ThisModule());
    NameApp(app, app->m_appName, app->m_exeName);
    result = app->InitInstance();
    return result;
}

int AfxWinMain(HINSTANCE instance, LPSTR cmdLine, int cmdShow) {
    CWinApp* app = g_app;
    if (!app) return -1;
    StartApp(app, instance);
    app->m_lpCmdLine = cmdLine ? cmdLine : "";
    app->m_nCmdShow = cmdShow;
    NameApp(app, app->m_appName, app->m_exeName);
    // When InitInstance declines, the loop is skipped but ExitInstance still runs, so the
    // recent-file list is saved and its return value becomes the exit code.
    if (!app->InitInstance()) return app->ExitInstance();
    return app->Run();
}
