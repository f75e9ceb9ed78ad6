/*
 * Shows the document's entities as a tree and turns menu commands, double clicks and drags into
 * edits. Each row carries a CTreeItem pointer as its item data. The view owns these objects and
 * deletes them itself, whereas an entity or hook comes into its hands only while it is being
 * added, moved or deleted. A structural edit lets the row's item change the data first, then
 * adjusts the rows, then calls Edited. This view patches its own rows instead of refilling them,
 * so its selection and open branches survive an edit.
 */
#include "QuaverEditorView.h"

#include "EntityDialog.h"
#include "EntityFile.h"
#include "HookDialogs.h"
#include "QuaverEditor.h"
#include "QuaverEditorDoc.h"
#include "TreeItems.h"
#include "resource.h"

#include <vector>

IMPLEMENT_DYNCREATE(CQuaverEditorView, CTreeView)

BEGIN_MESSAGE_MAP(CQuaverEditorView, CTreeView)
    ON_WM_RBUTTONDOWN()
    ON_WM_DESTROY()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_NOTIFY_REFLECT(TVN_BEGINDRAGA, OnBeginDrag)
    ON_NOTIFY_REFLECT(TVN_BEGINDRAGW, OnBeginDrag)
    ON_COMMAND(ID_DELETE_ENTITY, OnDeleteEntity)
    ON_COMMAND(ID_DELETE_HOOK, OnDeleteHook)
    ON_COMMAND(ID_ADD_ENTITY, OnAddEntity)
    ON_COMMAND(ID_ADD_HOOK, OnAddHook)
    ON_COMMAND(ID_PROPERTIES, OnProperties)
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CQuaverEditorDoc* CQuaverEditorView::GetDocument() const {
    return static_cast<CQuaverEditorDoc*>(m_pDocument);
}

CTreeItem* CQuaverEditorView::ItemOf(HTREEITEM row) const {
    // A null row gives a null item, so callers can pass the result of GetSelectedItem straight in
    // and test once.
    return row ? reinterpret_cast<CTreeItem*>(GetTreeCtrl().GetItemData(row)) : nullptr;
}

BOOL CQuaverEditorView::PreCreateWindow(CREATESTRUCTA& cs) {
    // Entities are root rows, and a tree control draws expand buttons at the root only when
    // TVS_LINESATROOT is set too.
    cs.style |= TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;
    return CTreeView::PreCreateWindow(cs);
}

// A new view, also a second window on an open document, shows the document.
void CQuaverEditorView::OnInitialUpdate() {
    // The hint has to be given here: the base class would pass 0, and OnUpdate acts on nothing but
    // kHintRebuild.
    OnUpdate(nullptr, kHintRebuild, nullptr);
}

void CQuaverEditorView::OnUpdate(CView*, LPARAM hint, CObject*) {
    if (hint != kHintRebuild) return;
    // The rows of a whole file go in without a repaint for each.
    SendMessage(WM_SETREDRAW, FALSE);
    ClearTree();
    FillTree();
    SendMessage(WM_SETREDRAW, TRUE);
    Invalidate();
}

void CQuaverEditorView::Edited() {
    CQuaverEditorDoc* doc = GetDocument();
    doc->SetModifiedFlag();
    // Passing this as the sender makes MFC skip this view, whose rows the caller has already
    // brought up to date; the other views refill from the document.
    doc->UpdateAllViews(this, kHintRebuild);
}

// ---- filling -----------------------------------------------------------------

void CQuaverEditorView::DeleteRowObjects(HTREEITEM row) {
    CTreeCtrl& tree = GetTreeCtrl();
    for (HTREEITEM child = tree.GetChildItem(row); child; child = tree.GetNextSiblingItem(child))
        DeleteRowObjects(child);
    // Children go first, then the row's own object. The entity or hook behind it is not touched.
    // Clearing the item data makes ItemOf return null for a row that outlives its object, instead
    // of a dangling pointer.
    delete ItemOf(row);
    tree.SetItemData(row, 0);
}

void CQuaverEditorView::DeleteRow(HTREEITEM row) {
    // The objects must go while the rows can still be walked, because DeleteItem drops the row and
    // its children but knows nothing of the objects behind them.
    DeleteRowObjects(row);
    GetTreeCtrl().DeleteItem(row);
}

void CQuaverEditorView::ClearTree() {
    CTreeCtrl& tree = GetTreeCtrl();
    for (HTREEITEM row = tree.GetRootItem(); row; row = tree.GetNextSiblingItem(row)) DeleteRowObjects(row);
    tree.DeleteAllItems();
}

