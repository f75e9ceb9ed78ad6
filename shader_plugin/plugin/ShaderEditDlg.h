// The "Shader Editor" dialog: one shader's text, edited and handed back.
#pragma once

#include <afxwin.h>

#include <string>

// An edit that keeps Tab and Return for its text.
class CAllKeysEdit : public CEdit {
  protected:
    UINT OnGetDlgCode() { return DLGC_WANTALLKEYS; }
    DECLARE_MESSAGE_MAP()
};

class CShaderEditDlg : public CDialog {
  public:
    explicit CShaderEditDlg(CWnd* parent = nullptr);
    std::string m_text;

  protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    CAllKeysEdit m_edit;
};
