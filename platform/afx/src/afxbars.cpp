/*
 * Builds the bars of a frame window, a splitter that tiles panes, and a view made from a dialog
 * template. Toolbars and status bars create a common control and join the parent if it is a frame;
 * their OnUpdateCmdUI then walks the buttons or panes and sends each command id to the target. The
 * splitter stores one size per row and column, and hit testing, dragging, painting and
 * RecalcLayout all work from those arrays. Its panes are found by a control id computed from row
 * and column, so a pane's id must not change. The form view is created by the dialog manager and
 * then takes the id and rectangle meant for the pane.
 */
#include "afxext.h"
#include "afximpl.h"

#include <algorithm>

// ---- CControlBar -----------------------------------------------------------

int CControlBar::CalcHeight() const {
    CRect r;
    // This is the window's present outer height, so a bar that has not been sized yet reports 0.
    GetWindowRect(&r);
    return r.Height();
}

namespace {

// The kind check is what makes the cast valid. A null parent or a plain window gives null, and the
// bar is then created without joining a frame.
CFrameWnd* FrameOf(CWnd* parent) {
    return parent && parent->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(parent) : nullptr;
}

// Common result of both resource formats. Width and height are those of one button image, not of
// the button around it.
struct ToolBarLayout {
    UINT width = 0;
    UINT height = 0;
    std::vector<UINT> items;  // command ids, 0 for a separator
};

// A toolbar resource: words of version 1, button size, count and the
// command ids; or, as GNU windres writes it, double words of button size,
// count and ids without a version.
bool ReadToolBar(const void* data, DWORD size, ToolBarLayout* layout) {
    const auto* w = static_cast<const WORD*>(data);
    // The header is four words, 8 bytes, with 2 bytes per id after it, so five items need 18
    // bytes. The size test comes first because the header words may be read only once they are
    // known to be there.
    if (size >= 8 && w[0] == 1 && size >= 8u + 2u * w[3]) {
        layout->width = w[1];
        layout->height = w[2];
        layout->items.assign(w + 4, w + 4 + w[3]);
        return true;
    }
    const auto* d = static_cast<const DWORD*>(data);
    // The header is three double words, 12 bytes, with 4 bytes per id. Capping the count at 65535
    // keeps 12 + 4 * count at 262152 or less, so the sum cannot wrap around and pass the size
    // test.
    if (size >= 12 && d[2] <= 0xFFFF && size >= 12u + 4u * d[2]) {
        layout->width = d[0];
        layout->height = d[1];
        layout->items.assign(d + 3, d + 3 + d[2]);
        return true;
    }
    return false;
}

// An integer resource type in pointer form. It may be handed to the resource functions but not
// read as a string.
const char* const kRtToolbar = MAKEINTRESOURCEA(241);

}  // namespace

// ---- CToolBar --------------------------------------------------------------

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) {
    return CreateEx(parent, TBSTYLE_FLAT, style, CRect(0, 0, 0, 0), id);
}

// The rectangle is ignored: the window starts empty and the layout gives it a size later.
BOOL CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, CRect, UINT id) {
    m_dwStyle = style & 0xFFFF00F0;
    // Of the caller's style just the child and visible bits reach the window, since the other bits
    // are meant for the bar and would mean something else to the control. The CCS flags stop the
    // toolbar from placing and sizing itself, which would work against the frame's layout.
    DWORD wndStyle = (style & (WS_CHILD | WS_VISIBLE)) | WS_CHILD | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER |
                     ctrlStyle | TBSTYLE_TOOLTIPS;
    if (!CWnd::CreateEx(0, TOOLBARCLASSNAMEA, nullptr, wndStyle, 0, 0, 0, 0, parent->m_hWnd,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))))
        return FALSE;
    // The control has to know the size of TBBUTTON before bitmaps or buttons are added, so this
    // message goes first.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    SendMessage(TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    // A style with both the top and the bottom bit counts as top.
    m_bAtBottom = (style & CBRS_ALIGN_BOTTOM) && !(style & CBRS_ALIGN_TOP);
    // The bar joins the frame last, when its window exists and its edge is settled.
    if (CFrameWnd* frame = FrameOf(parent)) frame->AddControlBar(this);
    return TRUE;
}

