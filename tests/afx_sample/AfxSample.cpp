// A small MDI program that uses what the application layer offers: a
// document type with a tree view, toolbar, status bar, recent files, a form
// view in a static splitter, a modeless dialog with a menu, a subclassed
// edit and data exchange of numbers.
#include <afxcview.h>
#include <afxdisp.h>
#include <afxdlgs.h>
#include <afxext.h>

#include <vector>

#include "resource.h"

// ---- document --------------------------------------------------------------

// Lines of text, one item each; a line starting with '*' is shown bold.
class CSampleDoc : public CDocument {
    DECLARE_DYNCREATE(CSampleDoc)

  public:
    // The position of a line here is also the position of its item in the tree. The view relies on
    // this to get from an item to its line, so every change has to be followed by UpdateAllViews.
    std::vector<CString> m_lines;
    int m_count = 3;
    float m_scale = 0.1f;

    BOOL OnNewDocument() override {
        if (!CDocument::OnNewDocument()) return FALSE;
        m_lines.clear();
        return TRUE;
    }
    // Loading and saving mirror each other: ReadString drops the line end that saving puts after
    // each line, and reports false at the end of the file. The leading '*' is stored as part of
    // the text, so bold survives a round trip.
    void Serialize(CArchive& ar) override {
        if (ar.IsLoading()) {
            m_lines.clear();
            CString line;
            while (ar.ReadString(line)) m_lines.push_back(line);
        } else {
            for (const CString& line : m_lines) {
                ar.WriteString(line);
                ar.WriteString("\r\n");
            }
        }
    }
};

IMPLEMENT_DYNCREATE(CSampleDoc, CDocument)

// ---- dialogs ---------------------------------------------------------------

class CNumbersDialog : public CDialog {
  public:
    CNumbersDialog(int count, float scale) : CDialog(IDD_NUMBERS), m_count(count), m_scale(scale) {}
    int m_count;
    float m_scale;

  protected:
    // Runs in both directions: it fills the edits when the dialog opens and reads them back on OK.
    // Text that is not a number makes the exchange fail, and the dialog stays open.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, IDC_NUM_COUNT, m_count);
        DDX_Text(pDX, IDC_NUM_SCALE, m_scale);
    }
};

// A modeless log window whose menu clears the text and toggles wrapping.
class CLogDialog : public CDialog {
  public:
    CLogDialog() : CDialog(IDD_LOG) {}
    // Says who owns the object. True suits a log made with new, which deletes itself once its
    // window is gone; a log on the stack must set it to false before its window is destroyed.
    bool m_bAutoDelete = true;
    // Reads the whole text and writes it back longer. The edit must exist, so the earliest call is
    // the one in OnInitDialog.
    void Append(const char* text) {
        CString all;
        GetDlgItem(IDC_LOG_TEXT)->GetWindowText(all);
        all += text;
        SetDlgItemText(IDC_LOG_TEXT, all);
    }

  protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        Append("Log started\r\n");
        return TRUE;
    }
    // A log run in its own modal loop ends the loop; an open one closes.
    void OnOK() override {
        // ContinueModal is true only while RunModalLoop is running. In that case the window is
        // left standing and the code that started the loop destroys it; otherwise it is destroyed
        // here. The base handler is not called, because EndDialog would only hide a modeless
        // dialog.
        if (ContinueModal())
            EndModalLoop(IDOK);
        else
            DestroyWindow();
    }
    // Cancel takes the same way as OK, so a modal run ended by Cancel also returns IDOK.
    void OnCancel() override { OnOK(); }
    void PostNcDestroy() override {
        // This is the last call the window makes on its object, so nothing may touch the members
        // after it.
        if (m_bAutoDelete) delete this;
    }
    void OnCopy() {
        CString text;
        GetDlgItem(IDC_LOG_TEXT)->GetWindowText(text);
        if (!::OpenClipboard(m_hWnd)) return;
        ::EmptyClipboard();
        // The clipboard wants movable global memory, and CF_TEXT ends at a null, hence one byte
        // more than the text length.
        HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(text.GetLength()) + 1);
        if (data) {
            lstrcpyA(static_cast<char*>(::GlobalLock(data)), text);
            ::GlobalUnlock(data);
            // Once the call succeeds the system owns the block, so it is freed here only when the
            // call fails.
            if (!::SetClipboardData(CF_TEXT, data)) ::GlobalFree(data);
        }
        ::CloseClipboard();
    }
    void OnClear() { SetDlgItemText(IDC_LOG_TEXT, ""); }
    // The check mark itself holds the state: it is read from the menu and flipped, with no member
    // to keep in step.
    void OnWrap() {
        CMenu* menu = GetMenu();
        UINT state = menu->GetMenuState(ID_LOG_WRAP, MF_BYCOMMAND);
        menu->CheckMenuItem(ID_LOG_WRAP, MF_BYCOMMAND | ((state & MF_CHECKED) ? MF_UNCHECKED : MF_CHECKED));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLogDialog, CDialog)
    ON_COMMAND(ID_LOG_CLEAR, OnClear)
    ON_COMMAND(ID_LOG_WRAP, OnWrap)
    ON_COMMAND(ID_LOG_COPY, OnCopy)
