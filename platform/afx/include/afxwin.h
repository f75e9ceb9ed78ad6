// Windows, dialogs, controls, frames, documents, views, the application
// object and message maps of the MFC subset.
#pragma once

#include "afx.h"
#include "afxres.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <map>
#include <memory>
#include <vector>

// Turns window messages into calls of C++ member functions and wraps windows, menus, drawing
// objects, dialogs, documents and views around their Win32 handles. A message reaches the window
// object's WindowProc and OnWndMsg, which search the message map of the object's class and then of
// its bases; what no handler takes goes to DefWindowProc. Commands travel separately from target
// to target through the virtual OnCmdMsg, with a CCmdUI when a state is asked for. Document
// templates tie document, frame and view classes together, and CCreateContext carries that choice
// to the views. The application object holds the templates.
class CCmdTarget;
class CCmdUI;
class CWnd;
class CDataExchange;
class CDocument;
class CDocTemplate;
class CView;
class CFrameWnd;
class CWinApp;

// ---- message maps --------------------------------------------------------

// A handler thunk: calls the member function of the entry with the message's
// arguments; returns false to pass the message on.
using AFX_PMSG = bool (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam, LRESULT* result);

// One row of a message map. nMessage decides which other fields count: a row for a plain window
// message leaves the code and ids at 0, while a command or notification row also needs its code
// and id range to match.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // WM_COMMAND, WM_NOTIFY, a reflected message or another message
    UINT nCode;     // control notification code, CN_COMMAND or CN_UPDATE_COMMAND_UI
    UINT nID;       // first control or command id
    // A row for a single id repeats nID here, so one range test serves both kinds of row.
    UINT nLastID;   // last id of a range
    AFX_PMSG pfn;   // none at the end of the table
};

struct AFX_MSGMAP {
    // A function and not a pointer to the base's map, because that map is a static inside a
    // function and comes into being on the first call.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Tells OnCmdMsg to report whether a handler exists without calling it.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
};

// Equal to BN_CLICKED, which is also 0. A button click and a menu command with the same id
// therefore match the same rows, and ON_COMMAND can handle a button.
constexpr int CN_COMMAND = 0;
// Becomes 0xFFFFFFFF in the unsigned nCode. The notification code in WM_COMMAND has 16 bits, so no
// control can send this value by accident.
constexpr int CN_UPDATE_COMMAND_UI = -1;
// Messages a parent reflects back to the control that sent them.
constexpr UINT WM_REFLECT_BASE = 0xBC00;
// Sent to frames and bars at idle time to update their command states.
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
constexpr UINT WM_INITIALUPDATE = 0x0364;

// Declares two functions: the static one lets a derived map link to this class, the virtual one
// finds the map of the object's real class. The access level stays protected after the macro.
#define DECLARE_MESSAGE_MAP()                     \
  protected:                                      \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

// Opens a function and an array that END_MESSAGE_MAP closes, so nothing but ON_ rows may stand
// between the two. The aliases ThisClass and TheBaseClass let the rows and the closing macro do
// without the class names; the class has to be complete at this point.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)          \
    const AFX_MSGMAP* theClass::GetMessageMap() const { \
        return GetThisMessageMap();                     \
    }                                                   \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {   \
        using ThisClass = theClass;                     \
        using TheBaseClass = baseClass;                 \
        static_assert(sizeof(ThisClass) > 0);           \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {
// The row with a null pfn ends the table, which has no stored length. A search would run past the
// array without it.
#define END_MESSAGE_MAP()                                                                     \
    { 0, 0, 0, 0, nullptr }                                                                   \
    }                                                                                         \
    ;                                                                                         \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, _messageEntries}; \
    return &messageMap;                                                                       \
    }

// A lambda without captures, so it converts to the plain function pointer AFX_PMSG. It stands
// inside a member function of the class and may therefore call protected handlers. The downcast
// holds because the row is in the map of ThisClass. It returns true whatever the handler did, so a
// handler that wants the default treatment as well has to call Default() or its base version.
#define AFX_THUNK(body)                                                        \
    [](CCmdTarget* t, WPARAM wParam, LPARAM lParam, LRESULT* result) -> bool { \
        (void)wParam;                                                          \
        (void)lParam;                                                          \
        (void)result;                                                          \
        auto* self = static_cast<ThisClass*>(t);                               \
        body;                                                                  \
        return true;                                                           \
    }
// A thunk whose handler says whether it took the message.
#define AFX_THUNK_BOOL(body)                                                   \
    [](CCmdTarget* t, WPARAM wParam, LPARAM lParam, LRESULT* result) -> bool { \
        (void)wParam;                                                          \
        (void)lParam;                                                          \
        (void)result;                                                          \
        auto* self = static_cast<ThisClass*>(t);                               \
        return body;                                                           \
    }

// The casts to short keep the sign. A low word of 0xFFFB gives x = -5, where LOWORD alone would
// give 65531. Negative values occur while the mouse is captured and on monitors left of or above
// the primary one.
#define AFX_POINT_OF(lParam) CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))

#define ON_COMMAND(id, memberFxn) {WM_COMMAND, 0, (id), (id), AFX_THUNK(self->memberFxn())},
// The handler learns the id from wParam, so whoever dispatches a command row has to pass the
// command id there.
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND, 0, (id), (idLast), AFX_THUNK(self->memberFxn(static_cast<UINT>(wParam)))},
// Here lParam carries the CCmdUI pointer and not a window handle; the handler sets the state
// through it.
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                           \
    {WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), (id), (id), \
     AFX_THUNK(self->memberFxn(reinterpret_cast<CCmdUI*>(lParam)))},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                 \
    {WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), (id), (idLast), \
     AFX_THUNK(self->memberFxn(reinterpret_cast<CCmdUI*>(lParam)))},
#define ON_CONTROL(code, id, memberFxn) {WM_COMMAND, (code), (id), (id), AFX_THUNK(self->memberFxn())},
// Gives the same row as ON_COMMAND for the id, since BN_CLICKED is 0. With both in one map, just
// one of them can match first.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
// The cast is needed because notification codes such as those of the tree view are negative
// numbers kept as unsigned. The handler gets result itself and writes the answer for the sender
// through it.
#define ON_NOTIFY(code, id, memberFxn)               \
    {WM_NOTIFY, static_cast<UINT>(code), (id), (id), \
     AFX_THUNK(self->memberFxn(reinterpret_cast<NMHDR*>(lParam), result))},
// The id is 0 because the control receives its own notification and needs no id to tell it apart.
// The message is 0xBC00 + 0x0111 = 0xBD11, which keeps it away from WM_COMMAND messages sent by
// the control's own children.
#define ON_CONTROL_REFLECT(code, memberFxn) \
    {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(code), 0, 0, AFX_THUNK(self->memberFxn())},
#define ON_NOTIFY_REFLECT(code, memberFxn)                       \
    {WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(code), 0, 0, \
     AFX_THUNK(self->memberFxn(reinterpret_cast<NMHDR*>(lParam), result))},
// The handler gets both parameters raw and its return value becomes the result of the message. The
// row ignores code and ids.
#define ON_MESSAGE(message, memberFxn) {(message), 0, 0, 0, AFX_THUNK(*result = self->memberFxn(wParam, lParam))},

