/*
 * Ties window handles to CWnd objects and carries messages, commands and dialog data between them.
 * Creation sets a thread hook that attaches the object before the window's first message. From
 * then on AfxWndProc finds the object by its handle and searches its message maps from the derived
 * class to the base; what no handler takes goes to the procedure the window had before.
 * WM_NCDESTROY ends the tie, after which the object may delete itself. Dialog fields pass through
 * one CDataExchange, whose failure flag stops the fields that follow when saving.
 */
#include "afximpl.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The objects tied to a window by Attach. The map does not own them, so an object has to be taken
// out by Detach before it goes, as the destructor does.
std::map<HWND, CWnd*>& PermanentMap() {
    static std::map<HWND, CWnd*> map;
    return map;
}

// Wrappers that FromHandle makes for windows without an object of their own. The map owns them and
// drops them once the window is gone or gets an attached object.
std::map<HWND, std::unique_ptr<CWnd>>& TemporaryMap() {
    static std::map<HWND, std::unique_ptr<CWnd>> map;
    return map;
}

int g_waitCount = 0;
HCURSOR g_cursorBeforeWait = nullptr;

// The object whose window is being created on this thread, and the hook
// that attaches it to the window before the window's first message.
thread_local CWnd* t_wndInit = nullptr;
thread_local HHOOK t_cbtHook = nullptr;
// Counts nested creations. When a WM_CREATE handler creates a child with CreateEx, the depth goes
// 1, 2, 1, 0, and the hook is removed only at 0.
thread_local int t_hookDepth = 0;

}  // namespace

LRESULT CALLBACK AfxCbtFilterHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && t_wndInit) {
        CWnd* obj = t_wndInit;
        // Cleared at the first window, so that windows made by plain CreateWindowEx calls in its
        // creation handlers are not attached to the same object. AfxUnhookWindowCreate also takes
        // the null as the sign that a window came.
        t_wndInit = nullptr;
        HWND wnd = reinterpret_cast<HWND>(wParam);
        obj->Attach(wnd);
        auto old = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(wnd, GWLP_WNDPROC));
        // Where AfxWndProc is already the procedure, m_pfnSuper stays as it is. Storing AfxWndProc
        // there would make the default handling call itself without end.
        if (old != &AfxWndProc) {
            ::SetWindowLongPtrA(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
            // The procedure the window had; the object passes on to it.
            obj->m_pfnSuper = old;
        }
    }
    return ::CallNextHookEx(t_cbtHook, code, wParam, lParam);
}

void AfxHookWindowCreate(CWnd* wnd) {
    if (t_hookDepth++ == 0 || !t_cbtHook)
        t_cbtHook = ::SetWindowsHookExA(WH_CBT, &AfxCbtFilterHook, nullptr, ::GetCurrentThreadId());
    t_wndInit = wnd;
}

bool AfxUnhookWindowCreate() {
    // Has to be read before the pointer is cleared, as a pointer still set means that the hook saw
    // no window.
    bool created = t_wndInit == nullptr;
    t_wndInit = nullptr;
    // The hook lives only while windows are created, so a DLL holding it may be unloaded.
    if (t_hookDepth > 0 && --t_hookDepth == 0 && t_cbtHook) {
        ::UnhookWindowsHookEx(t_cbtHook);
        t_cbtHook = nullptr;
    }
    return created;
}

// ---- run-time classes --------------------------------------------------------

CRuntimeClass CObject::classCObject = {"CObject", nullptr, nullptr};

CRuntimeClass* CObject::GetRuntimeClass() const {
    return &classCObject;
}

// Walks the chain of base classes by address, starting with the class itself, so a class counts as
// derived from itself.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base) return TRUE;
    return FALSE;
}

// ---- CCmdTarget ------------------------------------------------------------

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    // The null pfn ends the loop over the entries, and the null base function below ends the walk
    // over the maps.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

