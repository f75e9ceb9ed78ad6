/*
 * Shows m_text in a subclassed edit box and writes it back on OK only; Cancel leaves it untouched.
 */
#include "ShaderEditDlg.h"

#include "resource.h"

BEGIN_MESSAGE_MAP(CAllKeysEdit, CEdit)
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

CShaderEditDlg::CShaderEditDlg(CWnd* parent) : CDialog(IDD_SHADER_EDIT, parent) {}

BOOL CShaderEditDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_edit.SubclassDlgItem(IDC_SHADER_TEXT, this);
    m_edit.SetWindowText(m_text.c_str());
    // In dialog units, four to an average character, so a tab spans about four characters.
    int tabStop = 16;
    m_edit.SendMessage(EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabStop));
    m_edit.SetFocus();
    // FALSE keeps the focus set above.
    return FALSE;
}

void CShaderEditDlg::OnOK() {
    UpdateData(TRUE);
    CString text;
    m_edit.GetWindowText(text);
    m_text = static_cast<const char*>(text);
    CDialog::OnOK();
}