// The return value goes back to Windows: 0 goes on with the creation, -1 makes it fail and
// destroys the window.
#define ON_WM_CREATE() \
    {WM_CREATE, 0, 0, 0, AFX_THUNK(*result = self->OnCreate(reinterpret_cast<LPCREATESTRUCTA>(lParam)))},
#define ON_WM_SIZE() \
    {WM_SIZE, 0, 0, 0, AFX_THUNK(self->OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)))},
#define ON_WM_CLOSE() {WM_CLOSE, 0, 0, 0, AFX_THUNK(self->OnClose())},
#define ON_WM_DESTROY() {WM_DESTROY, 0, 0, 0, AFX_THUNK(self->OnDestroy())},
#define ON_WM_SETFOCUS() \
    {WM_SETFOCUS, 0, 0, 0, AFX_THUNK(self->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))))},
#define ON_WM_KILLFOCUS() \
    {WM_KILLFOCUS, 0, 0, 0, AFX_THUNK(self->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))))},
#define ON_WM_TIMER() {WM_TIMER, 0, 0, 0, AFX_THUNK(self->OnTimer(static_cast<UINT_PTR>(wParam)))},
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, AFX_THUNK(self->OnPaint())},
#define ON_WM_ERASEBKGND() \
    {WM_ERASEBKGND, 0, 0, 0, AFX_THUNK(*result = self->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam))))},
// Five messages share one handler, told apart by the CTLCOLOR_ type. They go to OnCtlColorMessage
// first, which has the raw parameters, and not straight to the OnCtlColor a class overrides.
// WM_CTLCOLORSCROLLBAR has no row here.
#define ON_WM_CTLCOLOR()                                                                                         \
    {WM_CTLCOLORSTATIC, 0, 0, 0, AFX_THUNK(*result = self->OnCtlColorMessage(CTLCOLOR_STATIC, wParam, lParam))}, \
        {WM_CTLCOLOREDIT, 0, 0, 0, AFX_THUNK(*result = self->OnCtlColorMessage(CTLCOLOR_EDIT, wParam, lParam))}, \
        {WM_CTLCOLORBTN, 0, 0, 0, AFX_THUNK(*result = self->OnCtlColorMessage(CTLCOLOR_BTN, wParam, lParam))},   \
        {WM_CTLCOLORDLG, 0, 0, 0, AFX_THUNK(*result = self->OnCtlColorMessage(CTLCOLOR_DLG, wParam, lParam))},   \
        {WM_CTLCOLORLISTBOX, 0, 0, 0, AFX_THUNK(*result = self->OnCtlColorMessage(CTLCOLOR_LISTBOX, wParam, lParam))},
// A control colours itself: the parent reflects WM_CTLCOLOR* to it; a null
// brush leaves the colours to the parent.
#define AFX_CTLCOLOR_REFLECT(message, type)               \
    {WM_REFLECT_BASE + (message), 0, 0, 0,                \
     AFX_THUNK_BOOL((*result = reinterpret_cast<LRESULT>( \
                         self->CtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), (type)))) != 0)},
// Covers four kinds of control. There is no row for WM_CTLCOLORDLG, as a dialog gets that message
// itself and does not have it reflected from a parent.
#define ON_WM_CTLCOLOR_REFLECT()                             \
    AFX_CTLCOLOR_REFLECT(WM_CTLCOLORSTATIC, CTLCOLOR_STATIC) \
    AFX_CTLCOLOR_REFLECT(WM_CTLCOLOREDIT, CTLCOLOR_EDIT)     \
    AFX_CTLCOLOR_REFLECT(WM_CTLCOLORBTN, CTLCOLOR_BTN) AFX_CTLCOLOR_REFLECT(WM_CTLCOLORLISTBOX, CTLCOLOR_LISTBOX)
// The low word of lParam is the hit test code and the high word the mouse message. A result of
// TRUE stops further processing, so return it after setting a cursor, or the default would replace
// it.
#define ON_WM_SETCURSOR()                                                                                    \
    {WM_SETCURSOR, 0, 0, 0,                                                                                  \
     AFX_THUNK(*result = self->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), \
                                           HIWORD(lParam)))},
#define ON_WM_GETDLGCODE() {WM_GETDLGCODE, 0, 0, 0, AFX_THUNK(*result = self->OnGetDlgCode())},
#define ON_WM_CHAR() \
    {WM_CHAR, 0, 0, 0, AFX_THUNK(self->OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)))},
#define ON_WM_KEYDOWN() \
    {WM_KEYDOWN, 0, 0, 0, AFX_THUNK(self->OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)))},
#define AFX_MOUSE_ENTRY(message, memberFxn) \
    {(message), 0, 0, 0, AFX_THUNK(self->memberFxn(static_cast<UINT>(wParam), AFX_POINT_OF(lParam)))},
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_MOUSEMOVE() AFX_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
// The handler takes over the HDROP and has to release it with DragFinish once it has read the file
// names.
#define ON_WM_DROPFILES() {WM_DROPFILES, 0, 0, 0, AFX_THUNK(self->OnDropFiles(reinterpret_cast<HDROP>(wParam)))},
// wParam arrives whole, and Windows uses its low four bits itself. Mask it before comparing:
// 0xF012 & 0xFFF0 is 0xF010, which is SC_MOVE.
#define ON_WM_SYSCOMMAND() {WM_SYSCOMMAND, 0, 0, 0, AFX_THUNK(self->OnSysCommand(static_cast<UINT>(wParam), lParam))},
#define ON_WM_QUERYDRAGICON() \
    {WM_QUERYDRAGICON, 0, 0, 0, AFX_THUNK(*result = reinterpret_cast<LRESULT>(self->OnQueryDragIcon()))},
// The point is in screen coordinates. When the keyboard asked for the menu lParam is -1, which the
// signed conversion turns into the point (-1, -1); the handler then has to choose a place itself.
#define ON_WM_CONTEXTMENU()   \
    {WM_CONTEXTMENU, 0, 0, 0, \
     AFX_THUNK(self->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), AFX_POINT_OF(lParam)))},

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)

  public:
    // Offers a command (CN_COMMAND), a control notification or a command
    // state update (CN_UPDATE_COMMAND_UI, extra is the CCmdUI) to this
    // target's map; with info set it only says whether a handler exists.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info);

    // Wait cursor for long operations (nested calls count).
    void BeginWaitCursor();
    // Has to follow each BeginWaitCursor, also on early returns; CWaitCursor does that through its
    // destructor.
    void EndWaitCursor();
    void RestoreWaitCursor();

  protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    // Declared by hand because this is the first class with the function: DECLARE_MESSAGE_MAP adds
    // override, which would not compile here.
    virtual const AFX_MSGMAP* GetMessageMap() const;
    // Finds the handler for a message; true when one handled it.
    bool DispatchMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
};

// The state of one command in a menu or on a bar, given to update handlers.
class CCmdUI {
  public:
    UINT m_nID = 0;
    UINT m_nIndex = 0;
    HMENU m_hMenu = nullptr;   // the popup holding the item, or none
    CWnd* m_pOther = nullptr;  // the bar holding the button, or none
    BOOL m_bEnableChanged = FALSE;

