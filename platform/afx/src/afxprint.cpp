/*
 * Shows one page of a view's printing on screen by letting the view's own printing code draw into
 * a scaled paint DC. AfxShowPrintPreview makes a window object that takes over the printer DC.
 * Painting measures the page from that DC, and Print closes the preview before it sends the print
 * command to the view. The object deletes itself, and with it the printer DC, once its window is
 * destroyed.
 */
#include "afximpl.h"

namespace {

// The preview: one page of the view's printing, scaled to the window, with
// Print and Close buttons above it.
class CPreviewWnd : public CWnd {
  public:
    CPreviewWnd(CView* view, HDC printer) : m_pView(view), m_hPrinter(printer) {}
    ~CPreviewWnd() override { ::DeleteDC(m_hPrinter); }

  protected:
    int OnCreate(LPCREATESTRUCTA) {
        // A refusal by the default procedure is passed on, as -1 makes the creation of the window
        // fail.
        if (Default() == -1) return -1;
        HINSTANCE instance = AfxGetInstanceHandle();
        ::CreateWindowExA(0, "BUTTON", "&Print", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 4, 4, 80, 24, m_hWnd,
                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PREVIEW_PRINT)), instance, nullptr);
        ::CreateWindowExA(0, "BUTTON", "&Close", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 90, 4, 80, 24, m_hWnd,
                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PREVIEW_CLOSE)), instance, nullptr);
        return 0;
    }
    void OnPaint() {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        int pageW = ::GetDeviceCaps(m_hPrinter, HORZRES), pageH = ::GetDeviceCaps(m_hPrinter, VERTRES);
        if (pageW <= 0 || pageH <= 0) return;
        int availW = client.Width() - 20, availH = client.Height() - 52;
        // Fits the page by width first, then by height if it came out too tall. With a client of
        // 600 by 700 and a page of 4800 by 6400, width 580 gives height 773, over the 648
        // available, so the page becomes 486 by 648.
        int w = availW, h = ::MulDiv(availW, pageH, pageW);
        if (h > availH) {
            h = availH;
            w = ::MulDiv(availH, pageW, pageH);
        }
        CRect page(10, 42, 10 + w, 42 + h);
        ::FillRect(dc.m_hDC, &page, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::FrameRect(dc.m_hDC, &page, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        // Saved so that RestoreDC undoes the mapping below, which lets the view draw in printer
        // pixels.
        int saved = ::SaveDC(dc.m_hDC);
        ::SetMapMode(dc.m_hDC, MM_ANISOTROPIC);
        ::SetWindowExtEx(dc.m_hDC, pageW, pageH, nullptr);
        ::SetViewportExtEx(dc.m_hDC, w, h, nullptr);
        ::SetViewportOrgEx(dc.m_hDC, page.left, page.top, nullptr);
        CPrintInfo info;
        info.m_bPreview = TRUE;
        info.m_rectDraw = CRect(0, 0, pageW, pageH);
        dc.m_bPrinting = TRUE;
        if (m_pView && m_pView->m_hWnd) {
            m_pView->OnPrepareDC(&dc, &info);
            m_pView->OnPrint(&dc, &info);
        }
        ::RestoreDC(dc.m_hDC, saved);
    }
    void OnPrint() {
        // Copied first, as DestroyWindow leads to PostNcDestroy, which deletes this object and its
        // members.
        CView* view = m_pView;
        DestroyWindow();
        if (view && view->m_hWnd) view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    }
    void OnClosePreview() { DestroyWindow(); }
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()

  private:
    CView* m_pView;
    HDC m_hPrinter;
};

BEGIN_MESSAGE_MAP(CPreviewWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_COMMAND(AFX_IDW_PREVIEW_PRINT, OnPrint)
    ON_COMMAND(AFX_IDW_PREVIEW_CLOSE, OnClosePreview)
END_MESSAGE_MAP()

}  // namespace

void AfxShowPrintPreview(CView* view, HDC printerDC) {
    auto* preview = new CPreviewWnd(view, printerDC);
    CWnd* main = AfxGetMainWnd();
    CString title = AfxGetApp() && AfxGetApp()->m_pszAppName ? AfxGetApp()->m_pszAppName : "";
    title += " - Print Preview";
    if (!preview->CreateEx(0, nullptr, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, 600, 700,
                           main ? main->m_hWnd : nullptr, nullptr)) {
        return;
    }
}