END_MESSAGE_MAP()

// ---- views -----------------------------------------------------------------

class CSampleView : public CTreeView {
    DECLARE_DYNCREATE(CSampleView)

  public:
    // The cast holds because the document template in InitInstance pairs this view with
    // CSampleDoc.
    CSampleDoc* GetDocument() const { return static_cast<CSampleDoc*>(m_pDocument); }

  protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override {
        cs.style |= TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
        return CTreeView::PreCreateWindow(cs);
    }
    // Rebuilds the tree from the lines, which makes every HTREEITEM fetched earlier invalid. Items
    // are all inserted at the root, in line order. The line "*Milk" becomes a bold item "Milk",
    // without the star.
    void OnUpdate(CView*, LPARAM, CObject*) override {
        CTreeCtrl& tree = GetTreeCtrl();
        tree.DeleteAllItems();
        for (const CString& line : GetDocument()->m_lines) {
            bool bold = line.GetLength() > 0 && line[0] == '*';
            HTREEITEM item = tree.InsertItem(bold ? line.Mid(1) : line);
            if (bold) tree.SetItemState(item, TVIS_BOLD, TVIS_BOLD);
        }
    }
    void OnAddItem() {
        CSampleDoc* doc = GetDocument();
        CString text;
        // The number comes from the current size: with three lines the new one is "Item 4".
        text.Format("Item %d", static_cast<int>(doc->m_lines.size()) + 1);
        doc->m_lines.push_back(text);
        doc->SetModifiedFlag();
        doc->UpdateAllViews(nullptr);
    }
    // A double click on an item makes it bold or plain, and does not expand it.
    void OnLButtonDblClk(UINT, CPoint point) {
        CTreeCtrl& tree = GetTreeCtrl();
        HTREEITEM item = tree.HitTest(point);
        // Beside the items the tree control gets the message as usual. On an item Default is not
        // called, and that is what keeps a double click from expanding it.
        if (!item) {
            Default();
            return;
        }
        int index = 0;
        // The tree is flat, so the number of root items before this one is the index of its line.
        for (HTREEITEM i = tree.GetRootItem(); i && i != item; i = tree.GetNextSiblingItem(i)) ++index;
        CSampleDoc* doc = GetDocument();
        CString& line = doc->m_lines[static_cast<size_t>(index)];
        // Adds or strips the star: "Milk" becomes "*Milk", and "*Milk" becomes "Milk" again.
        line = line.GetLength() > 0 && line[0] == '*' ? line.Mid(1) : CString("*") + line;
        doc->SetModifiedFlag();
        doc->UpdateAllViews(nullptr);
    }
    // Right click: a context menu of the item.
    void OnRButtonDown(UINT, CPoint point) {
        CTreeCtrl& tree = GetTreeCtrl();
        HTREEITEM item = tree.HitTest(point);
        if (!item) return;
        tree.SelectItem(item);
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, ID_SAMPLE_ADD, "Add Item");
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING, ID_EDIT_CUT, "Cut");
        // The mouse point is in client coordinates, while TrackPopupMenu takes screen coordinates.
        // The chosen command comes to this view, so "Add Item" ends in OnAddItem.
        ClientToScreen(&point);
        menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
        menu.DestroyMenu();
    }
    // Dragging an item onto another moves it there.
    void OnBeginDrag(NMHDR* hdr, LRESULT* result) {
        // Both the ANSI and the wide notification arrive here. Only the item handle and the point
        // are read, and these lie at the same place in both structures.
        auto* tv = reinterpret_cast<NMTREEVIEWA*>(hdr);
        *result = 0;
        m_dragged = tv->itemNew.hItem;
        m_dropTarget = nullptr;
        // Null when the tree has no image list, so each later use is guarded and the drag works
        // without a picture. The image belongs to the caller and is deleted in OnLButtonUp.
        m_dragImage = GetTreeCtrl().CreateDragImage(m_dragged);
        if (m_dragImage) {
            m_dragImage->BeginDrag(0, CPoint(0, 0));
            CImageList::DragEnter(this, tv->ptDrag);
        }
        // With the capture, mouse moves and the button release reach this view even outside its
        // window.
        SetCapture();
    }
    void OnMouseMove(UINT, CPoint point) {
        if (m_dragged) {
            if (m_dragImage) CImageList::DragMove(point);
            HTREEITEM over = GetTreeCtrl().HitTest(point);
            // Empty space and the dragged item itself are no targets; over them the last target
            // stays in place.
            if (over && over != m_dragged) {
                // The drag image is hidden while the highlight is repainted, otherwise it would
                // leave traces on the tree.
                if (m_dragImage) CImageList::DragShowNolock(FALSE);
                GetTreeCtrl().SelectDropTarget(over);
                m_dropTarget = over;
                if (m_dragImage) CImageList::DragShowNolock(TRUE);
            }
        }
        Default();
    }
    void OnLButtonUp(UINT, CPoint) {
        if (m_dragged) {
            if (m_dragImage) {
                CImageList::DragLeave(this);
                CImageList::EndDrag();
                delete m_dragImage;
                m_dragImage = nullptr;
            }
            ::ReleaseCapture();
            CTreeCtrl& tree = GetTreeCtrl();
            tree.SelectDropTarget(nullptr);
            // Both indexes are worked out before MoveItem runs, since it rebuilds the tree and the
            // two handles are dead afterwards. That is also why they are cleared next.
            if (m_dropTarget) MoveItem(IndexOf(m_dragged), IndexOf(m_dropTarget));
            m_dragged = m_dropTarget = nullptr;
        }
        Default();
    }
    // Gives the zero-based place among the root items, which is the line index, or -1 for an item
    // that is not there; MoveItem ignores a negative index.
    int IndexOf(HTREEITEM item) {
        CTreeCtrl& tree = GetTreeCtrl();
        int index = 0;
        for (HTREEITEM i = tree.GetRootItem(); i; i = tree.GetNextSiblingItem(i), ++index)
            if (i == item) return index;
        return -1;
    }
    void MoveItem(int from, int to) {
        CSampleDoc* doc = GetDocument();
        if (from < 0 || to < 0) return;
        // A copy, because the erase below destroys the original.
        CString line = doc->m_lines[static_cast<size_t>(from)];
        doc->m_lines.erase(doc->m_lines.begin() + from);
        // The line ends up at index "to" in either direction. With A, B, C, D, moving 0 to 2 gives
        // B, C, A, D, so it lands behind its target; moving 3 to 1 gives A, D, B, C, in front of
        // it. After the erase "to" is at most the new size, which insert accepts.
        doc->m_lines.insert(doc->m_lines.begin() + to, line);
        doc->SetModifiedFlag();
        doc->UpdateAllViews(nullptr);
    }
    void OnNumbers() {
        CSampleDoc* doc = GetDocument();
        // The dialog works on copies, so Cancel leaves the document alone.
        CNumbersDialog dlg(doc->m_count, doc->m_scale);
        if (dlg.DoModal() != IDOK) return;
        // Compared before the values are taken over, so an OK without changes does not mark the
        // document as modified.
        if (dlg.m_count != doc->m_count || dlg.m_scale != doc->m_scale) doc->SetModifiedFlag();
        doc->m_count = dlg.m_count;
        doc->m_scale = dlg.m_scale;
    }
    void OnLog() {
        auto* log = new CLogDialog;
        if (log->Create(IDD_LOG, AfxGetMainWnd()))
            log->ShowWindow(SW_SHOW);
        else
            delete log;
    }
    // A batch: the log stays open in its own loop until OK, then the result is added.
    void OnBatch() {
        CLogDialog log;
        // This log lives on the stack, so PostNcDestroy must not delete it.
        log.m_bAutoDelete = false;
        if (!log.Create(IDD_LOG, AfxGetMainWnd())) return;
        log.ShowWindow(SW_SHOW);
        log.Append("Batch ran\r\n");
        // Returns when OnOK ends the loop. The window still exists then and is destroyed here,
        // before the result is looked at.
        int result = log.RunModalLoop();
        log.DestroyWindow();
        if (result != IDOK) return;
        GetDocument()->m_lines.push_back("Batch done");
        GetDocument()->SetModifiedFlag();
        GetDocument()->UpdateAllViews(nullptr);
    }
    void OnSplit();
    DECLARE_MESSAGE_MAP()

    HTREEITEM m_dragged = nullptr;
    HTREEITEM m_dropTarget = nullptr;
    CImageList* m_dragImage = nullptr;
};

