// The About box: a picture, the version and a link to the project's page.
#pragma once

#include <afxwin.h>

// A static text that shows a hand, turns blue under the mouse and opens its
// own text with the shell when clicked.
class CHyperLink : public CStatic {
  public:
    CHyperLink();
    ~CHyperLink() override;
    bool m_bHover = false;

  protected:
    void OnClicked();
    void OnPaint();
    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    DECLARE_MESSAGE_MAP()

  private:
    HCURSOR m_hand = nullptr;
};

class CPluginAboutDlg : public CDialog {
  public:
    explicit CPluginAboutDlg(CWnd* parent = nullptr);
    ~CPluginAboutDlg() override;
    CHyperLink m_link;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlType) override;
    DECLARE_MESSAGE_MAP()

  private:
    HBRUSH m_black = nullptr;  // one for the dialog's life
};