    virtual ~CCmdUI() = default;
    // The setters are virtual so that one update handler serves a menu item, a button on a bar or
    // a status pane; the object behind the CCmdUI decides how the state is shown.
    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1);
    virtual void SetText(const char* text);
    // Asks the target's handlers; without an update handler a command
    // without a command handler is disabled when disableIfNoHandler.
    void DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);
};

// Shows the wait cursor for its lifetime.
class CWaitCursor {
  public:
    CWaitCursor();
    ~CWaitCursor();
    // A copy would end the wait cursor a second time and upset the nesting count.
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    // Use it after something else has changed the cursor, such as a message box shown in the
    // middle of the work.
    void Restore();
};

// ---- geometry --------------------------------------------------------------

class CPoint : public POINT {
  public:
    // This class, CSize and CRect add no fields to the Win32 structures they derive from, so their
    // addresses can go straight to API functions.
    CPoint() : POINT{0, 0} {}
    CPoint(int x0, int y0) : POINT{x0, y0} {}
    CPoint(POINT p) : POINT(p) {}
    friend bool operator==(const CPoint& a, const CPoint& b) { return a.x == b.x && a.y == b.y; }
};

class CSize : public SIZE {
  public:
    CSize() : SIZE{0, 0} {}
    CSize(int cx0, int cy0) : SIZE{cx0, cy0} {}
};

class CRect : public RECT {
  public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& r) : RECT(r) {}
    // Right and bottom lie just outside the rectangle, so no 1 is added: CRect(10, 20, 110, 70) is
    // 100 wide and 50 high. Swapped sides give a negative value.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    // Integer division drops the remainder: with left 0 and right 5 the centre is at x = 2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    // The left and top edges count as inside, the right and bottom ones do not: CRect(0, 0, 10,
    // 10) holds (9, 9) but not (10, 10).
    BOOL PtInRect(POINT p) const { return ::PtInRect(this, p); }
    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    // Moves each side inwards, so the width shrinks by twice dx: CRect(0, 0, 100, 50) deflated by
    // (10, 5) becomes (10, 5, 90, 45).
    void DeflateRect(int dx, int dy) { ::InflateRect(this, -dx, -dy); }
    void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
    // Lets a CRect stand where a function fills in a RECT*, as in GetClientRect(rect) without the
    // address operator.
    operator LPRECT() { return this; }
    operator const RECT*() const { return this; }
};

// ---- GDI -----------------------------------------------------------------

class CGdiObject : public CObject {
  public:
    // The object owns its handle. Select it out of every device context before it goes, since
    // Windows does not delete a pen or brush that is still selected.
    ~CGdiObject() override { DeleteObject(); }
    HGDIOBJ m_hObject = nullptr;
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    BOOL DeleteObject();
};

class CBrush : public CGdiObject {
  public:
    CBrush() = default;
    // A constructor cannot report failure; m_hObject is null when no brush could be made.
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CPen : public CGdiObject {
  public:
    BOOL CreatePen(int style, int width, COLORREF color);
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

class CFont : public CGdiObject {
  public:
    // pointSize in tenths of a point, as for the screen.
    BOOL CreatePointFont(int pointSize, const char* faceName, class CDC* dc = nullptr);
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

// Holds a device context without owning it: the class has no destructor that releases m_hDC.
// Getting and giving back the context is the task of derived classes such as CPaintDC and
// CClientDC.
class CDC : public CObject {
  public:
    HDC m_hDC = nullptr;
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    // A temporary object for a handle, valid while the message is handled.
    static CDC* FromHandle(HDC dc);

    BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
    BOOL TextOut(int x, int y, const CString& text) { return ::TextOutA(m_hDC, x, y, text, text.GetLength()); }
    int DrawText(const CString& text, LPRECT rect, UINT format) {
        return ::DrawTextA(m_hDC, text, text.GetLength(), rect, format);
    }
    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    // Returns the handle selected before, not an object. Keep it and select it again with the
    // other overload before the new object is destroyed. The pointer must not be null.
    HGDIOBJ SelectObject(CGdiObject* object) { return ::SelectObject(m_hDC, object->m_hObject); }
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
    void FillSolidRect(const RECT* rect, COLORREF color);
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    BOOL MoveTo(int x, int y) { return ::MoveToEx(m_hDC, x, y, nullptr); }
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }
    BOOL IsPrinting() const { return m_bPrinting; }
    BOOL m_bPrinting = FALSE;
};

class CPaintDC : public CDC {
  public:
    // For use while WM_PAINT is handled, and once per message. Painting has to go through
    // BeginPaint and EndPaint, because these mark the window as painted; otherwise Windows would
    // send WM_PAINT again and again.
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps{};

  private:
    // Kept for the end of painting, as EndPaint takes the window besides the PAINTSTRUCT.
    HWND m_hWnd;
};

class CClientDC : public CDC {
  public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

  private:
    // ReleaseDC takes the window as well as the context, so the object has to remember it.
    HWND m_hWnd;
};

class CMenu : public CObject {
  public:
    CMenu() = default;
    // Does not destroy the menu, unlike CGdiObject with its handle. A menu set on a window goes
    // with that window; any other needs a call of DestroyMenu.
    ~CMenu() override = default;
    HMENU m_hMenu = nullptr;
    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }
    static CMenu* FromHandle(HMENU menu);

    BOOL LoadMenu(UINT id);
    BOOL CreatePopupMenu();
    BOOL DestroyMenu();
    BOOL Attach(HMENU menu);
    HMENU Detach();
    // The meaning of idNewItem depends on flags: with MF_POPUP it is the handle of the submenu
    // cast to UINT_PTR, otherwise the command id.
    BOOL AppendMenu(UINT flags, UINT_PTR idNewItem = 0, const char* newItem = nullptr) {
        return ::AppendMenuA(m_hMenu, flags, idNewItem, newItem);
    }
    CMenu* GetSubMenu(int pos) const;
    // Windows answers -1 for a bad handle, which the cast turns into 0xFFFFFFFF; a loop bounded by
    // this count needs a valid menu.
    UINT GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
    // Gives 0xFFFFFFFF for an item that opens a submenu and 0 for a separator, so filter both
    // before using the value as a command.
    UINT GetMenuItemID(int pos) const { return ::GetMenuItemID(m_hMenu, pos); }
    // id is a command id unless the enable argument also holds MF_BYPOSITION, which makes it a
    // zero-based position.
    UINT EnableMenuItem(UINT id, UINT enable) { return ::EnableMenuItem(m_hMenu, id, enable); }
    UINT CheckMenuItem(UINT id, UINT check) { return ::CheckMenuItem(m_hMenu, id, check); }
    UINT GetMenuState(UINT id, UINT flags) const { return ::GetMenuState(m_hMenu, id, flags); }
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* wnd, const RECT* rect = nullptr);
};

// ---- windows -------------------------------------------------------------