// Runs the first handler that matches the message. A handler that returns false does not end the
// search: later entries and the maps of base classes still get their turn. The return value is
// true only when a handler took the message.
bool CCmdTarget::DispatchMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    UINT code = 0, id = 0;
    bool withCode = false, withId = false;
    UINT base = message >= WM_REFLECT_BASE ? message - WM_REFLECT_BASE : message;
    if (base == WM_COMMAND) {
        code = HIWORD(wParam);
        id = LOWORD(wParam);
        withCode = true;
        // A reflected message has already reached the control it is about, so only the
        // notification code has to match. An unreflected one must also fall into the entry's range
        // of IDs.
        withId = message == WM_COMMAND;
    } else if (base == WM_NOTIFY) {
        const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (!hdr) return false;
        code = hdr->code;
        id = static_cast<UINT>(hdr->idFrom);
        withCode = true;
        withId = message == WM_NOTIFY;
    }
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
            if (e->nMessage != message) continue;
            if (withCode && e->nCode != code) continue;
            if (withId && (id < e->nID || id > e->nLastID)) continue;
            *result = 0;
            if (e->pfn(this, wParam, lParam, result)) return true;
        }
    }
    return false;
}

// Searches the maps for a command by ID and code, without a window message behind it. The handler
// gets the ID in place of wParam and extra in place of lParam, which is how an update handler
// receives its CCmdUI.
BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) {
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
            if (e->nMessage != WM_COMMAND || e->nCode != static_cast<UINT>(code)) continue;
            if (id < e->nID || id > e->nLastID) continue;
            // With info given, the call only asks who would handle the command: the target is
            // filled in and the handler does not run.
            if (info) {
                info->pTarget = this;
                return TRUE;
            }
            LRESULT result = 0;
            if (e->pfn(this, id, reinterpret_cast<LPARAM>(extra), &result)) return TRUE;
        }
    }
    return FALSE;
}

void CCmdTarget::BeginWaitCursor() {
    // Only the outermost call saves the cursor. A nested one would save the hourglass itself, and
    // the last EndWaitCursor would then bring that back.
    if (g_waitCount++ == 0) g_cursorBeforeWait = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
}

void CCmdTarget::EndWaitCursor() {
    if (g_waitCount > 0 && --g_waitCount == 0)
        ::SetCursor(g_cursorBeforeWait ? g_cursorBeforeWait : ::LoadCursor(nullptr, IDC_ARROW));
}

void CCmdTarget::RestoreWaitCursor() {
    if (g_waitCount > 0) ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
}

CWaitCursor::CWaitCursor() {
    // A passing object is enough here, since the count and the saved cursor are globals and not
    // members.
    CCmdTarget().BeginWaitCursor();
}
CWaitCursor::~CWaitCursor() {
    CCmdTarget().EndWaitCursor();
}
void CWaitCursor::Restore() {
    CCmdTarget().RestoreWaitCursor();
}

// ---- CCmdUI ----------------------------------------------------------------

void CCmdUI::Enable(BOOL on) {
    m_bEnableChanged = TRUE;
    if (m_hMenu) {
        ::EnableMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther) {
        m_pOther->SendMessage(TB_ENABLEBUTTON, m_nID, MAKELPARAM(on ? TRUE : FALSE, 0));
    }
}

void CCmdUI::SetCheck(int check) {
    if (m_hMenu) {
        ::CheckMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther) {
        m_pOther->SendMessage(TB_CHECKBUTTON, m_nID, MAKELPARAM(check ? TRUE : FALSE, 0));
    }
}

void CCmdUI::SetText(const char* text) {
    if (m_hMenu) {
        // ModifyMenu replaces the state along with the text, so the check mark and the grey state
        // are read first and passed back in.
        UINT state = ::GetMenuState(m_hMenu, m_nIndex, MF_BYPOSITION) & (MF_CHECKED | MF_GRAYED | MF_DISABLED);
        ::ModifyMenuA(m_hMenu, m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, text);
    }
}

void CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
    m_bEnableChanged = FALSE;
    // An update handler that takes the command has the last word, even if it never calls Enable.
    if (target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr)) return;
    if (disableIfNoHandler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info;
        // Without a decision from an update handler, the item is enabled exactly when some target
        // has a handler for the command. As info is passed, the command is only looked up and not
        // run.
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
}

// ---- GDI -------------------------------------------------------------------

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    BOOL ok = ::DeleteObject(m_hObject);
    m_hObject = nullptr;
    return ok;
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
    // An earlier brush is deleted first, so one object can be created again and again. The old
    // brush must not be selected into a DC at that moment.
    DeleteObject();
    m_hObject = ::CreateSolidBrush(color);
    return m_hObject != nullptr;
}

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
    DeleteObject();
    m_hObject = ::CreatePen(style, width, color);
    return m_hObject != nullptr;
}

