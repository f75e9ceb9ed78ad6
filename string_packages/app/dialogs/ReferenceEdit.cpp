/*
 * Filters typed characters in the WM_CHAR handler, before the edit control's default handling.
 */
#include "ReferenceEdit.h"

BEGIN_MESSAGE_MAP(ReferenceEdit, CEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()

BOOL ReferenceEdit::SubclassReference(UINT id, CWnd* parent) {
    if (!SubclassDlgItem(id, parent)) return FALSE;
    ModifyStyle(0, ES_UPPERCASE);
    return TRUE;
}

void ReferenceEdit::OnChar(UINT ch, UINT, UINT) {
    if (ch == ' ') return;
    // Default() takes no arguments, so changing ch alone would not reach it.
    if (ch >= 'a' && ch <= 'z') m_curWParam = ch - 'a' + 'A';
    Default();
}
