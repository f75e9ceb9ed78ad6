// The tree pane: the frame's script as a tree, the E key's text edit and the
// A and S keys' save.
#pragma once

#include <afxcmn.h>
#include <afxext.h>

class CMainFrame;

// A tree whose labels are never edited.
class CShaderTreeCtrl : public CTreeCtrl {
  public:
    BOOL PreTranslateMessage(MSG* msg) override;

  protected:
    void OnEndLabelEdit(NMHDR*, LRESULT* result) { *result = 0; }
    DECLARE_MESSAGE_MAP()
};

class CShaderTreeView : public CFormView {
  public:
    explicit CShaderTreeView(CMainFrame& frame);
    void Fill();
    void Reselect();
    // Saves the whole script; false when cancelled or failed.
    bool Save(bool prompt);
    void Edit();

    CShaderTreeCtrl m_tree;

  protected:
    int OnCreate(LPCREATESTRUCTA cs);
    void OnSize(UINT type, int cx, int cy);
    void OnTimer(UINT_PTR id);
    void OnSelChanged(NMHDR* header, LRESULT* result);
    void OnKeyDown(NMHDR* header, LRESULT* result);
    void OnDoubleClick(NMHDR*, LRESULT* result) { *result = 0; }
    DECLARE_MESSAGE_MAP()

  private:
    void SizeTree();
    void MakeCurrent(HTREEITEM item);

    CMainFrame& m_frame;
    HTREEITEM m_current = nullptr;
    bool m_filling = false;
};