// What a frame's creation passes on to the views it makes.
struct CCreateContext {
    // This record owns none of the objects it points to. Fill in what the view needs before the
    // frame is created, because views are made while that call is still running.
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

// Ties a C++ object to one window handle, though the two live separately: an object can exist
// without a window, and Detach parts them again. Most small methods pass m_hWnd straight to Win32,
// so they need a window that has been created or attached.
class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)

  public:
    CWnd() = default;
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    BOOL Attach(HWND wnd);
    // Gives the handle to the caller without destroying the window, which from then on no longer
    // belongs to this object.
    HWND Detach();
    // The window object of a handle: the attached one, or a temporary
    // object kept until the handle's window is destroyed.
    static CWnd* FromHandle(HWND wnd);
    // The attached object of a handle, or none.
    static CWnd* FromHandlePermanent(HWND wnd);

    // Creates a window whose messages reach this object from the first one.
    virtual BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                          int width, int height, HWND parent, HMENU menuOrId, void* param = nullptr);
    virtual BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
                        UINT id, CCreateContext* context = nullptr);
    // Virtual because not every window ends the same way: an MDI child overrides it, as its MDI
    // client window has to take part.
    virtual BOOL DestroyWindow();
    // Makes this object receive the messages of an existing window first.
    BOOL SubclassWindow(HWND wnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
    // Looks at a message before it is translated and dispatched; true means it has been used up.
    // Accelerators and dialog keys are handled at this stage.
    virtual BOOL PreTranslateMessage(MSG* msg);
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;

    CWnd* GetDlgItem(int id) const;
    // For a top-level window that has an owner, Windows returns the owner here.
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    CFrameWnd* GetParentFrame() const;
    CFrameWnd* GetTopLevelFrame() const;
    void SetWindowText(const char* text) { ::SetWindowTextA(m_hWnd, text); }
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    void SetDlgItemText(int id, const char* text) { ::SetDlgItemTextA(m_hWnd, id, text); }
    BOOL ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    void GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }
    void GetWindowRect(RECT* rect) const { ::GetWindowRect(m_hWnd, rect); }
    void ClientToScreen(POINT* p) const { ::ClientToScreen(m_hWnd, p); }
    void ScreenToClient(POINT* p) const { ::ScreenToClient(m_hWnd, p); }
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE) {
        ::MoveWindow(m_hWnd, x, y, width, height, repaint);
    }
    // Turns edges into a size: {10, 20, 110, 70} moves the window to (10, 20) with width 100 and
    // height 50.
    void MoveWindow(const RECT* rect, BOOL repaint = TRUE) {
        MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
    }
    // A null after is the same value as HWND_TOP, so the window comes to the top of the order
    // unless flags hold SWP_NOZORDER.
    BOOL SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags) {
        return ::SetWindowPos(m_hWnd, after ? after->m_hWnd : nullptr, x, y, cx, cy, flags);
    }
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    // Returns the window that had the focus before, not this one.
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
    CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
    static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
    // Without proc the ticks arrive as WM_TIMER with this id. Setting a timer again with the same
    // id replaces the running one.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr) {
        return ::SetTimer(m_hWnd, id, elapse, proc);
    }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
    void DragAcceptFiles(BOOL accept = TRUE);
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_STYLE)); }
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageA(m_hWnd, msg, wParam, lParam);
    }
    // Returns before the message is handled, so a pointer in wParam or lParam must not refer to a
    // local variable of the caller.
    BOOL PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::PostMessageA(m_hWnd, msg, wParam, lParam);
    }
    // Sends to every descendant (or only the children).
    void SendMessageToDescendants(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE);
    // Returns the icon used before. The window does not take ownership, so the icon has to exist
    // as long as the window shows it.
    HICON SetIcon(HICON icon, BOOL bigIcon) {
        return reinterpret_cast<HICON>(
            SendMessage(WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
    }
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* menu);
    void DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
    CMenu* GetSystemMenu(BOOL revert);
    int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);

    // Runs DoDataExchange in one of two directions: TRUE reads the controls into the variables,
    // FALSE shows the variables in the controls. Note that the default is reading; after changing
    // a variable in code pass FALSE, or the old control text would overwrite it.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    // Updates the command states of this window's own controls (bars).
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
        (void)target;
        (void)disableIfNoHandler;
    }

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

  protected:
    // One function serves both directions: an override lists its DDX_ and DDV_ calls once, and pDX
    // tells them which way to move the data. It must not assume that the variables are being
    // filled.
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The handling of a message: map, commands, notifications.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // WM_COMMAND: reflected to the control first, then routed as a command.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // WM_NOTIFY: reflected to the control first, then this window's map.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A notification reflected from the parent; true when handled.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // After the last message: frames and views delete themselves here.
    virtual void PostNcDestroy() {}
    // WM_CTLCOLOR* of the map: the brush, or the default one.
    LRESULT OnCtlColorMessage(UINT ctlType, WPARAM wParam, LPARAM lParam);
    // Whoever returns the brush keeps it. It has to outlive the painting, so hold it in a member
    // and do not make a new one on each call.
    virtual HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlType);

    // Passes the message being handled to the default procedure.
    LRESULT Default();
    // These base handlers ignore their arguments and let Default() pass on the message stored in
    // m_curMsg, m_curWParam and m_curLParam. A derived handler that calls its base version with
    // changed arguments therefore still sends on the original values. They are not virtual: a
    // derived handler runs because the map of its class names it.
    int OnCreate(LPCREATESTRUCTA) { return static_cast<int>(Default()); }
    void OnSize(UINT, int, int) { Default(); }
    void OnClose() { Default(); }
    void OnDestroy() { Default(); }
    void OnSetFocus(CWnd*) { Default(); }
    void OnKillFocus(CWnd*) { Default(); }
    void OnTimer(UINT_PTR) { Default(); }
    void OnPaint() { Default(); }
    BOOL OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
    BOOL OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
    UINT OnGetDlgCode() { return static_cast<UINT>(Default()); }
    void OnChar(UINT, UINT, UINT) { Default(); }
    void OnKeyDown(UINT, UINT, UINT) { Default(); }
    void OnLButtonDown(UINT, CPoint) { Default(); }
    void OnLButtonUp(UINT, CPoint) { Default(); }
    void OnLButtonDblClk(UINT, CPoint) { Default(); }
    void OnRButtonDown(UINT, CPoint) { Default(); }
    void OnRButtonUp(UINT, CPoint) { Default(); }
    void OnMouseMove(UINT, CPoint) { Default(); }
    void OnContextMenu(CWnd*, CPoint) { Default(); }
    void OnDropFiles(HDROP) { Default(); }
    void OnSysCommand(UINT, LPARAM) { Default(); }
    HCURSOR OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT CALLBACK AfxCbtFilterHook(int, WPARAM, LPARAM);
    friend class CWinApp;
    friend class CDialog;
    friend class CFrameWnd;

    // The message being handled, for Default().
    UINT m_curMsg = 0;
    // Meaningful just while a message is being handled, so Default() has no place outside a
    // handler.
    WPARAM m_curWParam = 0;
    LPARAM m_curLParam = 0;
    // The window procedure this object's window had before it was subclassed.
    WNDPROC m_pfnSuper = nullptr;

  private:
    CMenu m_sysMenu;
    // GetMenu can hand out a CMenu pointer because the object lives here in the window; mutable
    // lets that const method fill it in. Destroying the window object ends the pointer too, while
    // the menu itself stays, since CMenu does not destroy its handle.
    mutable CMenu m_menu;
};