BOOL CFont::CreatePointFont(int pointSize, const char* faceName, CDC* dc) {
    DeleteObject();
    HDC hdc = dc ? dc->m_hDC : ::GetDC(nullptr);
    LOGFONTA lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(lf.lfFaceName, faceName ? faceName : "", LF_FACESIZE);
    // Tenths of a point to logical units of the device.
    POINT pt{0, ::MulDiv(::GetDeviceCaps(hdc, LOGPIXELSY), pointSize, 720)};
    POINT origin{0, 0};
    ::DPtoLP(hdc, &pt, 1);
    ::DPtoLP(hdc, &origin, 1);
    // At 96 pixels per inch, a pointSize of 120 (12 points) gives 96 * 120 / 720 = 16, so the
    // height is -16 in MM_TEXT. Subtracting the converted origin removes any shift of the DC's
    // origin. The minus sign asks for the height of the characters, not of the whole cell.
    lf.lfHeight = -std::abs(pt.y - origin.y);
    if (!dc) ::ReleaseDC(nullptr, hdc);
    m_hObject = ::CreateFontIndirectA(&lf);
    return m_hObject != nullptr;
}

CDC* CDC::FromHandle(HDC dc) {
    // Each thread has one such object, and the next call on the thread points it at another DC.
    // The result is for use at once and not for keeping.
    thread_local CDC temp;
    temp.m_hDC = dc;
    return &temp;
}

// Text output with ETO_OPAQUE and no characters paints just the background, so no brush is needed.
// The DC keeps the new background colour afterwards.
void CDC::FillSolidRect(const RECT* rect, COLORREF color) {
    ::SetBkColor(m_hDC, color);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd->m_hWnd) {
    m_hDC = ::BeginPaint(m_hWnd, &m_ps);
}
CPaintDC::~CPaintDC() {
    ::EndPaint(m_hWnd, &m_ps);
}

// Without a window, GetDC gives the DC of the whole screen.
CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
    m_hDC = ::GetDC(m_hWnd);
}
CClientDC::~CClientDC() {
    ::ReleaseDC(m_hWnd, m_hDC);
}

// ---- CMenu -----------------------------------------------------------------

CMenu* CMenu::FromHandle(HMENU menu) {
    if (!menu) return nullptr;
    static std::map<HMENU, std::unique_ptr<CMenu>> temps;
    auto& slot = temps[menu];
    if (!slot) slot = std::make_unique<CMenu>();
    // Set on every call, because DestroyMenu or Detach on an earlier result leaves the kept
    // wrapper without its handle.
    slot->m_hMenu = menu;
    return slot.get();
}

BOOL CMenu::LoadMenu(UINT id) {
    m_hMenu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id));
    return m_hMenu != nullptr;
}

BOOL CMenu::CreatePopupMenu() {
    m_hMenu = ::CreatePopupMenu();
    return m_hMenu != nullptr;
}

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu) return FALSE;
    BOOL ok = ::DestroyMenu(m_hMenu);
    m_hMenu = nullptr;
    return ok;
}

BOOL CMenu::Attach(HMENU menu) {
    if (m_hMenu || !menu) return FALSE;
    m_hMenu = menu;
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU menu = m_hMenu;
    m_hMenu = nullptr;
    return menu;
}

CMenu* CMenu::GetSubMenu(int pos) const {
    return FromHandle(::GetSubMenu(m_hMenu, pos));
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* wnd, const RECT* rect) {
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, wnd ? wnd->m_hWnd : nullptr, rect);
}

// ---- CWnd ------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

CWnd::~CWnd() {
    if (m_hWnd) {
        HWND wnd = m_hWnd;
        // A window outliving its object no longer reaches it.
        if (m_pfnSuper && reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(wnd, GWLP_WNDPROC)) == &AfxWndProc)
            ::SetWindowLongPtrA(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        Detach();
    }
    // m_menu only borrows the window's menu through GetMenu, so the handle is let go before the
    // member is destroyed.
    m_menu.Detach();
}

// Fails for a null handle and for an object that already has a window, which must be detached
// first. A temporary wrapper of the same window is destroyed here, so pointers that FromHandle
// gave out for it earlier end with this call.
BOOL CWnd::Attach(HWND wnd) {
    if (!wnd || m_hWnd) return FALSE;
    m_hWnd = wnd;
    PermanentMap()[wnd] = this;
    auto t = TemporaryMap().find(wnd);
    if (t != TemporaryMap().end()) {
        // Without a handle, the wrapper's destructor leaves the window and the maps alone.
        t->second->m_hWnd = nullptr;
        TemporaryMap().erase(t);
    }
    return TRUE;
}