IMPLEMENT_DYNCREATE(CSampleView, CTreeView)

BEGIN_MESSAGE_MAP(CSampleView, CTreeView)
    ON_COMMAND(ID_SAMPLE_ADD, OnAddItem)
    ON_COMMAND(ID_SAMPLE_NUMBERS, OnNumbers)
    ON_COMMAND(ID_SAMPLE_LOG, OnLog)
    ON_COMMAND(ID_SAMPLE_SPLIT, OnSplit)
    ON_COMMAND(ID_SAMPLE_BATCH, OnBatch)
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_NOTIFY_REFLECT(TVN_BEGINDRAGA, OnBeginDrag)
    ON_NOTIFY_REFLECT(TVN_BEGINDRAGW, OnBeginDrag)
END_MESSAGE_MAP()

// An edit that turns what is typed into capitals.
class CUpperEdit : public CEdit {
  protected:
    void OnChar(UINT ch, UINT repeat, UINT flags) {
        // Only a to z are changed: 'a' is 97 and becomes 97 - 32 = 65, which is 'A'.
        if (ch >= 'a' && ch <= 'z') ch -= 'a' - 'A';
        // The base OnChar would pass on the message as it first arrived, with the small letter, so
        // the changed character is handed to the edit directly.
        DefWindowProc(WM_CHAR, ch, MAKELPARAM(repeat, flags));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CUpperEdit, CEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()

// A label that colours itself blue and says when it was clicked.
class CBlueLabel : public CStatic {
  protected:
    void OnClicked() { SetWindowText("Clicked"); }
    HBRUSH CtlColor(CDC* dc, UINT) {
        // Colours the ground behind the letters; the returned brush fills the rest of the label.
        // The brush is a member because it must outlive this call.
        dc->SetBkColor(RGB(0, 0, 255));
        return m_brush;
    }
    DECLARE_MESSAGE_MAP()
    CBrush m_brush{RGB(0, 0, 255)};
};

BEGIN_MESSAGE_MAP(CBlueLabel, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
    ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
END_MESSAGE_MAP()

class CNameForm : public CFormView {
    DECLARE_DYNCREATE(CNameForm)

  public:
    CNameForm() : CFormView(IDD_FORM) {}

  protected:
    void OnInitialUpdate() override {
        // Comes first, as it runs DoDataExchange and so attaches m_name. The label is not part of
        // that exchange and is attached by hand, then repainted so that its own colour shows.
        CFormView::OnInitialUpdate();
        m_label.SubclassDlgItem(IDC_FORM_LABEL, this);
        m_label.Invalidate();
    }
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_FORM_NAME, m_name); }
    CUpperEdit m_name;
    CBlueLabel m_label;
};

IMPLEMENT_DYNCREATE(CNameForm, CFormView)

// A pane that paints itself in one colour, red at first; its context menu
// chooses another.
class CColourView : public CView {
    DECLARE_DYNCREATE(CColourView)