// The procedure of every window an object of this library owns.
LRESULT CALLBACK AfxWndProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam);
// Attaches the object whose window is being created before its first message.
LRESULT CALLBACK AfxCbtFilterHook(int code, WPARAM wParam, LPARAM lParam);
// A window class with these styles, cursor, brush and icon, registered once.
const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                                HICON icon = nullptr);

// ---- data exchange -------------------------------------------------------

class CDataExchange {
  public:
    CDataExchange(CWnd* dlg, BOOL saveAndValidate) : m_pDlgWnd(dlg), m_bSaveAndValidate(saveAndValidate) {}
    CWnd* m_pDlgWnd;
    // TRUE moves data from the controls to the variables, FALSE the other way.
    BOOL m_bSaveAndValidate;
    BOOL m_bFailed = FALSE;
    // Fail() gives this control the focus. A DDV_ call therefore has to come directly after the
    // DDX_ call for the same control, or the user would be sent to the wrong field.
    HWND m_hWndLastControl = nullptr;
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id) { return PrepareCtrl(id); }
    // Gives the last prepared control the focus and ends the exchange.
    void Fail();
};

// Subclasses the dialog's control by the control object (once), so the
// object's own handlers run.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
// The type of the variable picks the overload and with it the conversion between text and value,
// so changing a member from int to double also changes what the field accepts.
void DDX_Text(CDataExchange* pDX, int id, CString& value);
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, UINT& value);
void DDX_Text(CDataExchange* pDX, int id, long& value);
void DDX_Text(CDataExchange* pDX, int id, float& value);
void DDX_Text(CDataExchange* pDX, int id, double& value);
void DDX_Check(CDataExchange* pDX, int id, int& value);
// id is the first button of the group and value the zero-based position of the checked one, with
// -1 for none. The buttons have to follow each other in tab order, and the first needs WS_GROUP.
void DDX_Radio(CDataExchange* pDX, int id, int& value);
// An index of -1 stands for no selection, so test it before using it in an array.
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
void DDX_CBString(CDataExchange* pDX, int id, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int id, int& index);
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxChars);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minValue, int maxValue);

// ---- dialogs -------------------------------------------------------------

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

  public:
    // Only stores the template and the parent; the window appears with DoModal or Create. An
    // override that touches controls therefore belongs in OnInitDialog and not in the constructor.
    explicit CDialog(UINT templateId = 0, CWnd* parent = nullptr) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

    virtual INT_PTR DoModal();
    // A modeless dialog; DestroyWindow ends it.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    void EndDialog(int result);
    // Runs a message loop until EndModalLoop; returns its result.
    int RunModalLoop(DWORD flags = 0);
    void EndModalLoop(int result);
    BOOL ContinueModal() const { return m_bContinueModal; }
    // With both parameters 0 the focus goes to the next control in tab order.
    void NextDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
    // The 1 in lParam says that wParam is a window handle. Going through WM_NEXTDLGCTL instead of
    // SetFocus also keeps the default button's border right.
    void GotoDlgCtrl(CWnd* ctrl) { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(ctrl->m_hWnd), 1); }
    BOOL PreTranslateMessage(MSG* msg) override;

    // TRUE lets the dialog give the focus to its first control; return FALSE after setting the
    // focus yourself, or that choice would be lost.
    virtual BOOL OnInitDialog();

  protected:
    virtual void OnOK();
    virtual void OnCancel();

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    BOOL m_bContinueModal = FALSE;
    // Starts at -1, which differs from IDOK (1) and IDCANCEL (2), so a dialog that never ran is
    // not taken for one the user closed.
    int m_nModalResult = -1;
    bool m_bModal = false;

    friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
};

// Follows the rules of dialog procedures: the return value says whether the message was handled,
// and Windows does the default handling itself.
INT_PTR CALLBACK AfxDlgProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---- controls ------------------------------------------------------------

class CStatic : public CWnd {};
// Like the control classes after it, keeps no state: the methods send messages, and the control
// holds the values. Without a window they have nothing to ask.
class CButton : public CWnd {
  public:
    // Returns 0 for unchecked, 1 for checked and 2 for the undetermined state of a three-state
    // box, so comparing with 1 is stricter than testing for nonzero.
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
};
class CEdit : public CWnd {
  public:
    void SetReadOnly(BOOL readOnly = TRUE) { SendMessage(EM_SETREADONLY, readOnly); }
    // SetSel(0, -1) selects the whole text, and a start of -1 removes the selection. Changing the
    // selection does not scroll, hence the second message unless noScroll is set.
    void SetSel(int start, int end, BOOL noScroll = FALSE) {
        SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end);
        if (!noScroll) SendMessage(EM_SCROLLCARET);
    }
    // Without a selection the text goes in at the caret, so SetSel to the end followed by this
    // call appends. By default the change cannot be undone.
    void ReplaceSel(const char* text, BOOL canUndo = FALSE) {
        SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text));
    }
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
    // The message wants the columns in wParam and the lines in lParam, the reverse of the argument
    // order here.
    void LineScroll(int lines, int chars = 0) { SendMessage(EM_LINESCROLL, static_cast<WPARAM>(chars), lines); }
    // 0 does not forbid input; it sets the largest limit the control allows.
    void LimitText(int chars = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(chars)); }
    BOOL SetTabStops(int count, const int* stops) {
        return static_cast<BOOL>(
            SendMessage(EM_SETTABSTOPS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(stops)));
    }
};

class CComboBox : public CWnd {
  public:
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    // Gives -1 when nothing is selected; check that before passing the result to GetItemData or
    // GetLBText.
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    // An index of -1 clears the selection. The parent gets no CBN_SELCHANGE for a change made this
    // way, so run the handler's work yourself if it is needed.
    int SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
    // A sorted box puts the text where it belongs, not at the end. Use the returned index for
    // SetItemData instead of GetCount() - 1.
    int AddString(const char* text) {
        return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    // Keeps the given position even in a sorted box; an index of -1 appends.
    int InsertString(int index, const char* text) {
        return static_cast<int>(
            SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    // Later entries move up by one, so a loop that deletes several should run from the last index
    // to the first.
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
    // An invalid index gives CB_ERR, the same bits as stored data of -1, so the two cannot be told
    // apart by the result.
    DWORD_PTR GetItemData(int index) const {
        return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
    }
    int SetItemData(int index, DWORD_PTR data) {
        return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    // The search begins after start and wraps round; -1 covers the list from its first entry.
    // Upper and lower case count as equal.
    int FindStringExact(int start, const char* text) const {
        return static_cast<int>(
            SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    void GetLBText(int index, CString& text) const;
};

class CListBox : public CWnd {
  public:
    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    // Meant for list boxes with single selection; with multiple selection LB_GETCURSEL reports the
    // item with the focus, selected or not.
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    int SetCurSel(int index) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index))); }
    int AddString(const char* text) {
        return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    int InsertString(int index, const char* text) {
        return static_cast<int>(
            SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }
    DWORD_PTR GetItemData(int index) const {
        return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index)));
    }
    int SetItemData(int index, DWORD_PTR data) {
        return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    void GetText(int index, CString& text) const;
    // Drops the entries but not what their item data points to; free such objects before this
    // call.
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
};

// ---- documents, views and frames -------------------------------------------

// The state of one print job or preview, given to the view's print steps.
struct CPrintInfo {
    PRINTDLGA* m_pPD = nullptr;
    BOOL m_bPreview = FALSE;
    // A view that cannot tell its page count in advance can clear this in OnPrepareDC to end the
    // job.
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nMinPage = 1;
    // Pages count from 1 and the range starts as a single page. A view with more has to call
    // SetMaxPage before printing begins, normally in OnPreparePrinting.
    UINT m_nMaxPage = 1;
    CRect m_rectDraw;
    void SetMaxPage(UINT page) { m_nMaxPage = page; }
};

// Holds the data of one file and a list of the views showing it. The views are borrowed pointers:
// they belong to their windows and delete themselves, so the list has to lose a view before that
// view is gone.
class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)

