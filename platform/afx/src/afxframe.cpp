/*
 * Frame windows for single-document and MDI programs, covering creation, layout, command routing,
 * menus, captions and closing. LoadFrame builds a window from one resource ID, WM_CREATE makes the
 * view or MDI client inside it, and InitialUpdateFrame then fills and shows it. Commands run from
 * the active child to its view, its own map and the application before the MDI frame's own map is
 * tried. Layout and idle updates both walk m_bars, while m_pViewActive decides which document a
 * frame stands for. Menus and captions are worked out again as children are activated, and
 * captions also at idle time. Frames delete themselves once their window is gone.
 */
#include "afxext.h"
#include "afximpl.h"

#include <dde.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>

// Pairs each library ID listed here with an English text and hands both to AfxLoadString. Other
// IDs are looked up by number alone.
CString AfxLibraryString(UINT id) {
    switch (id) {
    case AFX_IDP_ASK_TO_SAVE: return AfxLoadString(id, "Save changes to %1?");
    case AFX_IDP_FAILED_TO_OPEN_DOC: return AfxLoadString(id, "Failed to open document.");
    case AFX_IDP_FAILED_TO_SAVE_DOC: return AfxLoadString(id, "Failed to save document.");
    case ID_INDICATOR_CAPS: return AfxLoadString(id, "CAP");
    case ID_INDICATOR_NUM: return AfxLoadString(id, "NUM");
    case ID_INDICATOR_SCRL: return AfxLoadString(id, "SCRL");
    case AFX_IDS_IDLEMESSAGE: return AfxLoadString(id, "Ready");
    default: return AfxLoadString(id);
    }
}

// A command's string holds two texts split by a newline. For "Open a file\nOpen", part 0 gives
// "Open a file" for the status bar and any other part gives "Open" for the tooltip. Without a
// newline the whole string is part 0 and the tooltip is empty.
CString AfxCommandPrompt(UINT id, int part) {
    CString text = AfxLoadString(id);
    int nl = text.Find('\n');
    if (part == 0) return nl < 0 ? text : text.Left(nl);
    return nl < 0 ? CString() : text.Mid(nl + 1);
}

// ---- CFrameWnd -------------------------------------------------------------

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

// Builds a map entry for a message whose parameters need unpacking by hand. The body is an
// expression that uses self, wParam and lParam, and the trailing comma belongs to the entry, so
// uses are written without one.
#define AFX_FRAME_ENTRY(message, body) {(message), 0, 0, 0, AFX_THUNK(body)},

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_ERASEBKGND()
    ON_WM_DROPFILES()
    AFX_FRAME_ENTRY(WM_INITMENUPOPUP,
                    self->OnInitMenuPopup(reinterpret_cast<HMENU>(wParam), LOWORD(lParam), HIWORD(lParam)))
    AFX_FRAME_ENTRY(WM_MENUSELECT, self->OnMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam)))
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUIMessage)
    // A frame without the bar (a child frame) lets the command go on to the one with it.
    {WM_COMMAND, 0, ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR,
     AFX_THUNK_BOOL(self->OnViewBar(static_cast<UINT>(wParam)) != FALSE)},
        {WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR,
         AFX_THUNK_BOOL(self->OnUpdateViewBar(reinterpret_cast<CCmdUI*>(lParam)) != FALSE)},
        ON_UPDATE_COMMAND_UI_RANGE(ID_INDICATOR_CAPS, ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
END_MESSAGE_MAP()

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs) {
    // A class name given by the caller wins. For a system colour, the class brush is the colour
    // index plus one, so that index zero is not taken for a null brush.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    // Document name first, and a sunken client edge, as frames of this generation have them.
    if (cs.style & FWS_ADDTOTITLE) cs.style |= FWS_PREFIXTITLE;
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return TRUE;
}

BOOL CMDIFrameWnd::PreCreateWindow(CREATESTRUCTA& cs) {
    // The MDI frame keeps the application's name first and has no edge of its own.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1));
    return TRUE;
}

BOOL CFrameWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
                       const char* menuName, DWORD exStyle, CCreateContext* context) {
    // CreateWindowEx takes a menu handle and a child's control ID through the same parameter, so a
    // menu is loaded only for a frame that is not a child.
    HMENU menu = nullptr;
    if (menuName && !(style & WS_CHILD)) {
        menu = ::LoadMenuA(AfxGetResourceHandle(), menuName);
        if (!menu) return FALSE;
    }
    m_strTitle = windowName;
    if (!CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr, menu, context)) {
        // A menu is freed along with the window that holds it. With no window to own it, it has to
        // be freed here.
        if (menu) ::DestroyMenu(menu);
        return FALSE;
    }
    return TRUE;
}