// Reads the toolbar resource and then the bitmap of the same id, and turns the ids into buttons. A
// missing or malformed resource returns FALSE before the control is touched.
BOOL CToolBar::LoadToolBar(UINT id) {
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(id), kRtToolbar);
    if (!found) return FALSE;
    HGLOBAL loaded = ::LoadResource(module, found);
    const void* data = loaded ? ::LockResource(loaded) : nullptr;
    ToolBarLayout layout;
    if (!data || !ReadToolBar(data, ::SizeofResource(module, found), &layout)) return FALSE;
    // The image size must be set before the bitmap is added, because the control cuts the strip by
    // it. A button is 7 pixels larger than its image each way: a 16 by 15 image gives a 23 by 22
    // button.
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(layout.width, layout.height));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(layout.width + 7, layout.height + 7));
    // Separators have no picture in the strip, so the ids 100, 0, 101 count as two images.
    int images = 0;
    for (UINT item : layout.items)
        if (item) ++images;
    TBADDBITMAP bitmap{module, id};
    SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(images), reinterpret_cast<LPARAM>(&bitmap));
    std::vector<TBBUTTON> buttons;
    int image = 0;
    for (UINT item : layout.items) {
        TBBUTTON b{};
        b.idCommand = static_cast<int>(item);
        if (b.idCommand == 0) {
            b.fsStyle = TBSTYLE_SEP;
        } else {
            // The image number advances for commands alone. With the ids 100, 0, 101 the buttons 0
            // and 2 use the images 0 and 1.
            b.iBitmap = image++;
            b.fsState = TBSTATE_ENABLED;
            b.fsStyle = TBSTYLE_BUTTON;
        }
        buttons.push_back(b);
    }
    SendMessage(TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    // The new button size changes CalcHeight, so the frame has to lay out again. A bar outside a
    // frame has no dock site.
    if (m_pDockSite) m_pDockSite->RecalcLayout();
    return TRUE;
}

UINT CToolBar::GetItemID(int index) const {
    // Starting from zeros makes an index the control rejects read as id 0, the same as a
    // separator.
    TBBUTTON b{};
    SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&b));
    return static_cast<UINT>(b.idCommand);
}

// The height comes from the button size, not from the present window: the high word is the button
// height, and a 22 pixel button gives a 26 pixel bar.
int CToolBar::CalcHeight() const {
    DWORD size = static_cast<DWORD>(SendMessage(TB_GETBUTTONSIZE));
    return HIWORD(size) + 4;
}

// One state object serves the whole walk, so index and id are both set again before each DoUpdate.
// The index counts separators too, as the control does.
void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
    CCmdUI state;
    state.m_pOther = this;
    int count = GetCount();
    for (int i = 0; i < count; ++i) {
        UINT id = GetItemID(i);
        if (id == 0) continue;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = id;
        state.DoUpdate(target, disableIfNoHandler);
    }
}

// ---- CStatusBar ------------------------------------------------------------

namespace {

// Status panes: an indicator shows its text while enabled.
class CStatusCmdUI : public CCmdUI {
  public:
    // The cast relies on OnUpdateCmdUI having put the status bar into m_pOther. The pane is
    // written just when its text differs, which spares it a repaint on the frequent updates that
    // change nothing.
    void Enable(BOOL on) override {
        m_bEnableChanged = TRUE;
        auto* bar = static_cast<CStatusBar*>(m_pOther);
        CString text = on ? AfxLibraryString(m_nID) : CString();
        if (bar->GetPaneText(static_cast<int>(m_nIndex)) != text) bar->SetPaneText(static_cast<int>(m_nIndex), text);
    }
    // A pane has no check mark. A handler that calls just SetCheck leaves the pane's text as it
    // was.
    void SetCheck(int) override {}
    void SetText(const char* text) override {
        static_cast<CStatusBar*>(m_pOther)->SetPaneText(static_cast<int>(m_nIndex), text);
    }
};

}  // namespace

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
    DWORD wndStyle = (style & WS_VISIBLE) | WS_CHILD | SBARS_SIZEGRIP;
    if (!CWnd::CreateEx(0, STATUSCLASSNAMEA, nullptr, wndStyle, 0, 0, 0, 0, parent->m_hWnd,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))))
        return FALSE;
    // A status bar counts as a bottom bar whatever alignment the style asks for.
    m_bAtBottom = TRUE;
    if (CFrameWnd* frame = FrameOf(parent)) frame->AddControlBar(this);
    return TRUE;
}

