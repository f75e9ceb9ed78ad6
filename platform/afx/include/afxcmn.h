// Common controls of the MFC subset.
#pragma once

#include "afxwin.h"

// Wraps image lists and tree view controls, mostly by passing the stored handle to the matching
// ImageList_ function or TreeView_ macro, so the list or window has to exist first. A drag joins
// the two classes: CreateDragImage gives a list for an item, BeginDrag starts the drag with it,
// DragEnter, DragMove and DragLeave follow the mouse, and EndDrag finishes. The calls after
// BeginDrag are static because Windows keeps a single drag image at a time.
class CImageList : public CObject {
  public:
    CImageList() = default;
    ~CImageList() override {
        if (m_bOwned) DeleteImageList();
    }
    // A handle stored here directly counts as owned, since m_bOwned starts true, and the
    // destructor then deletes the list.
    HIMAGELIST m_hImageList = nullptr;
    // An object for a list the caller does not own, kept until the list is deleted.
    static CImageList* FromHandle(HIMAGELIST list);
    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }

    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    BOOL Attach(HIMAGELIST list);
    HIMAGELIST Detach();
    BOOL DeleteImageList();
    int Add(HICON icon) { return ImageList_AddIcon(m_hImageList, icon); }
    int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }

    BOOL BeginDrag(int image, CPoint hotSpot) { return ImageList_BeginDrag(m_hImageList, image, hotSpot.x, hotSpot.y); }
    // The point is relative to the upper left corner of the whole window, borders and title
    // included, not to its client area. With a null window it is in screen coordinates.
    static BOOL DragEnter(CWnd* lock, CPoint p) { return ImageList_DragEnter(lock ? lock->m_hWnd : nullptr, p.x, p.y); }
    static BOOL DragMove(CPoint p) { return ImageList_DragMove(p.x, p.y); }
    // Needs the same window as DragEnter, as it releases the lock on that window's updates.
    static BOOL DragLeave(CWnd* lock) { return ImageList_DragLeave(lock ? lock->m_hWnd : nullptr); }
    // Hide the image before repainting what lies under it, such as a new drop highlight, and show
    // it again afterwards; otherwise the drag leaves traces on the screen.
    static BOOL DragShowNolock(BOOL show) { return ImageList_DragShowNolock(show); }
    static void EndDrag() { ImageList_EndDrag(); }

  private:
    // Has to be false in an object that wraps another owner's list, or the destructor would delete
    // a list still in use.
    bool m_bOwned = true;
};

// Has no fields of its own and finds its state in the control through m_hWnd.
// CTreeView::GetTreeCtrl relies on this, so keep data in the item data or in a derived class.
class CTreeCtrl : public CWnd {
  public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(WC_TREEVIEWA, nullptr, style, rect, parent, id);
    }
    HTREEITEM InsertItem(const char* text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(UINT mask, const char* text, int image, int selectedImage, UINT state, UINT stateMask,
                         LPARAM data, HTREEITEM parent, HTREEITEM after);
    BOOL DeleteAllItems() { return TreeView_DeleteAllItems(m_hWnd); }
    BOOL DeleteItem(HTREEITEM item) { return TreeView_DeleteItem(m_hWnd, item); }
    HTREEITEM GetRootItem() const { return TreeView_GetRoot(m_hWnd); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return TreeView_GetChild(m_hWnd, item); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return TreeView_GetNextSibling(m_hWnd, item); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return TreeView_GetPrevSibling(m_hWnd, item); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return TreeView_GetParent(m_hWnd, item); }
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const { return TreeView_GetNextItem(m_hWnd, item, code); }
    HTREEITEM GetSelectedItem() const { return TreeView_GetSelection(m_hWnd); }
    HTREEITEM GetDropHilightItem() const { return TreeView_GetDropHilight(m_hWnd); }
    // Looks for a real first child. An item that shows a button through cChildren but has no
    // children inserted yet counts as having none.
    BOOL ItemHasChildren(HTREEITEM item) const { return GetChildItem(item) != nullptr; }
    BOOL SelectItem(HTREEITEM item) { return TreeView_SelectItem(m_hWnd, item); }
    BOOL Select(HTREEITEM item, UINT code) { return TreeView_Select(m_hWnd, item, code); }
    // A null item takes the drop highlight away, which a drag needs when it ends or leaves the
    // tree.
    BOOL SelectDropTarget(HTREEITEM item) { return TreeView_SelectDropTarget(m_hWnd, item); }
    BOOL SelectSetFirstVisible(HTREEITEM item) { return TreeView_SelectSetFirstVisible(m_hWnd, item); }
    BOOL EnsureVisible(HTREEITEM item) { return TreeView_EnsureVisible(m_hWnd, item); }
    BOOL Expand(HTREEITEM item, UINT code) { return TreeView_Expand(m_hWnd, item, code); }
    UINT GetCount() const { return TreeView_GetCount(m_hWnd); }
    CString GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, const char* text);
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    DWORD_PTR GetItemData(HTREEITEM item) const;
    UINT GetItemState(HTREEITEM item, UINT stateMask) const;
    BOOL SetItemState(HTREEITEM item, UINT state, UINT stateMask);
    // The item at a point of the client area; flags tells where on it.
    HTREEITEM HitTest(CPoint p, UINT* flags = nullptr) const;
    CImageList* GetImageList(UINT kind) const;
    CImageList* SetImageList(CImageList* list, int kind);
    // A new image list to drag the item with; the caller deletes it.
    CImageList* CreateDragImage(HTREEITEM item);
};

// Loads the rich edit control library (RICHED32.DLL) once, for dialogs that
// hold rich edit controls; false when it cannot be loaded. Not under the loader lock.
BOOL AfxInitRichEdit();
