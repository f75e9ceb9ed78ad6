// An edit control for string and package references: upper case, the blank
// key discarded.
#pragma once

#include <afxwin.h>

class ReferenceEdit : public CEdit {
  public:
    // Subclasses the dialog's control id and makes it upper case.
    BOOL SubclassReference(UINT id, CWnd* parent);

  protected:
    void OnChar(UINT ch, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()
};
