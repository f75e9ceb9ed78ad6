// Bars, splitters and form views of the MFC subset.
#pragma once

#include "afxwin.h"

// A bar along a side of a frame; the frame lays it out.
class CControlBar : public CWnd {
  public:
    // The height (top and bottom bars) the bar takes.
    virtual int CalcHeight() const;
    void EnableDocking(DWORD) {}
    BOOL IsVisible() const { return m_hWnd && IsWindowVisible(); }
    BOOL m_bAtBottom = FALSE;
    CFrameWnd* m_pDockSite = nullptr;
};

constexpr DWORD CBRS_ALIGN_TOP = 0x1000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x4000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_GRIPPER = 0x00400000;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0080;
constexpr DWORD CBRS_FLOAT_MULTI = 0x0040;

// A bar of buttons from a toolbar resource.
class CToolBar : public CControlBar {
  public:
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                  CRect borders = CRect(0, 0, 0, 0), UINT id = AFX_IDW_TOOLBAR);
    // The buttons and the bitmap of toolbar resource id.
    BOOL LoadToolBar(UINT id);
    int GetCount() const { return static_cast<int>(SendMessage(TB_BUTTONCOUNT)); }
    UINT GetItemID(int index) const;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    int CalcHeight() const override;
    void SetBarStyle(DWORD style) { m_dwStyle = style; }
    DWORD GetBarStyle() const { return m_dwStyle; }

  protected:
    DWORD m_dwStyle = 0;
};

// The status line: a message pane and indicators whose texts are strings.
class CStatusBar : public CControlBar {
  public:
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);
    BOOL SetIndicators(const UINT* ids, int count);
    BOOL SetPaneText(int index, const char* text, BOOL update = TRUE);
    CString GetPaneText(int index) const;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    int CalcHeight() const override;

  protected:
    void LayoutPanes();
    std::vector<UINT> m_ids;
    std::vector<int> m_widths;
};

// A splitter with a fixed grid of panes and draggable bars between them.
class CSplitterWnd : public CWnd {
  public:
    BOOL CreateStatic(CWnd* parent, int rows, int cols, DWORD style = WS_CHILD | WS_VISIBLE,
                      UINT id = AFX_IDW_PANE_FIRST);
    BOOL CreateView(int row, int col, CRuntimeClass* viewClass, SIZE initialSize, CCreateContext* context);
    CWnd* GetPane(int row, int col) const;
    int IdFromRowCol(int row, int col) const { return AFX_IDW_PANE_FIRST + row * 16 + col; }
    // The pane holding the focus, or the last one that held it.
    CWnd* GetActivePane(int* row = nullptr, int* col = nullptr);
    void SetActivePane(int row, int col);
    void RecalcLayout();
    void SetColumnInfo(int col, int ideal, int min);
    void SetRowInfo(int row, int ideal, int min);
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    // The position of the bar after a column (the left edge of the next).
    int ColumnEdge(int col) const;

  protected:
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint p);
    void OnMouseMove(UINT flags, CPoint p);
    void OnLButtonUp(UINT flags, CPoint p);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnPaint();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // Which bar a point is on: column or row index, or -1.
    int HitColumnBar(CPoint p) const;
    int HitRowBar(CPoint p) const;
    DECLARE_MESSAGE_MAP()

    int m_nRows = 0;
    int m_nCols = 0;
    std::vector<int> m_colSizes;
    std::vector<int> m_rowSizes;
    int m_cxSplitter = 6;
    int m_dragCol = -1;
    int m_dragRow = -1;
    int m_dragOffset = 0;
    HWND m_hWndLastActive = nullptr;
};

// A view made from a dialog template.
class CFormView : public CView {
    DECLARE_DYNAMIC(CFormView)

  public:
    explicit CFormView(UINT templateId) : m_nIDHelp(templateId) {}
    BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                CCreateContext* context = nullptr) override;
    void OnInitialUpdate() override;
    BOOL PreTranslateMessage(MSG* msg) override;

  protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() { Default(); }
    DECLARE_MESSAGE_MAP()
    UINT m_nIDHelp;
};