// The one resource ID names the title string, icon, menu and accelerator table alike. A missing
// menu makes the call fail, but a missing accelerator table just leaves m_hAccelTable null, which
// PreTranslateMessage checks for.
BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
    m_nIDHelp = resourceId;
    CString title = AfxCommandPrompt(resourceId, 0);
    HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(resourceId));
    const char* cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                          reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), icon);
    if (!Create(cls, title, style, rectDefault, parent, MAKEINTRESOURCEA(resourceId), 0, context)) return FALSE;
    m_hAccelTable = ::LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCEA(resourceId));
    // With a context, the initial update is left to InitialUpdateFrame, which sends the same
    // message. Sending it here as well would update the views twice.
    if (!context) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    return TRUE;
}

// Returning -1 from WM_CREATE makes the system abandon the window, so a failed default step or a
// failed client stops the whole creation.
int CFrameWnd::OnCreate(LPCREATESTRUCTA cs) {
    if (Default() == -1) return -1;
    CCreateContext* context = static_cast<CCreateContext*>(cs->lpCreateParams);
    // For an MDI child the create parameter points to the MDICREATESTRUCT sent with WM_MDICREATE.
    // The context sits one level deeper, in the lParam that CMDIChildWnd::LoadFrame filled in.
    if (cs->dwExStyle & WS_EX_MDICHILD)
        context = reinterpret_cast<CCreateContext*>(static_cast<MDICREATESTRUCTA*>(cs->lpCreateParams)->lParam);
    if (!OnCreateClient(cs, context)) return -1;
    return 0;
}

// A frame with no context or no view class still succeeds and simply has an empty client area.
BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCTA, CCreateContext* context) {
    if (context && context->m_pNewViewClass) return CreateView(context, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

// The view starts with an empty rectangle and gets its real size from RecalcLayout, which finds it
// by the pane ID passed here. The cast is not checked, so m_pNewViewClass must name a class
// derived from CWnd.
CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
    CObject* obj = context->m_pNewViewClass->CreateObject();
    if (!obj) return nullptr;
    auto* view = static_cast<CWnd*>(obj);
    if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, id, context)) return nullptr;
    return view;
}