  public:
    CDocument() = default;
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const char* title);
    const CString& GetPathName() const { return m_strPathName; }
    virtual void SetPathName(const char* path, BOOL addToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    // Virtual and not const, so a document can work out its state when asked instead of relying on
    // the flag.
    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

    void AddView(CView* view);
    // With m_bAutoDelete set the document may end together with its last view, so do not use it
    // after this call.
    void RemoveView(CView* view);
    // A reference to the live list. Closing a view changes it, so copy the list before a loop that
    // may close views.
    const std::vector<CView*>& Views() const { return m_views; }
    // sender is the view that made the change and already shows it, so it is left out; pass null
    // to reach the others and it alike. The hint values are an agreement between a document and
    // its views, with 0 and null for a full update.
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);
    void UpdateFrameCounts();

    // Saves and loads nothing here. An override handles both directions and has to read the fields
    // in the order it writes them, asking IsStoring() which way to go.
    virtual void Serialize(CArchive& ar) { (void)ar; }
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(const char* path);
    virtual BOOL OnSaveDocument(const char* path);
    virtual void OnCloseDocument();
    // An override empties the data and has to cope with a document that is already empty, since
    // one document object can serve several files in turn.
    virtual void DeleteContents() {}
    // Asks the save question of a modified document; false to stay.
    virtual BOOL SaveModified();
    virtual BOOL CanCloseFrame(CFrameWnd* frame);
    virtual void PreCloseFrame(CFrameWnd* frame) { (void)frame; }
    // Save (replace true: the path may change) through the file dialog.
    virtual BOOL DoSave(const char* path, BOOL replace = TRUE);
    BOOL DoFileSave();
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;

    // Stays until the last view goes.
    BOOL m_bAutoDelete = TRUE;

  protected:
    void OnFileClose();
    void OnFileSave();
    void OnFileSaveAs();
    DECLARE_MESSAGE_MAP()

    CString m_strTitle;
    CString m_strPathName;
    // Null for a document no template has taken in; code that asks the template for names or file
    // types has to test it.
    CDocTemplate* m_pDocTemplate = nullptr;
    BOOL m_bModified = FALSE;
    std::vector<CView*> m_views;
    friend class CDocTemplate;
};

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)

  public:
    CDocument* GetDocument() const { return m_pDocument; }
    BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                CCreateContext* context = nullptr) override;
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;

    // Sends the first fill through OnUpdate with no sender and no hint, so a view that rebuilds
    // itself there needs no extra start-up code. An override that skips this call has to show the
    // document itself.
    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    // Serves the screen and the printer alike, so measure with the given context and not with the
    // window. IsPrinting() tells the two apart.
    virtual void OnDraw(CDC* dc) { (void)dc; }
    virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);
    virtual void OnPrint(CDC* dc, CPrintInfo* info);
    virtual BOOL OnPreparePrinting(CPrintInfo* info);
    BOOL DoPreparePrinting(CPrintInfo* info);
    virtual void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView);

  protected:
    // Protected, so code outside cannot put a plain CView on the stack or delete one. A view is
    // made with new and goes away through PostNcDestroy after its window's last message.
    ~CView() override;
    void PostNcDestroy() override;
    void OnPaint();
    int OnCreate(LPCREATESTRUCTA cs);
    void OnDestroy();
    void OnSetFocus(CWnd* old);
    LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();
    DECLARE_MESSAGE_MAP()

    CDocument* m_pDocument = nullptr;
    // Refers to the caller's record while the window is being created, so that OnCreate can find
    // the document; it must not be used later.
    CCreateContext* m_pCreatingContext = nullptr;
    bool m_bDirectPrint = false;
    friend class CDocument;
    friend class CPreviewWnd;
};

constexpr DWORD AFX_WS_DEFAULT_VIEW = WS_CHILD | WS_VISIBLE | WS_BORDER;

// A view that is a common control.
class CCtrlView : public CView {
    DECLARE_DYNAMIC(CCtrlView)

  public:
    // The class name is copied into a CString, so the caller's text need not last.
    CCtrlView(const char* className, DWORD style) : m_strClass(className), m_dwDefaultStyle(style) {}
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;

  protected:
    // Needed because CView's own OnPaint draws through OnDraw, while a control has to paint
    // itself. It is not virtual and takes effect through the WM_PAINT row in this class's map.
    void OnPaint() { Default(); }
    DECLARE_MESSAGE_MAP()

    CString m_strClass;
    DWORD m_dwDefaultStyle;
};