// Copies the ids, measures a width for each, sets up the parts and then fills in the first texts.
// A width of 0 marks a separator pane, which LayoutPanes stretches.
BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
    m_ids.assign(ids, ids + count);
    m_widths.clear();
    HDC dc = ::GetDC(m_hWnd);
    // Measuring needs the font the bar draws with, or the widths would not fit the text. The old
    // font goes back before the DC is released.
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
    for (UINT id : m_ids) {
        int width = 0;
        if (id != ID_SEPARATOR) {
            CString text = AfxLibraryString(id);
            SIZE size{};
            ::GetTextExtentPoint32A(dc, text, text.GetLength(), &size);
            // The 12 pixels leave room around the text: 30 pixels of text give a pane of 42. They
            // also keep an indicator with an empty string from having width 0 and passing for a
            // separator.
            width = size.cx + 12;
        }
        m_widths.push_back(width);
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    // The parts must exist before a text can be put into them.
    LayoutPanes();
    // Separators show the idle message. Indicators start blank until an update enables them.
    for (int i = 0; i < count; ++i)
        SetPaneText(i, m_ids[static_cast<size_t>(i)] == ID_SEPARATOR
                           ? AfxLibraryString(AFX_IDS_IDLEMESSAGE).Str().c_str()
                           : "");
    return TRUE;
}