  protected:
    void OnDraw(CDC* dc) override {
        CRect r;
        GetClientRect(&r);
        CBrush brush(m_colour);
        ::FillRect(dc->m_hDC, &r, brush);
    }
    void OnRButtonDown(UINT, CPoint point) {
        CMenu menu;
        if (!menu.LoadMenu(IDR_PANEMENU)) return;
        ClientToScreen(&point);
        // A loaded menu is a menu bar, and only its submenus can pop up, so the first one is
        // tracked. The choice reaches OnColour through this view's message map.
        menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
        menu.DestroyMenu();
    }
    void OnColour() {
        CColorDialog dlg(m_colour, CC_FULLOPEN, this);
        if (dlg.DoModal() != IDOK) return;
        m_colour = dlg.GetColor();
        Invalidate();
    }
    DECLARE_MESSAGE_MAP()
    COLORREF m_colour = RGB(255, 0, 0);
};

IMPLEMENT_DYNCREATE(CColourView, CView)

BEGIN_MESSAGE_MAP(CColourView, CView)
    ON_WM_RBUTTONDOWN()
    ON_COMMAND(ID_PANE_COLOUR, OnColour)
END_MESSAGE_MAP()

// A frame of its own with a form on the left and a drawing on the right.
class CSplitFrame : public CFrameWnd {
  protected:
    // The panes are created from their runtime classes, which is why both views need the DYNCREATE
    // macros. A failure removes the splitter and returns FALSE, which makes the creation of the
    // frame fail as well.
    BOOL OnCreateClient(LPCREATESTRUCTA, CCreateContext* context) override {
        CRect client;
        GetClientRect(&client);
        if (!m_splitter.CreateStatic(this, 1, 2)) return FALSE;
        CSize half(client.Width() / 2, client.Height());
        if (!m_splitter.CreateView(0, 0, RUNTIME_CLASS(CNameForm), half, context) ||
            !m_splitter.CreateView(0, 1, RUNTIME_CLASS(CColourView), half, context)) {
            m_splitter.DestroyWindow();
            return FALSE;
        }
        m_splitter.RecalcLayout();
        return TRUE;
    }
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override {
        // Commands can arrive while the splitter has no window yet, so the handle is checked
        // before a pane is asked for. The active pane gets each command first, and the frame only
        // what the pane leaves.
        CWnd* pane = m_splitter.m_hWnd ? m_splitter.GetActivePane() : nullptr;
        if (pane && pane->OnCmdMsg(id, code, extra, info)) return TRUE;
        return CFrameWnd::OnCmdMsg(id, code, extra, info);
    }
    CSplitterWnd m_splitter;
};

void CSampleView::OnSplit() {
    // Not deleted here: a CFrameWnd deletes itself when its window is destroyed.
    auto* frame = new CSplitFrame;
    if (!frame->Create(nullptr, "Split", WS_OVERLAPPEDWINDOW, CRect(100, 100, 500, 340), nullptr)) return;
    // Sends the first update to the panes, which triggers CNameForm::OnInitialUpdate; TRUE makes
    // the frame visible. There is no document, hence the null.
    frame->InitialUpdateFrame(nullptr, TRUE);
}

// ---- frames and application ------------------------------------------------

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
};

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