void CFrameWnd::OnClose() {
    CWinApp* app = AfxGetApp();
    CDocument* doc = GetActiveDocument();
    // The document can refuse, for instance when the user cancels, and then nothing has been
    // closed yet.
    if (doc && !doc->CanCloseFrame(this)) return;
    if (app && app->m_pMainWnd == this) {
        if (!doc && !app->SaveAllModified()) return;
        app->CloseAllDocuments(FALSE);
        if (!m_hWnd) return;
    } else if (doc) {
        // The last window of a document closes the document.
        bool other = false;
        // Only views with a live window in a different frame count. If a document is shown in
        // frames A and B, closing B finds the view in A, so B alone is destroyed and the document
        // stays open.
        for (CView* v : doc->Views())
            if (v->m_hWnd && v->GetParentFrame() != this) other = true;
        if (!other) {
            doc->PreCloseFrame(this);
            doc->OnCloseDocument();
            return;
        }
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy() {
    // Dropping is switched off while the window handle is still valid.
    DragAcceptFiles(FALSE);
    Default();
}

// This is the last call the object gets, and it frees itself. Frames must therefore be allocated
// with new, and no pointer to one may be used after its window is destroyed.
void CFrameWnd::PostNcDestroy() {
    delete this;
}

// The default handling goes first because DefFrameProc resizes the MDI client to the full client
// area, and RecalcLayout must then shrink it to make room for the bars. A minimized frame has no
// useful client area, so its layout is left as it was.
void CFrameWnd::OnSize(UINT type, int, int) {
    Default();
    if (type != SIZE_MINIMIZED) RecalcLayout();
}

// The frame passes the focus on to its active view, so that typing reaches the document after the
// user switches back to the window.
void CFrameWnd::OnSetFocus(CWnd*) {
    if (m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->SetFocus();
    else
        Default();
}

void CFrameWnd::OnDropFiles(HDROP drop) {
    ::SetActiveWindow(m_hWnd);
    // The index 0xFFFFFFFF asks for the number of dropped files instead of a name.
    UINT count = ::DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        char path[MAX_PATH] = {};
        ::DragQueryFileA(drop, i, path, MAX_PATH);
        if (AfxGetApp()) AfxGetApp()->OpenDocumentFile(path);
    }
    ::DragFinish(drop);
}

void CFrameWnd::AddControlBar(CControlBar* bar) {
    // A bar listed twice would have its height taken off the client area twice. The order of the
    // list is also the order in which bars are stacked from the edges inwards.
    if (std::find(m_bars.begin(), m_bars.end(), bar) == m_bars.end()) m_bars.push_back(bar);
    bar->m_pDockSite = this;
}

void CFrameWnd::RemoveControlBar(CControlBar* bar) {
    // The remaining bars keep their order, and a bar that is not in the list changes nothing.
    m_bars.erase(std::remove(m_bars.begin(), m_bars.end(), bar), m_bars.end());
}

// The requested side and rectangle are ignored. The edge comes from the bar's own m_bAtBottom when
// the layout runs.
void CFrameWnd::DockControlBar(CControlBar* bar, UINT, const RECT*) {
    AddControlBar(bar);
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL) {
    // SW_SHOWNA shows the bar without activating it, so the focus stays where it was. The layout
    // has to follow, because hidden bars take up no space.
    bar->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
    RecalcLayout();
}

// Places the visible bars and returns what is left, so it moves windows as well as measuring. With
// a client height of 300, a top bar of 28 and a bottom bar of 20, the bars land at 0 and 280 and
// the rest runs from 28 to 280.
void CFrameWnd::GetClientRectLessBars(RECT* rect) {
    GetClientRect(rect);
    for (CControlBar* bar : m_bars) {
        if (!bar->m_hWnd || !bar->IsWindowVisible()) continue;
        int h = bar->CalcHeight();
        if (bar->m_bAtBottom) {
            bar->MoveWindow(rect->left, rect->bottom - h, rect->right - rect->left, h);
            rect->bottom -= h;
        } else {
            bar->MoveWindow(rect->left, rect->top, rect->right - rect->left, h);
            rect->top += h;
        }
    }
    // In a very small window the bars can overlap. At height 30 the same two bars leave top 28 and
    // bottom 10, which is raised to 28 so that the pane gets height zero and not a negative one.
    if (rect->bottom < rect->top) rect->bottom = rect->top;
}

void CFrameWnd::RecalcLayout(BOOL) {
    if (!m_hWnd) return;
    CRect rest;
    GetClientRectLessBars(&rest);
    // A size message can arrive before the pane exists, so a missing pane is normal here.
    if (HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))
        ::MoveWindow(pane, rest.left, rest.top, rest.Width(), rest.Height(), TRUE);
}

// Passing null clears the active view. The new view is told only if notify is set and it was not
// already the active one.
void CFrameWnd::SetActiveView(CView* view, BOOL notify) {
    CView* old = m_pViewActive;
    m_pViewActive = view;
    if (view && notify && view != old) view->OnActivateView(TRUE, view, old);
}

CDocument* CFrameWnd::GetActiveDocument() {
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

void CFrameWnd::ActivateFrame(int cmdShow) {
    // The value -1 leaves the choice to the window's present state. One that is already visible
    // gets SW_SHOW, which keeps its size and position.
    if (cmdShow == -1) cmdShow = ::IsWindowVisible(m_hWnd) ? SW_SHOW : (IsIconic() ? SW_RESTORE : SW_SHOWNORMAL);
    ShowWindow(cmdShow);
    ::BringWindowToTop(m_hWnd);
}

// Finishes a frame made with a context. The views get their initial update while the window may
// still be hidden, so they have their content before they are first painted.
void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible) {
    CView* view = m_pViewActive;
    if (!view) {
        CWnd* pane = FromHandlePermanent(::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST));
        if (pane && pane->IsKindOf(RUNTIME_CLASS(CView))) {
            view = static_cast<CView*>(pane);
            // No notification is sent yet, since the view is activated below once the frame is on
            // screen.
            SetActiveView(view, FALSE);
        }
    }
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    if (makeVisible) {
        ActivateFrame(-1);
        if (view) view->OnActivateView(TRUE, view, view);
    }
    if (doc) doc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
}