// Turns the widths into the right edges the control expects. With a client width of 600, widths 0,
// 42, 42 and a grip of 17, the first pane gets 600 - 84 - 17 = 499 and the edges are 499, 541 and
// -1.
void CStatusBar::LayoutPanes() {
    if (m_ids.empty()) return;
    CRect client;
    GetClientRect(&client);
    int fixed = 0;
    for (int w : m_widths) fixed += w;
    int grip = ::GetSystemMetrics(SM_CXVSCROLL);
    std::vector<int> edges(m_ids.size());
    // The stretched pane keeps at least 40 pixels, so in a narrow window the indicators run off to
    // the right instead.
    int first = std::max(client.Width() - fixed - grip, 40);
    int x = 0;
    for (size_t i = 0; i < m_ids.size(); ++i) {
        // Each pane of width 0 gets the full remainder, so the sum works out for one separator.
        x += m_widths[i] ? m_widths[i] : first;
        // The control takes -1 as the right end of the bar.
        edges[i] = i + 1 == m_ids.size() ? -1 : x;
    }
    SendMessage(SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

BOOL CStatusBar::SetPaneText(int index, const char* text, BOOL) {
    return static_cast<BOOL>(SendMessage(SB_SETTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}

CString CStatusBar::GetPaneText(int index) const {
    // The low word holds the length and the high word the drawing style, so the result is not a
    // length as it stands.
    LRESULT n = SendMessage(SB_GETTEXTLENGTHA, static_cast<WPARAM>(index));
    // One more character than the text, for the terminator the control writes; the resize below
    // cuts it off again.
    std::string text(static_cast<size_t>(LOWORD(n)) + 1, '\0');
    SendMessage(SB_GETTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(LOWORD(n));
    return CString(text);
}

int CStatusBar::CalcHeight() const {
    // The bar places itself along the bottom when its parent's size changes.
    SendMessage(WM_SIZE);
    // The pane edges depend on the client width, so they are worked out after the resize above,
    // and the height is read last.
    const_cast<CStatusBar*>(this)->LayoutPanes();
    return CControlBar::CalcHeight();
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
    CStatusCmdUI state;
    state.m_pOther = this;
    // Here the ids come from m_ids and not from the control. The place in m_ids is also the pane
    // number, so both must keep the same order.
    for (size_t i = 0; i < m_ids.size(); ++i) {
        if (m_ids[i] == ID_SEPARATOR) continue;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = m_ids[i];
        state.DoUpdate(target, disableIfNoHandler);
    }
}

// ---- CSplitterWnd ----------------------------------------------------------

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CSplitterWnd::CreateStatic(CWnd* parent, int rows, int cols, DWORD style, UINT id) {
    // A pane id holds row * 16 + column, as GetActivePane takes it apart. More than 16 columns
    // would give two cells the same id.
    if (rows < 1 || cols < 1 || rows > 16 || cols > 16) return FALSE;
    m_nRows = rows;
    m_nCols = cols;
    m_rowSizes.assign(static_cast<size_t>(rows), 0);
    m_colSizes.assign(static_cast<size_t>(cols), 0);
    const char* cls = AfxRegisterWndClass(CS_DBLCLKS, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    CRect client;
    parent->GetClientRect(&client);
    // Clipping the children keeps the painting of the bars and background off the panes.
    return CWnd::CreateEx(0, cls, nullptr, style | WS_CHILD | WS_CLIPCHILDREN, 0, 0, client.Width(), client.Height(),
                          parent->m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* viewClass, SIZE initialSize, CCreateContext* context) {
    if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols) return FALSE;
    // The first size a column or row receives from a view stays: later views in the same column do
    // not change it, nor does a view override an earlier SetColumnInfo or SetRowInfo. A size of 0
    // counts as not set.
    if (m_colSizes[static_cast<size_t>(col)] == 0) m_colSizes[static_cast<size_t>(col)] = initialSize.cx;
    if (m_rowSizes[static_cast<size_t>(row)] == 0) m_rowSizes[static_cast<size_t>(row)] = initialSize.cy;
    CObject* obj = viewClass->CreateObject();
    if (!obj) return FALSE;
    auto* wnd = static_cast<CWnd*>(obj);
    // Works on a copy, so the caller's context keeps its own view class.
    CCreateContext ctx;
    if (context) ctx = *context;
    ctx.m_pNewViewClass = viewClass;
    if (!wnd->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW & ~WS_BORDER, CRect(0, 0, initialSize.cx, initialSize.cy),
                     this, static_cast<UINT>(IdFromRowCol(row, col)), &ctx))
        return FALSE;
    return TRUE;
}

// Gives null for a cell without a window, and for a window without a C++ object of its own.
CWnd* CSplitterWnd::GetPane(int row, int col) const {
    return FromHandlePermanent(::GetDlgItem(m_hWnd, IdFromRowCol(row, col)));
}

// Climbs from the focus window to the direct child of the splitter that contains it. When the
// focus is elsewhere, the pane found last time still counts as active. Row and col are written
// just when a pane is found.
CWnd* CSplitterWnd::GetActivePane(int* row, int* col) {
    HWND focus = ::GetFocus();
    for (HWND w = focus; w && w != m_hWnd; w = ::GetParent(w)) {
        if (::GetParent(w) == m_hWnd) {
            m_hWndLastActive = w;
            break;
        }
    }
    // The remembered pane may have been destroyed since.
    if (!m_hWndLastActive || !::IsWindow(m_hWndLastActive)) m_hWndLastActive = nullptr;
    CWnd* pane = FromHandlePermanent(m_hWndLastActive);
    if (pane) {
        // Undoes the id of IdFromRowCol: an offset of 17 is row 1, column 1.
        int id = pane->GetDlgCtrlID() - AFX_IDW_PANE_FIRST;
        if (row) *row = id / 16;
        if (col) *col = id % 16;
    }
    return pane;
}

void CSplitterWnd::SetActivePane(int row, int col) {
    if (CWnd* pane = GetPane(row, col)) {
        // Remembered here as well, so the pane counts as active even if it hands the focus on to
        // another window.
        m_hWndLastActive = pane->m_hWnd;
        pane->SetFocus();
    }
}

// Just stores the size and ignores the minimum; the panes move at the next RecalcLayout. The size
// of the last column has no effect there, since that column takes the rest.
void CSplitterWnd::SetColumnInfo(int col, int ideal, int) {
    if (col >= 0 && col < m_nCols) m_colSizes[static_cast<size_t>(col)] = ideal;
}

void CSplitterWnd::SetRowInfo(int row, int ideal, int) {
    if (row >= 0 && row < m_nRows) m_rowSizes[static_cast<size_t>(row)] = ideal;
}

// Left side of the bar after column col. With columns of 100 and 80 and a bar of 7, column 0 gives
// 100 and column 1 gives 100 + 7 + 80 = 187.
int CSplitterWnd::ColumnEdge(int col) const {
    int x = 0;
    for (int c = 0; c <= col && c < m_nCols; ++c) x += m_colSizes[static_cast<size_t>(c)] + m_cxSplitter;
    return x - m_cxSplitter;
}

void CSplitterWnd::RecalcLayout() {
    if (!m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    // The last column and row take what is left.
    int y = 0;
    for (int r = 0; r < m_nRows; ++r) {
        // With a client height of 300, a first row of 100 and a bar of 7, the last row gets 193.
        // The limit of 0 avoids a negative height when the rows above already fill the window.
        int h = r + 1 == m_nRows ? std::max(client.Height() - y, 0) : m_rowSizes[static_cast<size_t>(r)];
        int x = 0;
        for (int c = 0; c < m_nCols; ++c) {
            int w = c + 1 == m_nCols ? std::max(client.Width() - x, 0) : m_colSizes[static_cast<size_t>(c)];
            // An empty cell is skipped but still takes its space, so the panes after it stay in
            // line with their bars.
            if (HWND pane = ::GetDlgItem(m_hWnd, IdFromRowCol(r, c))) ::MoveWindow(pane, x, y, w, h, TRUE);
            x += w + m_cxSplitter;
        }
        y += h + m_cxSplitter;
    }
    // The bars are painted by the splitter itself and have to follow the panes.
    Invalidate();
}

void CSplitterWnd::OnSize(UINT type, int, int) {
    Default();
    // Minimizing leaves no useful client area, so the panes stay where they are.
    if (type != SIZE_MINIMIZED) RecalcLayout();
}

// Gives the column to the left of the bar under the point, or -1. The range is half open: a bar at
// 100 with width 7 covers 100 to 106. The last column has no bar after it.
int CSplitterWnd::HitColumnBar(CPoint p) const {
    for (int c = 0; c + 1 < m_nCols; ++c) {
        int edge = ColumnEdge(c);
        if (p.x >= edge && p.x < edge + m_cxSplitter) return c;
    }
    return -1;
}

int CSplitterWnd::HitRowBar(CPoint p) const {
    int y = 0;
    for (int r = 0; r + 1 < m_nRows; ++r) {
        y += m_rowSizes[static_cast<size_t>(r)];
        if (p.y >= y && p.y < y + m_cxSplitter) return r;
        y += m_cxSplitter;
    }
    return -1;
}

void CSplitterWnd::OnLButtonDown(UINT, CPoint p) {
    m_dragCol = HitColumnBar(p);
    // Where a column bar and a row bar cross, the column bar is taken, so one drag changes one
    // size.
    m_dragRow = m_dragCol < 0 ? HitRowBar(p) : -1;
    // Where on the bar it was taken, so the bar keeps that place under the pointer.
    if (m_dragCol >= 0) {
        // A bar at 100 taken at 103 gives an offset of 3; with the pointer at 150 its edge is then
        // at 147.
        m_dragOffset = static_cast<int>(p.x) - ColumnEdge(m_dragCol);
    } else if (m_dragRow >= 0) {
        int y = 0;
        for (int r = 0; r <= m_dragRow; ++r)
            y += m_rowSizes[static_cast<size_t>(r)] + (r < m_dragRow ? m_cxSplitter : 0);
        m_dragOffset = static_cast<int>(p.y) - y;
    }
    // Capture keeps the mouse messages coming when the pointer leaves the splitter or moves over a
    // pane.
    if (m_dragCol >= 0 || m_dragRow >= 0) SetCapture();
}

void CSplitterWnd::OnMouseMove(UINT, CPoint p) {
    // Without capture this is plain movement, not a drag.
    if (::GetCapture() != m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    if (m_dragCol >= 0) {
        // Left side of the dragged column, so the new width is the bar's edge minus this.
        int start = m_dragCol == 0 ? 0 : ColumnEdge(m_dragCol - 1) + m_cxSplitter;
        // The bar stays inside the window: from a start of 0 in a client width of 300 with a bar
        // of 7, the width ends at 293. The inner maximum is needed because std::clamp requires an
        // upper bound not below the lower one.
        m_colSizes[static_cast<size_t>(m_dragCol)] = std::clamp(static_cast<int>(p.x) - m_dragOffset - start, 0,
                                                                std::max(client.Width() - start - m_cxSplitter, 0));
    } else if (m_dragRow >= 0) {
        int start = 0;
        for (int r = 0; r < m_dragRow; ++r) start += m_rowSizes[static_cast<size_t>(r)] + m_cxSplitter;
        m_rowSizes[static_cast<size_t>(m_dragRow)] = std::clamp(static_cast<int>(p.y) - m_dragOffset - start, 0,
                                                                std::max(client.Height() - start - m_cxSplitter, 0));
    }
    RecalcLayout();
}

void CSplitterWnd::OnLButtonUp(UINT, CPoint) {
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    m_dragCol = m_dragRow = -1;
}

BOOL CSplitterWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    // Panes pass this message up to their parent, so the window is compared to leave their cursors
    // alone.
    if (wnd == this && hitTest == HTCLIENT) {
        POINT p;
        ::GetCursorPos(&p);
        ScreenToClient(&p);
        if (HitColumnBar(p) >= 0) {
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
            return TRUE;
        }
        if (HitRowBar(p) >= 0) {
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
            return TRUE;
        }
    }
    (void)message;
    return static_cast<BOOL>(Default());
}

void CSplitterWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // The bar positions come from the same sums as in the hit tests, so what is drawn is what can
    // be grabbed. Row bars are drawn last and lie on top at a crossing.
    for (int c = 0; c + 1 < m_nCols; ++c) {
        int edge = ColumnEdge(c);
        CRect bar(edge, 0, edge + m_cxSplitter, client.bottom);
        ::DrawEdge(dc.m_hDC, &bar, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
    int y = 0;
    for (int r = 0; r + 1 < m_nRows; ++r) {
        y += m_rowSizes[static_cast<size_t>(r)];
        CRect bar(0, y, client.right, y + m_cxSplitter);
        ::DrawEdge(dc.m_hDC, &bar, EDGE_RAISED, BF_RECT | BF_MIDDLE);
        y += m_cxSplitter;
    }
}

// Commands and notifications of the panes go on to the frame.
BOOL CSplitterWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The splitter's own handlers come first. After that TRUE means the message was passed on, not
    // that the parent handled it.
    if (CWnd::OnCommand(wParam, lParam)) return TRUE;
    HWND parent = ::GetParent(m_hWnd);
    if (!parent) return FALSE;
    ::SendMessageA(parent, WM_COMMAND, wParam, lParam);
    return TRUE;
}

BOOL CSplitterWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // As with commands, but the parent's answer must travel back through result, because the
    // control that sent the notification may act on it.
    if (CWnd::OnNotify(wParam, lParam, result)) return TRUE;
    HWND parent = ::GetParent(m_hWnd);
    if (!parent) return FALSE;
    *result = ::SendMessageA(parent, WM_NOTIFY, wParam, lParam);
    return TRUE;
}

// ---- CFormView -------------------------------------------------------------

IMPLEMENT_DYNAMIC(CFormView, CView)

BEGIN_MESSAGE_MAP(CFormView, CView)
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CFormView::Create(const char*, const char*, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                       CCreateContext* context) {
    // The template id comes from m_nIDHelp; the class and window names are ignored. The context is
    // held in a member so that code running while the window is created can reach it.
    m_pCreatingContext = context;
    // The hook has to surround the creation call, because that is when this object is tied to the
    // window the dialog manager makes.
    AfxHookWindowCreate(this);
    HWND wnd =
        ::CreateDialogParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nIDHelp), parent->m_hWnd, &AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    m_pCreatingContext = nullptr;
    if (!wnd) return FALSE;
    // The template's child form becomes the pane.
    ::SetWindowLongPtrA(wnd, GWLP_ID, static_cast<LONG_PTR>(id));
    ::SetWindowPos(wnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    if (style & WS_VISIBLE) ShowWindow(SW_SHOWNOACTIVATE);
    // The view may have joined a document while it was created, so it is added here just if it has
    // none.
    if (context && context->m_pCurrentDoc && !m_pDocument) context->m_pCurrentDoc->AddView(this);
    return TRUE;
}

void CFormView::OnInitialUpdate() {
    // The controls are filled from the members before the base class goes on.
    UpdateData(FALSE);
    CView::OnInitialUpdate();
}

BOOL CFormView::PreTranslateMessage(MSG* msg) {
    // Lets Tab, arrows and mnemonics move between the controls as in a dialog. Other messages take
    // the normal route.
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && m_hWnd) return ::IsDialogMessageA(m_hWnd, msg);
    return FALSE;
}

LRESULT CFormView::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return CWnd::DefWindowProc(message, wParam, lParam);
}
