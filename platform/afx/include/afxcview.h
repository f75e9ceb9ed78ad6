// Control views of the MFC subset.
#pragma once

#include "afxcmn.h"
#include "afxwin.h"

// Makes a view whose window is itself a tree control, created from the tree's window class.
class CTreeView : public CCtrlView {
    DECLARE_DYNAMIC(CTreeView)

  public:
    CTreeView() : CCtrlView(WC_TREEVIEWA, AFX_WS_DEFAULT_VIEW) {}
    // Lends the view under the type CTreeCtrl, which adds no fields to CWnd; the cast depends on
    // that staying so.
    CTreeCtrl& GetTreeCtrl() const { return *reinterpret_cast<CTreeCtrl*>(const_cast<CTreeView*>(this)); }
};