// Joins the program title and the document name in the order the style asks for. With title "App",
// name "Report" and m_nWindow 2, the prefix style gives "Report:2 - App" and otherwise the result
// is "App - Report:2". A null or empty name leaves the plain title.
void CFrameWnd::UpdateFrameTitleForDocument(const char* docName) {
    std::string title = m_strTitle.Str();
    if ((GetStyle() & FWS_ADDTOTITLE) && docName && *docName) {
        std::string doc = docName;
        if (m_nWindow > 0) doc += ":" + std::to_string(m_nWindow);
        title = (GetStyle() & FWS_PREFIXTITLE) ? doc + " - " + title : title + " - " + doc;
    }
    CString current;
    GetWindowText(current);
    // This runs at every idle update, so the caption is set only when it differs, which avoids
    // needless redrawing.
    if (current.Str() != title) SetWindowText(title.c_str());
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
    // A frame without the style keeps the title its program gave it.
    if (!(GetStyle() & FWS_ADDTOTITLE)) return;
    CDocument* doc = GetActiveDocument();
    UpdateFrameTitleForDocument(addToTitle && doc ? doc->GetTitle().Str().c_str() : nullptr);
}

// The first of view, frame and application to take the command ends the search. A view whose
// window is already gone is skipped.
BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) {
    CView* view = GetActiveView();
    if (view && view->m_hWnd && view->OnCmdMsg(id, code, extra, info)) return TRUE;
    if (CWnd::OnCmdMsg(id, code, extra, info)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code, extra, info);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
    // The accelerator's command is sent to this frame, whatever window has the focus, and is then
    // routed from here.
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && m_hAccelTable)
        return ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, msg);
    return FALSE;
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A command of this frame's menu or bars while another frame is active goes there.
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CFrameWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr && (hdr->code == TTN_GETDISPINFOA || hdr->code == TTN_GETDISPINFOW)) {
        // With TTF_IDISHWND set, idFrom is the tool's window handle and not its ID, so the ID has
        // to be asked from that window.
        UINT id = static_cast<UINT>(hdr->idFrom);
        bool isHwnd = hdr->code == TTN_GETDISPINFOA ? (reinterpret_cast<NMTTDISPINFOA*>(hdr)->uFlags & TTF_IDISHWND)
                                                    : (reinterpret_cast<NMTTDISPINFOW*>(hdr)->uFlags & TTF_IDISHWND);
        if (isHwnd) id = static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(hdr->idFrom)));
        CString tip = AfxCommandPrompt(id, 1);
        if (hdr->code == TTN_GETDISPINFOA) {
            auto* info = reinterpret_cast<NMTTDISPINFOA*>(hdr);
            // The text is cut to fit the buffer and always terminated. It is copied into the
            // notification structure because tip is gone when this method returns, while lpszText
            // is still read by the tooltip.
            lstrcpynA(info->szText, tip, sizeof info->szText);
            info->lpszText = info->szText;
        } else {
            auto* info = reinterpret_cast<NMTTDISPINFOW*>(hdr);
            ::MultiByteToWideChar(CP_ACP, 0, tip, -1, info->szText, 80);
            info->lpszText = info->szText;
        }
        *result = 0;
        return TRUE;
    }
    if (hdr && hdr->code == TBN_HOTITEMCHANGE) {
        auto* hot = reinterpret_cast<NMTBHOTITEM*>(hdr);
        // When the mouse leaves the toolbar there is no new item to describe, so the idle text
        // comes back.
        if (hot->dwFlags & HICF_LEAVING)
            SetMessageText(AFX_IDS_IDLEMESSAGE);
        else
            SetMessageText(AfxCommandPrompt(static_cast<UINT>(hot->idNew), 0));
        *result = 0;
        return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, result);
}

// DDE messages are offered to the DDE code ahead of the message map. Those it does not handle
// carry on as usual.
BOOL CFrameWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message >= WM_DDE_FIRST && message <= WM_DDE_LAST) {
        bool handled = false;
        *result = AfxHandleDdeMessage(this, message, wParam, lParam, &handled);
        if (handled) return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}

void CFrameWnd::OnInitMenuPopup(HMENU popup, UINT, BOOL sysMenu) {
    Default();
    if (sysMenu) return;
    CCmdUI state;
    state.m_hMenu = popup;
    // The item count is read again on each pass, because an update handler may add or remove items
    // in this very menu. The position lives in state.m_nIndex, so such a handler can also move it.
    for (state.m_nIndex = 0; state.m_nIndex < static_cast<UINT>(::GetMenuItemCount(popup)); ++state.m_nIndex) {
        UINT id = ::GetMenuItemID(popup, static_cast<int>(state.m_nIndex));
        // Separators, popups, the window list and system commands are left alone.
        if (id == 0 || id == static_cast<UINT>(-1) || id >= AFX_IDM_FIRST_MDICHILD || id >= 0xF000) continue;
        state.m_nID = id;
        state.DoUpdate(this, TRUE);
    }
}