HWND CWnd::Detach() {
    HWND wnd = m_hWnd;
    if (wnd) {
        auto it = PermanentMap().find(wnd);
        // Removes the entry only if it is this object's own. A wrapper from FromHandle carries a
        // handle too, but has no entry here.
        if (it != PermanentMap().end() && it->second == this) PermanentMap().erase(it);
    }
    m_hWnd = nullptr;
    return wnd;
}

CWnd* CWnd::FromHandlePermanent(HWND wnd) {
    if (!wnd) return nullptr;
    auto it = PermanentMap().find(wnd);
    return it == PermanentMap().end() ? nullptr : it->second;
}

// Gives a result for any handle that is not null, if need be a new wrapper. Code that needs the
// program's own object should ask FromHandlePermanent, as a wrapper is a plain CWnd without the
// handlers of a derived class.
CWnd* CWnd::FromHandle(HWND wnd) {
    if (!wnd) return nullptr;
    if (CWnd* permanent = FromHandlePermanent(wnd)) return permanent;
    auto& temps = TemporaryMap();
    auto t = temps.find(wnd);
    if (t != temps.end()) {
        // Repeated calls for a living window give the same wrapper. One left over from a window
        // that is gone is replaced by a new one.
        if (::IsWindow(wnd)) return t->second.get();
        t->second->m_hWnd = nullptr;
        temps.erase(t);
    }
    // Handles of windows that are gone are dropped as new ones come.
    for (auto it = temps.begin(); it != temps.end();) {
        if (!::IsWindow(it->first)) {
            it->second->m_hWnd = nullptr;
            it = temps.erase(it);
        } else {
            ++it;
        }
    }
    auto obj = std::make_unique<CWnd>();
    obj->m_hWnd = wnd;
    CWnd* raw = obj.get();
    temps[wnd] = std::move(obj);
    return raw;
}

// Builds the class name from the arguments, so equal arguments share one window class and
// different ones get their own. The result stays valid after the call, because names keeps each
// string at a fixed address while the vector grows.
const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    static std::map<std::string, bool> registered;
    static std::vector<std::unique_ptr<std::string>> names;
    HINSTANCE instance = AfxGetInstanceHandle();
    char name[96];
    std::snprintf(name, sizeof name, "Afx:%p:%x:%p:%p:%p", static_cast<void*>(instance), classStyle,
                  static_cast<void*>(cursor), static_cast<void*>(background), static_cast<void*>(icon));
    if (!registered[name]) {
        WNDCLASSA wc{};
        wc.style = classStyle;
        wc.lpfnWndProc = &::DefWindowProcA;
        wc.hInstance = instance;
        wc.hCursor = cursor;
        wc.hbrBackground = background;
        wc.hIcon = icon;
        wc.lpszClassName = name;
        WNDCLASSA existing{};
        // The class may already exist in this module without being in the map; then it is used as
        // it is.
        if (!::GetClassInfoA(instance, name, &existing) && !::RegisterClassA(&wc)) return nullptr;
        registered[name] = true;
        names.push_back(std::make_unique<std::string>(name));
    }
    for (auto& n : names)
        if (*n == name) return n->c_str();
    return nullptr;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTA& cs) {
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, void* param) {
    CREATESTRUCTA cs{};
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = static_cast<LONG>(style);
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = menuOrId;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = param;
    // A refusal still ends in PostNcDestroy, so an object that deletes itself there is freed even
    // though it never had a window. After a FALSE the caller must not count on such an object
    // still existing.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    AfxHookWindowCreate(this);
    HWND wnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                 cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    AfxUnhookWindowCreate();
    // Uses the local handle and not m_hWnd: if WM_CREATE fails, WM_NCDESTROY has already arrived
    // and may have deleted the object.
    return wnd != nullptr;
}

BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  CCreateContext* context) {
    return CreateEx(0, className, windowName, style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), context);
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::SubclassWindow(HWND wnd) {
    // Attached before the procedure is swapped, so AfxWndProc finds the object from the first
    // message it gets.
    if (!Attach(wnd)) return FALSE;
    auto old =
        reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    if (old != &AfxWndProc) m_pfnSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    HWND ctrl = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
    return ctrl && SubclassWindow(ctrl);
}

