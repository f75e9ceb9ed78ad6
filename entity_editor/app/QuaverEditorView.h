// The entity tree: one root row an entity, nine event slots under it, the
// hooks under the events and the sub-hooks under the hooks.
#pragma once

#include <vector>

#include <afxcview.h>

class CEntity;
class CQuaverEdHook;
class CQuaverEditorDoc;
class CTreeItem;

class CQuaverEditorView : public CTreeView {
    DECLARE_DYNCREATE(CQuaverEditorView)

  public:
    CQuaverEditorDoc* GetDocument() const;
    CTreeItem* ItemOf(HTREEITEM row) const;

  protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    BOOL OnPreparePrinting(CPrintInfo* info) override { return DoPreparePrinting(info); }

    void OnRButtonDown(UINT flags, CPoint point);
    void OnDestroy();
    void OnBeginDrag(NMHDR* hdr, LRESULT* result);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnDeleteEntity();
    void OnDeleteHook();
    void OnAddEntity();
    void OnAddHook();
    void OnProperties();
    void OnLButtonDblClk(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

  private:
    void ClearTree();
    void FillTree();
    HTREEITEM AppendRow(CTreeItem* item, HTREEITEM parent, bool bold = false);
    void AppendEntityRows(const std::vector<CEntity*>& entities);
    void AppendSubHookRows(CQuaverEdHook* hook, HTREEITEM row, CTreeItem* item);
    void DeleteRowObjects(HTREEITEM row);
    void DeleteRow(HTREEITEM row);
    bool InsertHookAt(HTREEITEM row, CQuaverEdHook* hook);
    bool CanDropOn(HTREEITEM row) const;
    void MoveHook(HTREEITEM from, HTREEITEM to);
    void EditProperties(HTREEITEM row);
    // After an edit: the document is modified and its other views show it.
    void Edited();

    bool m_dragging = false;
    CImageList* m_dragImage = nullptr;
    HTREEITEM m_dropTarget = nullptr;
    HTREEITEM m_dragged = nullptr;
};