HTREEITEM CQuaverEditorView::AppendRow(CTreeItem* item, HTREEITEM parent, bool bold) {
    std::string text = item->GetText();
    // The mask has no TVIF_IMAGE, so the two zero image indexes are ignored. A null parent makes a
    // root row, and TVI_LAST keeps siblings in the order they are appended.
    HTREEITEM row =
        GetTreeCtrl().InsertItem(TVIF_TEXT | TVIF_PARAM | TVIF_STATE, text.c_str(), 0, 0, bold ? TVIS_BOLD : 0,
                                 TVIS_BOLD, reinterpret_cast<LPARAM>(item), parent ? parent : TVI_ROOT, TVI_LAST);
    // The item needs its own row to climb to its parent in CTreeItem::GetModel.
    item->m_item = row;
    return row;
}

void CQuaverEditorView::FillTree() {
    CEntityFile* file = GetDocument()->GetEntityFile();
    // A document without an entity file leaves the tree empty.
    if (!file) return;
    std::vector<CEntity*> entities;
    for (CEntity* entity = file->GetFirstEntity(); entity; entity = entity->GetNext()) entities.push_back(entity);
    AppendEntityRows(entities);
}

// The rows go in a level at a time (the entities, their slots, then the hooks
// of each depth): the tree control finds a parent row the sooner the earlier
// it was made, which keeps a large file quick to fill.
void CQuaverEditorView::AppendEntityRows(const std::vector<CEntity*>& entities) {
    CMessageSink* messages = theApp.GetMessages();
    std::vector<HTREEITEM> entityRows;
    for (CEntity* entity : entities)
        entityRows.push_back(AppendRow(new CTreeEntity(entity, GetDocument()->GetEntityFile(), messages), nullptr));
    // A row already in the tree whose hooks still have to be added: the item makes their objects,
    // and first starts their list.
    struct Hooks {
        HTREEITEM row;
        CTreeItem* item;
        CQuaverEdHook* first;
    };
    std::vector<Hooks> level;
    for (size_t i = 0; i < entities.size(); ++i) {
        for (int slot = 0; slot < kEventSlotCount; ++slot) {
            CEntityEvent* event = entities[i]->GetEvent(slot);
            // An empty slot gets a row as well, in plain type, so that a first hook can be added
            // or dropped there. A slot with an event is bold.
            if (!event) {
                AppendRow(new CTreeEventHeader(EventSlotName(slot), entities[i], messages), entityRows[i]);
                continue;
            }
            auto* eventItem = new CTreeEvent(event, entities[i], messages);
            HTREEITEM eventRow = AppendRow(eventItem, entityRows[i], true);
            if (event->GetFirstHook()) level.push_back({eventRow, eventItem, event->GetFirstHook()});
        }
    }
    // Each pass adds one depth and gathers the rows that have sub-hooks for the next. With hook A
    // holding B and B holding C, the passes add A, then B, then C, and the loop ends as C leaves
    // next empty.
    while (!level.empty()) {
        std::vector<Hooks> next;
        for (const Hooks& above : level) {
            for (CQuaverEdHook* hook = above.first; hook; hook = hook->GetNext()) {
                CTreeItem* item = above.item->CreateChildItem(hook);
                HTREEITEM row = AppendRow(item, above.row);
                if (hook->GetFirstSubHook()) next.push_back({row, item, hook->GetFirstSubHook()});
            }
        }
        level.swap(next);
    }
}

void CQuaverEditorView::AppendSubHookRows(CQuaverEdHook* hook, HTREEITEM row, CTreeItem* item) {
    // Recursion goes branch by branch here, unlike the level order of AppendEntityRows, as it
    // covers the sub-hooks of a single inserted hook.
    for (CQuaverEdHook* sub = hook->GetFirstSubHook(); sub; sub = sub->GetNext()) {
        CTreeItem* subItem = item->CreateChildItem(sub);
        AppendSubHookRows(sub, AppendRow(subItem, row), subItem);
    }
}

// Takes ownership of the hook whatever happens: it is attached to the row's data, or deleted when
// the row refuses it. Callers must not use the hook after a false result.
bool CQuaverEditorView::InsertHookAt(HTREEITEM row, CQuaverEdHook* hook) {
    CTreeCtrl& tree = GetTreeCtrl();
    CTreeItem* item = ItemOf(row);
    CTreeItem* taker = item ? item->AcceptHook(hook) : nullptr;
    if (!taker) {
        delete hook;
        return false;
    }
    if (taker != item) {
        // An empty slot now holds an event.
        taker->m_item = row;
        tree.SetItemData(row, reinterpret_cast<DWORD_PTR>(taker));
        // The slot's row was plain, so flipping the bit makes it bold, the mark of a slot that
        // holds an event.
        tree.SetItemState(row, tree.GetItemState(row, TVIS_BOLD) ^ TVIS_BOLD, TVIS_BOLD);
        delete item;
    }
    // The new taker has to make the child, because a CTreeEventHeader has no child items to give.
    CTreeItem* child = taker->CreateChildItem(hook);
    AppendSubHookRows(hook, AppendRow(child, row), child);
    return true;
}