HWND CWnd::UnsubclassWindow() {
    // The old procedure goes back while m_hWnd is still set, as Detach clears it. The window lives
    // on without the object.
    if (m_pfnSuper) ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

BOOL CWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) {
    return CCmdTarget::OnCmdMsg(id, code, extra, info);
}

CFrameWnd* CWnd::GetParentFrame() const {
    // For a popup window GetParent gives the owner, so a dialog finds the frame that owns it.
    // Windows without an attached object are passed over.
    for (HWND w = ::GetParent(m_hWnd); w; w = ::GetParent(w)) {
        CWnd* obj = FromHandlePermanent(w);
        if (obj && obj->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(obj);
    }
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
    CFrameWnd* frame =
        IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(const_cast<CWnd*>(this)) : GetParentFrame();
    while (frame) {
        CFrameWnd* up = frame->GetParentFrame();
        if (!up) break;
        frame = up;
    }
    return frame;
}

CWnd* CWnd::GetDlgItem(int id) const {
    return FromHandle(::GetDlgItem(m_hWnd, id));
}

void CWnd::GetWindowText(CString& text) const {
    int n = ::GetWindowTextLengthA(m_hWnd);
    // One more than the length, for the closing '\0': "abc" needs 4. The text is then cut to what
    // was really copied, as the length may be reported too large.
    std::string buf(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
    int got = ::GetWindowTextA(m_hWnd, buf.data(), static_cast<int>(buf.size()));
    buf.resize(static_cast<size_t>(got > 0 ? got : 0));
    text = buf;
}

void CWnd::DragAcceptFiles(BOOL accept) {
    DWORD ex = static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE));
    ex = accept ? (ex | WS_EX_ACCEPTFILES) : (ex & ~static_cast<DWORD>(WS_EX_ACCEPTFILES));
    ::SetWindowLongPtrA(m_hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>(ex));
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
    DWORD style = GetStyle();
    // Removal comes before addition, so a bit named in both ends up set. Style 5 with remove 1 and
    // add 2 becomes 6.
    DWORD changed = (style & ~remove) | add;
    if (changed == style) return FALSE;
    ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(changed));
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

void CWnd::SendMessageToDescendants(UINT msg, WPARAM wParam, LPARAM lParam, BOOL deep) {
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        ::SendMessageA(child, msg, wParam, lParam);
        if (deep) FromHandle(child)->SendMessageToDescendants(msg, wParam, lParam, TRUE);
    }
}

// The result points at a member that the next call fills again, and it borrows the menu without
// owning it.
CMenu* CWnd::GetMenu() const {
    HMENU menu = ::GetMenu(m_hWnd);
    if (!menu) return nullptr;
    m_menu.m_hMenu = menu;
    return &m_menu;
}

BOOL CWnd::SetMenu(CMenu* menu) {
    return ::SetMenu(m_hWnd, menu ? menu->m_hMenu : nullptr);
}

CMenu* CWnd::GetSystemMenu(BOOL revert) {
    m_sysMenu.m_hMenu = ::GetSystemMenu(m_hWnd, revert);
    return m_sysMenu.m_hMenu ? &m_sysMenu : nullptr;
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type) {
    if (!caption) caption = AfxGetApp() && AfxGetApp()->m_pszAppName ? AfxGetApp()->m_pszAppName : "";
    return ::MessageBoxA(m_hWnd, text, caption, type);
}

// TRUE moves the controls' contents into the variables, FALSE the other way round. The same
// DoDataExchange serves both, and the result is FALSE as soon as one field has failed or its
// control is missing.
BOOL CWnd::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return !dx.m_bFailed;
}

void CWnd::DoDataExchange(CDataExchange*) {}

const AFX_MSGMAP* CWnd::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, entries};
    return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const {
    return GetThisMessageMap();
}