void CFrameWnd::OnMenuSelect(UINT item, UINT flags, HMENU menu) {
    // Flags of 0xFFFF with a null menu are how Windows reports that the menu has been closed.
    if (flags == 0xFFFF && !menu) {
        m_nIDTracking = 0;
        SetMessageText(AFX_IDS_IDLEMESSAGE);
        return;
    }
    // For a popup the item value is a position and not a command ID, so looking up a text with it
    // would find the wrong one.
    if (flags & (MF_SEPARATOR | MF_POPUP | MF_SYSMENU)) {
        SetMessageText("");
        return;
    }
    // The real ID is kept before the next line replaces it. All recent-file items share the prompt
    // of the first, so the third entry shows the first one's text.
    m_nIDTracking = item;
    if (item >= ID_FILE_MRU_FIRST && item <= ID_FILE_MRU_LAST) item = ID_FILE_MRU_FILE1;
    SetMessageText(AfxCommandPrompt(item, 0));
}

void CFrameWnd::SetMessageText(const char* text) {
    CWnd* bar = FromHandlePermanent(::GetDlgItem(m_hWnd, AFX_IDW_STATUS_BAR));
    CFrameWnd* top = this;
    if (!bar) {
        // A child frame shows its texts on the main frame's bar.
        top = GetTopLevelFrame();
        if (top && top != this) bar = FromHandlePermanent(::GetDlgItem(top->m_hWnd, AFX_IDW_STATUS_BAR));
    }
    // The cast relies on the window with this ID being a CStatusBar. If neither frame has one, the
    // text is dropped.
    if (bar) static_cast<CStatusBar*>(bar)->SetPaneText(0, text);
}

void CFrameWnd::SetMessageText(UINT id) {
    SetMessageText(id == AFX_IDS_IDLEMESSAGE ? AfxLibraryString(id) : AfxCommandPrompt(id, 0));
}

LRESULT CFrameWnd::OnIdleUpdateCmdUIMessage(WPARAM, LPARAM) {
    OnIdleUpdateCmdUI();
    return 0;
}

void CFrameWnd::OnIdleUpdateCmdUI() {
    // A hidden frame has nothing to show, so its bars and caption wait until it is visible.
    if (!(GetStyle() & WS_VISIBLE)) return;
    for (CControlBar* bar : m_bars)
        if (bar->m_hWnd && bar->IsWindowVisible()) bar->OnUpdateCmdUI(this, TRUE);
    OnUpdateFrameTitle(TRUE);
}

// A bar's control ID is the same as the ID of the command that toggles it, which is how one
// handler serves the whole range. FALSE means this frame has no such bar.
BOOL CFrameWnd::OnViewBar(UINT id) {
    CWnd* obj = FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(id)));
    if (!obj) return FALSE;
    auto* bar = static_cast<CControlBar*>(obj);
    ShowControlBar(bar, !bar->IsWindowVisible(), FALSE);
    return TRUE;
}

BOOL CFrameWnd::OnUpdateViewBar(CCmdUI* ui) {
    HWND bar = ::GetDlgItem(m_hWnd, static_cast<int>(ui->m_nID));
    if (!bar || !FromHandlePermanent(bar)) return FALSE;
    ui->Enable(TRUE);
    ui->SetCheck(::IsWindowVisible(bar) ? 1 : 0);
    return TRUE;
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* ui) {
    int key = ui->m_nID == ID_INDICATOR_CAPS ? VK_CAPITAL : ui->m_nID == ID_INDICATOR_NUM ? VK_NUMLOCK : VK_SCROLL;
    // The low bit of GetKeyState is the toggle state and not whether the key is down. With Caps
    // Lock on it is 1, which enables the pane.
    ui->Enable(::GetKeyState(key) & 1);
}

// ---- CMDIFrameWnd ----------------------------------------------------------

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
    ON_COMMAND_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, OnMDIWindowCmd)
    ON_UPDATE_COMMAND_UI_RANGE(ID_WINDOW_NEW, ID_WINDOW_TILE_VERT, OnUpdateMDIWindowCmd)
END_MESSAGE_MAP()

BOOL CMDIFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
    if (!CFrameWnd::LoadFrame(resourceId, style, parent, context)) return FALSE;
    // Kept so that OnUpdateFrameMenu can put the frame's own menu back when no child is active.
    m_hMenuDefault = ::GetMenu(m_hWnd);
    return TRUE;
}