// ---- destroy -----------------------------------------------------------------

void CQuaverEditorView::OnDestroy() {
    CTreeCtrl& tree = GetTreeCtrl();
    if (CImageList* images = tree.GetImageList(TVSIL_NORMAL)) images->DeleteImageList();
    // The row objects are freed while the control still exists, since its window takes the rows
    // away without deleting what their item data points to.
    for (HTREEITEM row = tree.GetRootItem(); row; row = tree.GetNextSiblingItem(row)) DeleteRowObjects(row);
    CTreeView::OnDestroy();
}

// ---- context menu --------------------------------------------------------------

void CQuaverEditorView::OnRButtonDown(UINT, CPoint point) {
    Default();
    CTreeCtrl& tree = GetTreeCtrl();
    HTREEITEM row = tree.HitTest(point);
    if (!row) return;
    // The menu commands work on the selected row, so the row under the pointer is selected before
    // the menu opens.
    tree.SelectItem(row);
    CTreeItem* item = ItemOf(row);
    if (!item) return;
    CMenu menu;
    if (!menu.LoadMenu(IDR_TREEMENU)) return;
    // HitTest wanted client coordinates; TrackPopupMenu wants screen ones.
    ClientToScreen(&point);
    menu.GetSubMenu(item->GetMenuIndex())->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
    menu.DestroyMenu();
}

// ---- delete --------------------------------------------------------------------

void CQuaverEditorView::OnDeleteEntity() {
    HTREEITEM row = GetTreeCtrl().GetSelectedItem();
    CTreeItem* item = ItemOf(row);
    if (!item) return;
    // Null means that the row is not an entity or that nothing was removed. Otherwise the entity
    // is out of the file and belongs to this method, which deletes it.
    CEntity* entity = item->DetachEntity(this, row);
    if (!entity) return;
    delete entity;
    DeleteRow(row);
    Edited();
}

void CQuaverEditorView::OnDeleteHook() {
    HTREEITEM row = GetTreeCtrl().GetSelectedItem();
    CTreeItem* item = ItemOf(row);
    if (!item) return;
    CQuaverEdHook* hook = item->DetachHook(this, row);
    if (!hook) return;
    delete hook;
    DeleteRow(row);
    Edited();
}

// ---- adding ------------------------------------------------------------------

void CQuaverEditorView::OnAddEntity() {
    auto* entity = new CEntity;
    CEntityDialog dialog;
    dialog.SetEntity(entity);
    if (dialog.DoModal() != IDOK) {
        delete entity;
        return;
    }
    CQuaverEditorDoc* doc = GetDocument();
    // The file must exist before the rows are made, because each CTreeEntity is given the
    // document's file for later removal.
    doc->CreateEntityFile()->AddEntity(entity);
    AppendEntityRows({entity});
    Edited();
}

void CQuaverEditorView::OnAddHook() {
    CHookTypeDialog chooser;
    if (chooser.DoModal() != IDOK) return;
    HTREEITEM row = GetTreeCtrl().GetSelectedItem();
    CTreeItem* item = ItemOf(row);
    // A row that cannot take a hook stops here, before the user fills in a dialog.
    if (!item || !item->CanTakeHooks()) return;
    CQuaverEdHook* hook = CreateHook(chooser.GetHookType());
    if (!hook) return;
    // The dialog comes from the selected item, which can find the entity's model by way of its
    // parent rows.
    CHookDialog* dialog = item->CreateHookDialog(hook->GetType(), this);
    if (!dialog) {
        delete hook;
        return;
    }
    dialog->SetHook(hook);
    if (dialog->DoModal() == IDOK) {
        // InsertHookAt owns the hook from here on, so only the cancelled branch deletes it.
        if (InsertHookAt(row, hook)) Edited();
    } else {
        delete hook;
    }
    delete dialog;
}

// ---- properties ----------------------------------------------------------------

void CQuaverEditorView::EditProperties(HTREEITEM row) {
    CTreeItem* item = ItemOf(row);
    if (!item) return;
    bool changed = item->EditProperties(GetDocument(), this);
    // The text is set again even after a cancel, which is harmless; the other views refill only
    // after a change.
    GetTreeCtrl().SetItemText(row, item->GetText().c_str());
    if (changed) Edited();
}