// Passes on the message now being handled with the parameters it arrived with, so changes a
// handler made to its own arguments are not seen. It makes sense only inside a handler, while
// WindowProc keeps these fields set.
LRESULT CWnd::Default() {
    return DefWindowProc(m_curMsg, m_curWParam, m_curLParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages nest: BeginPaint in a WM_PAINT handler can send WM_ERASEBKGND to the same window.
    // Putting the outer values back lets a later Default still pass on WM_PAINT.
    UINT savedMsg = m_curMsg;
    WPARAM savedW = m_curWParam;
    LPARAM savedL = m_curLParam;
    m_curMsg = message;
    m_curWParam = wParam;
    m_curLParam = lParam;
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    m_curMsg = savedMsg;
    m_curWParam = savedW;
    m_curLParam = savedL;
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        *result = 0;
        return TRUE;
    }
    if (message == WM_NOTIFY) return OnNotify(wParam, lParam, result);
    if (DispatchMessageMap(message, wParam, lParam, result)) return TRUE;
    // Colours the parent does not set itself are the control's to set.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        CWnd* child = FromHandlePermanent(reinterpret_cast<HWND>(lParam));
        if (child && child != this && child->OnChildNotify(message, wParam, lParam, result)) return TRUE;
    }
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

namespace {

// Records whether an update handler enabled the command.
class CTestCmdUI : public CCmdUI {
  public:
    // Starts as TRUE, so a command without an update handler is not held back.
    BOOL m_bEnabled = TRUE;
    void Enable(BOOL on) override {
        m_bEnableChanged = TRUE;
        m_bEnabled = on;
    }
    void SetCheck(int) override {}
    void SetText(const char*) override {}
};

}  // namespace

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam);
    HWND ctrl = reinterpret_cast<HWND>(lParam);
    int code = HIWORD(wParam);
    if (ctrl) {
        CWnd* child = FromHandlePermanent(ctrl);
        LRESULT ignored = 0;
        // The control gets its own notification first, as a reflected message; the parent's
        // handlers run only if the control does not take it.
        if (child && child != this && child->OnChildNotify(WM_COMMAND, wParam, lParam, &ignored)) return TRUE;
    } else {
        // A menu item or accelerator: a disabled command does nothing.
        code = CN_COMMAND;
        // An accelerator arrives with 1 in the high word and a menu item with 0, so both are given
        // the one code CN_COMMAND. The update handlers are then asked anew, since an accelerator
        // can arrive without its menu having been opened and updated.
        CTestCmdUI state;
        state.m_nID = id;
        OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
        if (!state.m_bEnabled) return TRUE;
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!hdr) return FALSE;
    CWnd* child = FromHandlePermanent(hdr->hwndFrom);
    if (child && child != this && child->OnChildNotify(WM_NOTIFY, wParam, lParam, result)) return TRUE;
    return DispatchMessageMap(WM_NOTIFY, wParam, lParam, result);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // The added base keeps notifications about this control apart from those that its own child
    // windows send to it.
    return DispatchMessageMap(WM_REFLECT_BASE + message, wParam, lParam, result);
}

LRESULT CWnd::OnCtlColorMessage(UINT ctlType, WPARAM wParam, LPARAM lParam) {
    HBRUSH brush =
        OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), FromHandle(reinterpret_cast<HWND>(lParam)), ctlType);
    return reinterpret_cast<LRESULT>(brush);
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* wnd, UINT) {
    LRESULT result = 0;
    CWnd* child = wnd ? FromHandlePermanent(wnd->m_hWnd) : nullptr;
    // The current message fields still hold the colour message, so the control gets it unchanged.
    // This must therefore be called while that message is being handled.
    if (child && child != this && child->OnChildNotify(m_curMsg, m_curWParam, m_curLParam, &result))
        return reinterpret_cast<HBRUSH>(result);
    return reinterpret_cast<HBRUSH>(Default());
}

LRESULT CALLBACK AfxWndProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* obj = CWnd::FromHandlePermanent(wnd);
    if (!obj) return ::DefWindowProcA(wnd, message, wParam, lParam);
    LRESULT result = obj->WindowProc(message, wParam, lParam);
    // The last message a window gets. The handlers have run by now, so the old procedure can
    // return and the handle can leave the map.
    if (message == WM_NCDESTROY) {
        if (obj->m_pfnSuper) ::SetWindowLongPtrA(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(obj->m_pfnSuper));
        obj->Detach();
        // The main window's end ends the program, unless the program is a DLL's host.
        CWinApp* app = AfxGetApp();
        if (app && app->m_pMainWnd == obj) {
            app->m_pMainWnd = nullptr;
            if (!app->m_bInDll) ::PostQuitMessage(0);
        }
        // Comes last because an override may delete the object, as the print preview does; obj is
        // not touched after it.
        obj->PostNcDestroy();
    }
    return result;
}