// Finds the Window menu by its contents, so its caption and place do not matter. The search goes
// from right to left, and nested popups report an ID of -1, which falls outside the range. Null
// means that no popup holds a window command.
HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU menuBar) {
    if (!menuBar) return nullptr;
    int count = ::GetMenuItemCount(menuBar);
    for (int i = count - 1; i >= 0; --i) {
        HMENU popup = ::GetSubMenu(menuBar, i);
        if (!popup) continue;
        int n = ::GetMenuItemCount(popup);
        for (int j = 0; j < n; ++j) {
            UINT id = ::GetMenuItemID(popup, j);
            if (id >= ID_WINDOW_NEW && id <= ID_WINDOW_TILE_VERT) return popup;
        }
    }
    return nullptr;
}

// Replaces the view of a plain frame with the system's MDI client, so the context is not used.
// Windows adds the list of children to hWindowMenu and numbers them upwards from idFirstChild. The
// client starts with no size and is fitted by RecalcLayout.
BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCTA cs, CCreateContext*) {
    CLIENTCREATESTRUCT ccs{};
    ccs.hWindowMenu = GetWindowMenuPopup(cs->hMenu);
    ccs.idFirstChild = AFX_IDM_FIRST_MDICHILD;
    m_hWndMDIClient = ::CreateWindowExA(
        WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_HSCROLL | WS_VSCROLL, 0, 0, 0, 0, m_hWnd,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)), AfxGetInstanceHandle(), &ccs);
    return m_hWndMDIClient != nullptr;
}

// An MDI frame must use DefFrameProc, which also handles the window list and the joined caption of
// a maximized child. The client handle is still null for messages that come before OnCreateClient.
LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefFrameProcA(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

void CMDIFrameWnd::RecalcLayout(BOOL) {
    if (!m_hWnd) return;
    CRect rest;
    GetClientRectLessBars(&rest);
    if (m_hWndMDIClient) ::MoveWindow(m_hWndMDIClient, rest.left, rest.top, rest.Width(), rest.Height(), TRUE);
}

// The client returns the active child and writes the maximized state through lParam. The result is
// null when there is no client, no child, or a child that is not a CMDIChildWnd object.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const {
    BOOL max = FALSE;
    HWND active = m_hWndMDIClient ? reinterpret_cast<HWND>(::SendMessageA(m_hWndMDIClient, WM_MDIGETACTIVE, 0,
                                                                          reinterpret_cast<LPARAM>(&max)))
                                  : nullptr;
    if (maximized) *maximized = max;
    CWnd* obj = FromHandlePermanent(active);
    return obj && obj->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) ? static_cast<CMDIChildWnd*>(obj) : nullptr;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
    CMDIChildWnd* child = MDIGetActive();
    return child ? static_cast<CFrameWnd*>(child) : this;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) {
    CMDIChildWnd* child = MDIGetActive();
    if (child && child->OnCmdMsg(id, code, extra, info)) return TRUE;
    return CFrameWnd::OnCmdMsg(id, code, extra, info);
}

// Returning FALSE passes the message on to the default handling, where DefFrameProc activates the
// chosen child. A zero lParam tells a menu command from a control's notification.
BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The window list's items belong to the MDI client.
    if (lParam == 0 && LOWORD(wParam) >= AFX_IDM_FIRST_MDICHILD) return FALSE;
    return CFrameWnd::OnCommand(wParam, lParam);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* msg) {
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
    // The MDI system keys, such as Ctrl+F4 and Ctrl+F6, are tried before the program's own tables.
    if (m_hWndMDIClient && ::TranslateMDISysAccel(m_hWndMDIClient, msg)) return TRUE;
    CMDIChildWnd* child = MDIGetActive();
    // The child's table replaces the frame's and is not added to it. The command still goes to the
    // frame window and gets back to the child through OnCmdMsg.
    HACCEL accel = child && child->m_hAccelTable ? child->m_hAccelTable : m_hAccelTable;
    return accel && ::TranslateAcceleratorA(m_hWnd, accel, msg);
}

void CMDIFrameWnd::MDISetMenu(HMENU menu, HMENU windowMenu) {
    if (!m_hWndMDIClient || !menu) return;
    // Switching between children that share a menu stops here, so the menu bar does not flicker.
    if (::GetMenu(m_hWnd) == menu) return;
    ::SendMessageA(m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(menu),
                   reinterpret_cast<LPARAM>(windowMenu));
    ::DrawMenuBar(m_hWnd);
}