// A frame: menu, accelerators, icon and title from one resource id, bars,
// the view in its client area and the command routing of its views.
class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)

  public:
    CFrameWnd() = default;

    // One resource id names the menu, accelerators, icon and title together, so these resources
    // have to share it.
    virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                           CCreateContext* context = nullptr);
    BOOL Create(const char* className, const char* windowName, DWORD style = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* parent = nullptr, const char* menuName = nullptr,
                DWORD exStyle = 0, CCreateContext* context = nullptr);
    using CWnd::Create;
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;

    virtual CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* view, BOOL notify = TRUE);
    virtual CDocument* GetActiveDocument();
    // A plain frame is its own active frame. The MDI frame overrides this to give the child in
    // front, so code that wants the current view should ask the frame returned here.
    virtual CFrameWnd* GetActiveFrame() { return this; }
    // Has to run after a bar is added, shown, hidden or resized, as the view gets the space the
    // bars leave over.
    virtual void RecalcLayout(BOOL notify = TRUE);
    virtual void OnUpdateFrameTitle(BOOL addToTitle);
    virtual void ActivateFrame(int cmdShow = -1);
    virtual void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);
    void SetMessageText(const char* text);
    void SetMessageText(UINT id);
    // The bars' command states, updated at idle time.
    void OnIdleUpdateCmdUI();
    // Does nothing: bars stay where the frame lays them out and cannot be dragged to another side.
    void EnableDocking(DWORD) {}
    void DockControlBar(class CControlBar* bar, UINT = 0, const RECT* = nullptr);
    void ShowControlBar(class CControlBar* bar, BOOL show, BOOL delay);
    // Stores a plain pointer. The bar has to be removed with RemoveControlBar before it is
    // destroyed, or the next layout would use a dead object.
    void AddControlBar(class CControlBar* bar);
    void RemoveControlBar(class CControlBar* bar);
    CString GetTitle() const { return m_strTitle; }
    void SetTitle(const char* title) { m_strTitle = title; }

    static const CRect rectDefault;
    HACCEL m_hAccelTable = nullptr;
    // The number of this window among its document's windows (0: the only one).
    int m_nWindow = 0;
    // The menu shared by every frame of no document (the MDI frame's own).
    HMENU m_hMenuDefault = nullptr;
    UINT m_nIDHelp = 0;

  protected:
    // The place to put something other than one view into the frame, such as a splitter with its
    // panes. False makes the creation of the frame fail.
    virtual BOOL OnCreateClient(LPCREATESTRUCTA cs, CCreateContext* context);
    CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
    // The client rectangle left over by the bars.
    virtual void GetClientRectLessBars(RECT* rect);
    int OnCreate(LPCREATESTRUCTA cs);
    void OnClose();
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(CWnd* old);
    // The view covers the client area; without one the frame erases it.
    BOOL OnEraseBkgnd(CDC* dc) { return m_pViewActive ? TRUE : CWnd::OnEraseBkgnd(dc); }
    void OnDropFiles(HDROP drop);
    void OnInitMenuPopup(HMENU popup, UINT index, BOOL sysMenu);
    void OnMenuSelect(UINT item, UINT flags, HMENU menu);
    LRESULT OnIdleUpdateCmdUIMessage(WPARAM, LPARAM);
    BOOL OnViewBar(UINT id);
    BOOL OnUpdateViewBar(CCmdUI* ui);
    void OnUpdateKeyIndicator(CCmdUI* ui);
    void PostNcDestroy() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void UpdateFrameTitleForDocument(const char* docName);
    DECLARE_MESSAGE_MAP()

    CString m_strTitle;
    // Borrowed, and null while the frame has no view. It has to be cleared when the view goes,
    // because commands and background erasing both depend on it.
    CView* m_pViewActive = nullptr;
    std::vector<class CControlBar*> m_bars;
    UINT m_nIDTracking = 0;
    friend class CView;
    friend class CWinApp;
};

class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)

  public:
    BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                   CCreateContext* context = nullptr) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    // Null when no child is open, so test the result. maximized may be left null by callers who do
    // not need that state.
    CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
    void MDIActivate(CWnd* wnd) {
        ::SendMessageA(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(wnd->m_hWnd), 0);
    }
    // This and the next few methods just send a message to the MDI client window, which knows the
    // children and does the arranging.
    void MDICascade() { ::SendMessageA(m_hWndMDIClient, WM_MDICASCADE, 0, 0); }
    void MDITile(int type = MDITILE_HORIZONTAL) {
        ::SendMessageA(m_hWndMDIClient, WM_MDITILE, static_cast<WPARAM>(type), 0);
    }
    void MDIIconArrange() { ::SendMessageA(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0); }
    // The zeros mean starting from the active child and going to the next one.
    void MDINext() { ::SendMessageA(m_hWndMDIClient, WM_MDINEXT, 0, 0); }
    // Puts a menu (with its Window popup for the window list) on the frame.
    void MDISetMenu(HMENU menu, HMENU windowMenu);
    HMENU GetWindowMenuPopup(HMENU menuBar);
    CFrameWnd* GetActiveFrame() override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    void OnUpdateFrameMenu(HMENU menuAlt);
    void RecalcLayout(BOOL notify = TRUE) override;

    // The window between the frame and its MDI children, and their real parent. It is null until
    // OnCreateClient has run, and the MDI calls above send their messages to it.
    HWND m_hWndMDIClient = nullptr;

  protected:
    BOOL OnCreateClient(LPCREATESTRUCTA cs, CCreateContext* context) override;
    // Needed because an MDI frame has to end its messages in DefFrameProc with the client window;
    // with the plain default procedure the window list and the child's menu keys would not work.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Ids from AFX_IDM_FIRST_MDICHILD (0xFF00) upwards come from the window list in the menu and
    // belong to DefFrameProc, which activates the chosen child. They must not be taken for program
    // commands.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnWindowNew();
    void OnMDIWindowCmd(UINT id);
    void OnUpdateMDIWindowCmd(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()
};

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)

  public:
    // The default style has WS_CHILD besides WS_OVERLAPPEDWINDOW, because this frame lives inside
    // the MDI client window. Keep WS_CHILD when passing another style.
    BOOL LoadFrame(UINT resourceId, DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* parent = nullptr, CCreateContext* context = nullptr) override;
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // An MDI child has to be destroyed through WM_MDIDESTROY to the client window, so that the
    // client can activate another child and correct the window list.
    BOOL DestroyWindow() override;
    CMDIFrameWnd* GetMDIFrame() const;
    void MDIActivate();
    void MDIDestroy();
    void ActivateFrame(int cmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    void OnUpdateFrameMenu(BOOL activate, CWnd* activateWnd, HMENU menuAlt);

    // Borrowed and shared by the frames of one document type, so a closing child must leave it
    // alone.
    HMENU m_hMenuShared = nullptr;  // the template's menu

  protected:
    // The counterpart of the MDI frame's override: a child's messages have to end in
    // DefMDIChildProc, which handles maximizing, activation and the system menu.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    DECLARE_MESSAGE_MAP()
    friend class CMDIFrameWnd;
};

// ---- document templates ----------------------------------------------------

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)

  public:
    // The parts of the template's string resource ("\n" separated).
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
    // Ordered from weakest to strongest, so the best template is found by comparing values. A new
    // value has to go in at its right place in this order.
    enum Confidence {
        noAttempt,
        maybeAttemptForeign,
        maybeAttemptNative,
        yesAttemptForeign,
        yesAttemptNative,
        yesAlreadyOpen
    };

    CDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass);
    ~CDocTemplate() override;
    virtual void LoadTemplate();
    // The index counts the parts from 0: in "Editor\nDoc\nDocument" windowTitle gives "Editor",
    // docName "Doc" and fileNewName "Document". An empty part still takes up its place.
    virtual BOOL GetDocString(CString& text, DocStringIndex index) const;
    // A null path asks for a new, untitled document; otherwise the file is loaded.
    virtual CDocument* OpenDocumentFile(const char* path, BOOL makeVisible = TRUE) = 0;
    virtual void AddDocument(CDocument* doc);
    virtual void RemoveDocument(CDocument* doc);
    // Returns a copy, so a loop may close documents while it runs; the pointers in the copy do not
    // keep their documents alive.
    virtual std::vector<CDocument*> Documents() const { return m_docs; }
    // match receives the document when the file is already open, which goes with yesAlreadyOpen;
    // the caller then activates it instead of opening the file twice.
    virtual Confidence MatchDocType(const char* path, CDocument*& match);
    virtual CDocument* CreateNewDocument();
    virtual CFrameWnd* CreateNewFrame(CDocument* doc, CFrameWnd* other);
    // Comes after the frame and its views exist and the document has its data, as the views get
    // their first update here.
    virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible = TRUE);
    virtual void SetDefaultTitle(CDocument* doc);
    virtual void CloseAllDocuments(BOOL endSession);
    virtual BOOL SaveAllModified();

    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;
    // Lent to the frames the template makes, so it has to last until the last of them is closed.
    HMENU m_hMenuShared = nullptr;
    HACCEL m_hAccelTable = nullptr;

  protected:
    std::vector<CDocument*> m_docs;
};

class CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)

  public:
    using CDocTemplate::CDocTemplate;
    CDocument* OpenDocumentFile(const char* path, BOOL makeVisible = TRUE) override;
    void SetDefaultTitle(CDocument* doc) override;
    // Numbers the new documents, so that several unsaved ones have different titles.
    UINT m_nUntitledCount = 0;
};

class CSingleDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CSingleDocTemplate)

  public:
    using CDocTemplate::CDocTemplate;
    CDocument* OpenDocumentFile(const char* path, BOOL makeVisible = TRUE) override;
};

// ---- application ---------------------------------------------------------

// What the command line asks for.
class CCommandLineInfo {
  public:
    // FileNew is the first value and the default, so a start without arguments asks for a new
    // document. FileNothing is -1, outside the values 0 to 5; set it before ProcessShellCommand to
    // start without a document.
    enum {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppUnregister,
        FileNothing = -1
    } m_nShellCommand = FileNew;
    virtual ~CCommandLineInfo() = default;
    // One argument; flag: it began with '/' or '-' (which is left off).
    virtual void ParseParam(const char* param, BOOL flag, BOOL last);

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    CString m_strFileName;
    // These three names matter for FilePrintTo, where the shell passes the printer, driver and
    // port after the file name.
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;
};

class CWinApp : public CCmdTarget {
  public:
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    // A program overrides this to make its main window; FALSE ends the start. This version creates
    // nothing.
    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance();
    // The message loop of a program whose main window is not a modal dialog.
    virtual int Run();
    // Idle work: the main frame's command states; true to be called again.
    virtual BOOL OnIdle(LONG count);
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Handles one message and returns false once WM_QUIT has been taken from the queue, which ends
    // the loop.
    BOOL PumpMessage();

    BOOL Enable3dControls() { return TRUE; }
    HICON LoadIcon(UINT id) const;
    // The null module asks Windows for its own icons, so id is one of the IDI_ values and not a
    // resource of the program.
    HICON LoadStandardIcon(const char* id) const { return ::LoadIconA(nullptr, id); }
    HCURSOR LoadStandardCursor(const char* id) const { return ::LoadCursorA(nullptr, id); }
    HCURSOR LoadCursor(UINT id) const;

    // The profile: HKCU\Software\<key>\<application>.
    void SetRegistryKey(const char* key);
    void SetRegistryKey(UINT stringId);
    // The command ids for recent files run from 0xE110 to 0xE11F, so maxMRU should not go above
    // 16.
    void LoadStdProfileSettings(UINT maxMRU = 4);
    // The result is unsigned while the default is an int: a default of -1 comes back as
    // 0xFFFFFFFF, so cast to int before testing for negative values.
    UINT GetProfileInt(const char* section, const char* entry, int defaultValue);
    BOOL WriteProfileInt(const char* section, const char* entry, int value);
    CString GetProfileString(const char* section, const char* entry, const char* defaultValue = nullptr);
    BOOL WriteProfileString(const char* section, const char* entry, const char* value);
    const char* m_pszRegistryKey = nullptr;
    const char* m_pszProfileName = nullptr;

    // Documents.
    void AddDocTemplate(CDocTemplate* docTemplate);
    const std::vector<CDocTemplate*>& DocTemplates() const { return m_templates; }
    virtual CDocument* OpenDocumentFile(const char* path);
    virtual void AddToRecentFileList(const char* path);
    // The recent-file list, newest first.
    const std::vector<CString>& RecentFiles() const { return m_recentFiles; }
    // The open-file or save-file dialog built from the templates' strings.
    BOOL DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFileDialog, CDocTemplate* docTemplate);
    void CloseAllDocuments(BOOL endSession);
    BOOL SaveAllModified();
    // Useful for deciding whether the program may end: a program the shell or another caller
    // started can still have documents open without a visible main window.
    int GetOpenDocumentCount() const;

    // The command line and the shell.
    void ParseCommandLine(CCommandLineInfo& info);
    BOOL ProcessShellCommand(CCommandLineInfo& info);
    void EnableShellOpen();
    void RegisterShellFileTypes(BOOL compatibility = FALSE);

    // Printing.
    BOOL GetPrinterDeviceDefaults(PRINTDLGA* pd);
    INT_PTR DoPrintDialog(PRINTDLGA* pd);

    const char* m_pszAppName = nullptr;
    const char* m_pszExeName = nullptr;
    HINSTANCE m_hInstance = nullptr;
    // Starts as an empty string and not null, so it can be parsed before WinMain has set it.
    const char* m_lpCmdLine = "";
    int m_nCmdShow = SW_SHOWNORMAL;
    CWnd* m_pMainWnd = nullptr;
    // The object lives in a DLL: no message loop or WinMain of its own.
    BOOL m_bInDll = FALSE;

    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnAppExit();
    // The id gives the place in the list: 0xE112 - 0xE110 = 2 is the third newest file. The list
    // can change when a file is opened, so take the path from it first.
    BOOL OnOpenRecentFile(UINT id);
    void OnUpdateRecentFileMenu(CCmdUI* ui);

    // A command the shell sent by DDE: [open("path")] or [print("path")].
    virtual BOOL OnDDECommand(const char* command);

  protected:
    DECLARE_MESSAGE_MAP()

  private:
    void SaveRecentFiles();
    // Pass FALSE when just reading, so that asking for a value does not leave an empty key behind.
    HKEY GetAppRegistryKey(BOOL create);
    std::string m_appName;
    std::string m_exeName;
    std::string m_registryKey;
    std::vector<CDocTemplate*> m_templates;
    std::vector<CString> m_recentFiles;
    // Stays 0 until LoadStdProfileSettings gives a size, so a program that does not call it has no
    // recent files.
    UINT m_nMaxMRU = 0;
    // Global memory handles in the form PRINTDLG wants. Keeping them here lets the printer and
    // page settings last from one print dialog to the next.
    HGLOBAL m_hDevMode = nullptr;
    HGLOBAL m_hDevNames = nullptr;
    friend int AfxWinMain(HINSTANCE, LPSTR, int);
    friend BOOL AfxInitDllApp(HINSTANCE);
    friend class CFrameWnd;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
// The module that holds the program's resources: the EXE, or the DLL the
// library is linked into.
HINSTANCE AfxGetResourceHandle();
// Call it before anything is loaded, since dialogs, menus, strings and icons are looked up in this
// module from then on.
void AfxSetResourceHandle(HINSTANCE instance);
// A message box with the program's name as caption.
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);
// Takes the text from the string resources. A bare 0 as first argument fits both overloads equally
// and does not compile.
int AfxMessageBox(UINT stringId, UINT type = MB_OK, UINT helpId = 0);
// A string resource with "%1" replaced.
void AfxFormatString1(CString& text, UINT id, const char* arg1);
// Initialises the application object of a DLL the first time the DLL's
// windows are needed (not under the loader lock); false when InitInstance
// refused.
BOOL AfxInitDllApp(HINSTANCE dll = nullptr);
// The program entry; WinMain of the library calls it.
int AfxWinMain(HINSTANCE instance, LPSTR cmdLine, int cmdShow);