// ---- data exchange ---------------------------------------------------------

HWND CDataExchange::PrepareCtrl(int id) {
    // After a failed field the exchange stops, as the field has the focus.
    if (m_bSaveAndValidate && m_bFailed) return nullptr;
    HWND ctrl = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    // A missing control counts as a failure in both directions, so UpdateData then returns FALSE.
    if (!ctrl) m_bFailed = TRUE;
    // Remembered for Fail and for the DDV checks, so a check has to follow directly after the
    // exchange of its own field.
    m_hWndLastControl = ctrl;
    return ctrl;
}

void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_hWndLastControl) {
        ::SetFocus(m_hWndLastControl);
        char cls[16] = {};
        ::GetClassNameA(m_hWndLastControl, cls, sizeof cls);
        // Selects the whole text of an edit field, so that typing replaces the wrong entry.
        if (lstrcmpiA(cls, "Edit") == 0) ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    m_bFailed = TRUE;
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
    // Only the first exchange subclasses the control; later ones find the handle set and do
    // nothing.
    if (control.m_hWnd) return;
    HWND ctrl = pDX->PrepareCtrl(id);
    if (ctrl) control.SubclassWindow(ctrl);
}

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
    HWND ctrl = pDX->PrepareCtrl(id);
    if (!ctrl) return;
    if (pDX->m_bSaveAndValidate)
        CWnd::FromHandle(ctrl)->GetWindowText(value);
    else
        ::SetWindowTextA(ctrl, value);
}

namespace {

CString ControlText(HWND ctrl) {
    CString text;
    CWnd::FromHandle(ctrl)->GetWindowText(text);
    return text;
}

// Accepts a decimal number with blanks around it and nothing else: " 42 " gives 42, while "42x",
// an empty text and a number too large for long are refused. On failure value is left alone.
bool ParseLong(const CString& text, long* value, bool allowSign) {
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    if (!allowSign && *p == '-') return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(p, &end, 10);
    if (end == p || errno == ERANGE) return false;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end) return false;
    *value = v;
    return true;
}

// Follows the same rule for blanks and trailing text, but takes what strtod reads, so "1e3" gives
// 1000.
bool ParseDouble(const CString& text, double* value) {
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    char* end = nullptr;
    double v = std::strtod(p, &end);
    if (end == p) return false;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end) return false;
    *value = v;
    return true;
}

void FailWith(CDataExchange* pDX, const char* message) {
    // The message box comes before Fail, so the focus that Fail sets is not taken away again by
    // the box.
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    pDX->Fail();
}

template <typename Int>
void ExchangeInt(CDataExchange* pDX, int id, Int& value, bool allowSign) {
    HWND ctrl = pDX->PrepareEditCtrl(id);
    if (!ctrl) return;
    if (pDX->m_bSaveAndValidate) {
        long v = 0;
        if (!ParseLong(ControlText(ctrl), &v, allowSign)) {
            FailWith(pDX, allowSign ? "Please enter an integer." : "Please enter a positive integer.");
            return;
        }
        // Reached only after a successful parse, so a wrong entry leaves the variable with its old
        // value.
        value = static_cast<Int>(v);
    } else {
        char buf[32];
        std::snprintf(buf, sizeof buf, allowSign ? "%ld" : "%lu", static_cast<long>(value));
        ::SetWindowTextA(ctrl, buf);
    }
}