// An active child picks the menu itself. With none, the given menu or the frame's default is used.
void CMDIFrameWnd::OnUpdateFrameMenu(HMENU menuAlt) {
    CMDIChildWnd* child = MDIGetActive();
    if (child) {
        child->OnUpdateFrameMenu(TRUE, child, menuAlt);
        return;
    }
    HMENU menu = menuAlt ? menuAlt : m_hMenuDefault;
    MDISetMenu(menu, GetWindowMenuPopup(menu));
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
    if (!(GetStyle() & FWS_ADDTOTITLE)) return;
    BOOL maximized = FALSE;
    CMDIChildWnd* child = MDIGetActive(&maximized);
    CDocument* doc = child ? child->GetActiveDocument() : nullptr;
    // The name of the active document is added only while its child is not maximized, otherwise it
    // would appear twice in the caption.
    if (addToTitle && child && doc && !maximized) {
        std::string name = doc->GetTitle().Str();
        if (child->m_nWindow > 0) name += ":" + std::to_string(child->m_nWindow);
        int saved = m_nWindow;
        // The name already carries the child's number. Clearing the frame's own for the call keeps
        // UpdateFrameTitleForDocument from adding a second one.
        m_nWindow = 0;
        UpdateFrameTitleForDocument(name.c_str());
        m_nWindow = saved;
    } else {
        // A maximized child's caption is joined to the frame's by the system.
        UpdateFrameTitleForDocument(nullptr);
    }
}

// Opens another window on the active child's document. Without a child, a document or a template
// there is nothing to copy, and the command does nothing.
void CMDIFrameWnd::OnWindowNew() {
    CMDIChildWnd* child = MDIGetActive();
    CDocument* doc = child ? child->GetActiveDocument() : nullptr;
    CDocTemplate* docTemplate = doc ? doc->GetDocTemplate() : nullptr;
    if (!docTemplate) return;
    CFrameWnd* frame = docTemplate->CreateNewFrame(doc, child);
    if (!frame) return;
    docTemplate->InitialUpdateFrame(frame, doc);
}

void CMDIFrameWnd::OnMDIWindowCmd(UINT id) {
    switch (id) {
    case ID_WINDOW_ARRANGE: MDIIconArrange(); break;
    case ID_WINDOW_CASCADE: MDICascade(); break;
    case ID_WINDOW_TILE_HORZ: MDITile(MDITILE_HORIZONTAL); break;
    case ID_WINDOW_TILE_VERT: MDITile(MDITILE_VERTICAL); break;
    default: break;
    }
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* ui) {
    ui->Enable(MDIGetActive() != nullptr);
}

// ---- CMDIChildWnd ----------------------------------------------------------

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
END_MESSAGE_MAP()

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
    // The direct parent of a child is the MDI client, so the frame is two steps up.
    HWND client = ::GetParent(m_hWnd);
    CWnd* obj = FromHandlePermanent(client ? ::GetParent(client) : nullptr);
    return obj && obj->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? static_cast<CMDIFrameWnd*>(obj) : nullptr;
}

// The base class adds the client edge, so it can be removed only after that call. The window class
// and caption style from the base are kept.
BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCTA& cs) {
    cs.style |= WS_CHILD;
    BOOL ok = CFrameWnd::PreCreateWindow(cs);
    cs.dwExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
    return ok;
}

// Does not use the base version, because an MDI child has to be created by its client window
// through WM_MDICREATE. It fails if the parent, or else the main window, is not an MDI frame with
// a client.
BOOL CMDIChildWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
    m_nIDHelp = resourceId;
    CMDIFrameWnd* mdiFrame = nullptr;
    CWnd* main = parent ? parent : AfxGetMainWnd();
    if (main && main->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) mdiFrame = static_cast<CMDIFrameWnd*>(main);
    if (!mdiFrame || !mdiFrame->m_hWndMDIClient) return FALSE;
    if (context && context->m_pNewDocTemplate) {
        // These handles belong to the template and are shared by its windows, so a child does not
        // load its own.
        m_hMenuShared = context->m_pNewDocTemplate->m_hMenuShared;
        m_hAccelTable = context->m_pNewDocTemplate->m_hAccelTable;
    }
    CString title = AfxCommandPrompt(resourceId, 0);
    m_strTitle = title;
    HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(resourceId));
    const char* cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                          reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), icon);
    BOOL maximized = FALSE;
    mdiFrame->MDIGetActive(&maximized);
    MDICREATESTRUCTA mcs{};
    mcs.szClass = cls;
    mcs.szTitle = title;
    mcs.hOwner = AfxGetInstanceHandle();
    mcs.x = mcs.y = mcs.cx = mcs.cy = CW_USEDEFAULT;
    // The child is created hidden and shown later by ActivateFrame. It takes over the maximized
    // state of the active child, so opening a document does not drop the user out of maximized
    // view.
    mcs.style = (style & ~(WS_MAXIMIZE | WS_VISIBLE | WS_CHILD)) | (maximized ? WS_MAXIMIZE : 0);
    mcs.lParam = reinterpret_cast<LPARAM>(context);
    // The client creates the window inside SendMessage, so the hook is what ties the new handle to
    // this object. It must be removed straight afterwards, also on failure, or it could catch an
    // unrelated window.
    AfxHookWindowCreate(this);
    HWND wnd = reinterpret_cast<HWND>(
        ::SendMessageA(mdiFrame->m_hWndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    AfxUnhookWindowCreate();
    return wnd != nullptr;
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefMDIChildProcA(m_hWnd, message, wParam, lParam);
}

// An MDI child is destroyed through its client, which keeps track of the active child. Nothing
// after MDIDestroy may touch a member, since PostNcDestroy has deleted the object by then.
BOOL CMDIChildWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    MDIDestroy();
    return TRUE;
}