class CMainFrame : public CMDIFrameWnd {
  protected:
    int OnCreate(LPCREATESTRUCTA cs) {
        // The base goes first because it creates the MDI client area. Any -1 from this method
        // stops the creation of the window, and LoadFrame then fails.
        if (CMDIFrameWnd::OnCreate(cs) == -1) return -1;
        if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                                   WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY) ||
            !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
            return -1;
        // The first pane, the separator, shows the message text; the other three show the lock
        // keys. The count passed to SetIndicators must match this array.
        static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
        if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 4)) return -1;
        // Docking has to be enabled on both the toolbar and the frame before DockControlBar.
        m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
        EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&m_wndToolBar);
        return 0;
    }
    DECLARE_MESSAGE_MAP()

    CToolBar m_wndToolBar;
    CStatusBar m_wndStatusBar;
};

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

class CSampleApp : public CWinApp {
  public:
    BOOL InitInstance() override {
        AfxEnableControlContainer();
        // Has to come before LoadStdProfileSettings, which reads the list of up to four recent
        // files from this registry place.
        SetRegistryKey("Suite Samples");
        LoadStdProfileSettings(4);
        // The application owns the template from here on. It must be added before the file types
        // are registered and the command line is run, as both work on the known templates.
        AddDocTemplate(new CMultiDocTemplate(IDR_SAMPLETYPE, RUNTIME_CLASS(CSampleDoc), RUNTIME_CLASS(CChildFrame),
                                             RUNTIME_CLASS(CSampleView)));
        auto* frame = new CMainFrame;
        if (!frame->LoadFrame(IDR_MAINFRAME)) return FALSE;
        m_pMainWnd = frame;
        frame->DragAcceptFiles();
        EnableShellOpen();
        RegisterShellFileTypes(TRUE);
        CCommandLineInfo info;
        ParseCommandLine(info);
        // Opens the file named on the command line, or a new document when none is given. The main
        // frame must exist by now to hold the child window, and is shown only afterwards.
        if (!ProcessShellCommand(info)) return FALSE;
        frame->ShowWindow(m_nCmdShow);
        frame->UpdateWindow();
        return TRUE;
    }

  protected:
    void OnAppAbout() {
        CDialog about(IDD_ABOUTBOX);
        about.DoModal();
    }
    DECLARE_MESSAGE_MAP()
};

// The three file commands go to handlers that CWinApp already has but leaves unmapped, so without
// these entries their menu items would stay disabled.
BEGIN_MESSAGE_MAP(CSampleApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
END_MESSAGE_MAP()

CSampleApp theApp;