// The shown text of a float; a value that the user did not edit comes back
// unchanged because the text is compared before it is parsed.
template <typename Real>
void ExchangeReal(CDataExchange* pDX, int id, Real& value, int digits) {
    HWND ctrl = pDX->PrepareEditCtrl(id);
    if (!ctrl) return;
    char shown[64];
    // Built in both directions: when loading it is the text to show, when saving it is what the
    // field held if nobody edited it. That holds only while value has not changed since it was
    // shown.
    std::snprintf(shown, sizeof shown, "%.*g", digits, static_cast<double>(value));
    if (pDX->m_bSaveAndValidate) {
        CString text = ControlText(ctrl);
        // A float of one third is shown as 0.333333. Parsing that text would give a slightly
        // different number, so an equal text leaves value alone.
        if (text == shown) return;
        double v = 0;
        if (!ParseDouble(text, &v)) {
            FailWith(pDX, "Please enter a number.");
            return;
        }
        value = static_cast<Real>(v);
    } else {
        ::SetWindowTextA(ctrl, shown);
    }
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int id, int& value) {
    ExchangeInt(pDX, id, value, true);
}
void DDX_Text(CDataExchange* pDX, int id, long& value) {
    ExchangeInt(pDX, id, value, true);
}
void DDX_Text(CDataExchange* pDX, int id, UINT& value) {
    ExchangeInt(pDX, id, value, false);
}
// 6 digits here and 15 for double are as many decimal digits as each type can be relied on to
// hold.
void DDX_Text(CDataExchange* pDX, int id, float& value) {
    ExchangeReal(pDX, id, value, 6);
}
void DDX_Text(CDataExchange* pDX, int id, double& value) {
    ExchangeReal(pDX, id, value, 15);
}

// The value is the button's check state: 0 for clear, 1 for checked and, with a three-state
// button, 2 for undetermined.
void DDX_Check(CDataExchange* pDX, int id, int& value) {
    HWND ctrl = pDX->PrepareCtrl(id);
    if (!ctrl) return;
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageA(ctrl, BM_GETCHECK, 0, 0));
    else
        ::SendMessageA(ctrl, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

// id names the first button of a group, and value is the position of the checked one, counted from
// 0. The walk follows the window order up to the next window with WS_GROUP, so each window in
// between counts, whatever its kind.
void DDX_Radio(CDataExchange* pDX, int id, int& value) {
    HWND ctrl = pDX->PrepareCtrl(id);
    if (!ctrl) return;
    // Stays -1 if no button is checked; loading -1 likewise clears them all, as no index equals
    // it.
    if (pDX->m_bSaveAndValidate) value = -1;
    int index = 0;
    do {
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessageA(ctrl, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
        } else {
            ::SendMessageA(ctrl, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
        ctrl = ::GetWindow(ctrl, GW_HWNDNEXT);
    } while (ctrl && !(::GetWindowLongPtrA(ctrl, GWL_STYLE) & WS_GROUP));
}

// Without a selection the index is -1, the value of CB_ERR, and loading -1 clears the selection.
void DDX_CBIndex(CDataExchange* pDX, int id, int& index) {
    HWND ctrl = pDX->PrepareCtrl(id);
    if (!ctrl) return;
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageA(ctrl, CB_GETCURSEL, 0, 0));
    else
        ::SendMessageA(ctrl, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// When loading, CB_SELECTSTRING picks the first item that begins with value, without regard to
// case. If there is none, the text is put into the control directly.
void DDX_CBString(CDataExchange* pDX, int id, CString& value) {
    HWND ctrl = pDX->PrepareCtrl(id);
    if (!ctrl) return;
    if (pDX->m_bSaveAndValidate) {
        value = ControlText(ctrl);
    } else if (::SendMessageA(ctrl, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(value.Str().c_str())) == CB_ERR) {
        ::SetWindowTextA(ctrl, value);
    }
}

// As with the combo box, -1 stands for no selection in a list box with single selection.
void DDX_LBIndex(CDataExchange* pDX, int id, int& index) {
    HWND ctrl = pDX->PrepareCtrl(id);
    if (!ctrl) return;
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageA(ctrl, LB_GETCURSEL, 0, 0));
    else
        ::SendMessageA(ctrl, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// When saving, checks the length; when loading, sets the same limit in the edit control, so that
// longer text cannot be typed in the first place.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxChars) {
    if (pDX->m_bSaveAndValidate && value.GetLength() > maxChars) {
        char text[96];
        std::snprintf(text, sizeof text, "Please enter no more than %d characters.", maxChars);
        FailWith(pDX, text);
    } else if (!pDX->m_bSaveAndValidate && pDX->m_hWndLastControl) {
        ::SendMessageA(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0);
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minValue, int maxValue) {
    // After a failed field the value is still the old one, so checking it would bring up a second
    // message.
    if (!pDX->m_bSaveAndValidate || pDX->m_bFailed) return;
    // Both limits are allowed values: with 1 and 10, 10 passes and 11 fails.
    if (value < minValue || value > maxValue) {
        char text[96];
        std::snprintf(text, sizeof text, "Please enter an integer between %d and %d.", minValue, maxValue);
        FailWith(pDX, text);
    }
}