void CMDIChildWnd::MDIDestroy() {
    HWND client = ::GetParent(m_hWnd);
    ::SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIActivate() {
    HWND client = ::GetParent(m_hWnd);
    ::SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG*) {
    // The MDI frame translates the accelerators of the active child.
    return FALSE;
}

void CMDIChildWnd::ActivateFrame(int cmdShow) {
    bool visible = ::IsWindowVisible(m_hWnd);
    if (cmdShow == -1) cmdShow = visible ? SW_SHOW : SW_SHOWNORMAL;
    // A hidden child appears maximized if the active one is, even when the caller asked for
    // another state. The visible flag was read before ShowWindow changes it.
    if (!visible) {
        BOOL maximized = FALSE;
        if (CMDIFrameWnd* frame = GetMDIFrame()) frame->MDIGetActive(&maximized);
        if (maximized) cmdShow = SW_SHOWMAXIMIZED;
    }
    ShowWindow(cmdShow);
    MDIActivate();
    ::BringWindowToTop(m_hWnd);
}

void CMDIChildWnd::OnUpdateFrameMenu(BOOL activate, CWnd*, HMENU menuAlt) {
    CMDIFrameWnd* frame = GetMDIFrame();
    if (!frame) return;
    // An explicit menu comes first, then the shared menu while this child is being activated, then
    // the frame's default.
    HMENU menu = menuAlt ? menuAlt : (activate && m_hMenuShared ? m_hMenuShared : frame->m_hMenuDefault);
    frame->MDISetMenu(menu, frame->GetWindowMenuPopup(menu));
}

// The child's caption is its document's title, or its own title without a document, plus the
// window number. The frame's caption depends on the active child and is refreshed in either case.
void CMDIChildWnd::OnUpdateFrameTitle(BOOL addToTitle) {
    CDocument* doc = GetActiveDocument();
    if (addToTitle && (GetStyle() & FWS_ADDTOTITLE)) {
        std::string title = doc ? doc->GetTitle().Str() : m_strTitle.Str();
        if (m_nWindow > 0) title += ":" + std::to_string(m_nWindow);
        CString current;
        GetWindowText(current);
        if (current.Str() != title) SetWindowText(title.c_str());
    }
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->OnUpdateFrameTitle(addToTitle);
}

// A child receives this message both when it gains and when it loses activation, with the loser in
// wParam and the winner in lParam. Going from A to B, A leaves the menu alone and B installs its
// own, which avoids a flash of the default menu. When A goes and nothing follows, the winner is
// null and the default menu comes back.
BOOL CMDIChildWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_MDIACTIVATE) {
        HWND activated = reinterpret_cast<HWND>(lParam);
        HWND deactivated = reinterpret_cast<HWND>(wParam);
        *result = Default();
        if (activated == m_hWnd) {
            OnUpdateFrameMenu(TRUE, this, nullptr);
            if (m_pViewActive) m_pViewActive->OnActivateView(TRUE, m_pViewActive, m_pViewActive);
        } else if (deactivated == m_hWnd && !activated) {
            OnUpdateFrameMenu(FALSE, nullptr, nullptr);
        }
        if (CMDIFrameWnd* frame = GetMDIFrame()) frame->OnUpdateFrameTitle(TRUE);
        return TRUE;
    }
    return CFrameWnd::OnWndMsg(message, wParam, lParam, result);
}