void CQuaverEditorView::OnProperties() {
    HTREEITEM row = GetTreeCtrl().GetSelectedItem();
    if (row) EditProperties(row);
}

void CQuaverEditorView::OnLButtonDblClk(UINT, CPoint point) {
    HTREEITEM row = GetTreeCtrl().HitTest(point);
    if (!row) {
        Default();
        return;
    }
    // Default is not called for a row, so a double click edits it without also opening or closing
    // its branch.
    EditProperties(row);
}

// ---- drag and drop ---------------------------------------------------------------

void CQuaverEditorView::OnBeginDrag(NMHDR* hdr, LRESULT* result) {
    *result = 0;
    if (m_dragging) return;
    // Both the ANSI and the Unicode notification arrive here. The fields read, itemNew.hItem and
    // ptDrag, lie at the same place in both structures.
    auto* tv = reinterpret_cast<NMTREEVIEWA*>(hdr);
    CTreeItem* item = ItemOf(tv->itemNew.hItem);
    if (!item || !item->IsDraggable()) return;
    SetCapture();
    m_dragging = true;
    m_dragged = tv->itemNew.hItem;
    m_dropTarget = nullptr;
    CTreeCtrl& tree = GetTreeCtrl();
    tree.SelectItem(m_dragged);
    // CreateDragImage returns null when the tree has no image list; the drag then goes on without
    // a picture. The list it returns is deleted in OnLButtonUp.
    m_dragImage = tree.CreateDragImage(m_dragged);
    if (m_dragImage) {
        m_dragImage->BeginDrag(0, CPoint(0, 0));
        CImageList::DragEnter(this, tv->ptDrag);
    }
}

bool CQuaverEditorView::CanDropOn(HTREEITEM row) const {
    if (!row || row == m_dragged) return false;
    CTreeCtrl& tree = GetTreeCtrl();
    if (row == tree.GetParentItem(m_dragged)) return false;
    // A hook cannot move into its own branch. With A over B over C, dropping A on C climbs from C
    // to B to A and is refused; otherwise deleting A's row would take the target row with it.
    for (HTREEITEM above = tree.GetParentItem(row); above; above = tree.GetParentItem(above))
        if (above == m_dragged) return false;
    CTreeItem* item = ItemOf(row);
    return item && item->CanTakeHooks();
}

void CQuaverEditorView::OnMouseMove(UINT, CPoint point) {
    if (m_dragging) {
        if (m_dragImage) CImageList::DragMove(point);
        CTreeCtrl& tree = GetTreeCtrl();
        HTREEITEM over = tree.HitTest(point);
        if (over) {
            if (CanDropOn(over)) {
                // The drag image is taken off while the highlight changes, as drawing under it
                // would leave traces, and is shown again afterwards.
                if (m_dragImage) CImageList::DragLeave(this);
                tree.SelectDropTarget(over);
                m_dropTarget = over;
                if (m_dragImage) CImageList::DragEnter(this, point);
            } else {
                tree.SelectDropTarget(nullptr);
            }
        }
    }
    Default();
}

void CQuaverEditorView::OnLButtonUp(UINT, CPoint) {
    if (m_dragging) {
        if (m_dragImage) {
            CImageList::DragLeave(this);
            CImageList::EndDrag();
            delete m_dragImage;
            m_dragImage = nullptr;
        }
        // The drag state is copied and cleared before the move, because MoveHook deletes the
        // dragged row and its handle must not stay in m_dragged.
        HTREEITEM from = m_dragged;
        HTREEITEM to = m_dropTarget;
        ::ReleaseCapture();
        m_dragging = false;
        m_dropTarget = m_dragged = nullptr;
        GetTreeCtrl().SelectDropTarget(nullptr);
        if (to && to != from) MoveHook(from, to);
    }
    Default();
}

void CQuaverEditorView::MoveHook(HTREEITEM from, HTREEITEM to) {
    CTreeItem* dragged = ItemOf(from);
    if (!dragged || !ItemOf(to)) return;
    CQuaverEdHook* hook = dragged->DetachHook(this, from);
    // Only a move that happened modifies the document.
    if (!hook) return;
    // The old rows go, but the hook and its sub-hooks live on; InsertHookAt builds new items that
    // point to the new event and parent.
    DeleteRow(from);
    InsertHookAt(to, hook);
    // Called whatever InsertHookAt returns, since detaching the hook has already changed the
    // document.
    Edited();
}
