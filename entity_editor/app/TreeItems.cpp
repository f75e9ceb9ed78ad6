/*
 * Carries out the view's commands on the data behind a row: detaching, accepting and editing.
 * Detaching hands the entity or hook to the caller, and accepting passes a hook to an event or to
 * another hook. An event slot's row changes its object as it fills and empties, between
 * CTreeEventHeader and CTreeEvent. Models are cached in the entity's item, and lower rows reach
 * them by climbing the tree.
 */
#include "TreeItems.h"

#include "EntityDialog.h"
#include "EntityFile.h"
#include "HookDialogs.h"
#include "Model.h"
#include "QuaverEditorDoc.h"
#include "QuaverEditorView.h"

// ---- CTreeItem ---------------------------------------------------------------

CQuaverEdHook* CTreeItem::DetachHook(CQuaverEditorView*, HTREEITEM) {
    // Null tells the view that nothing was detached, so a delete or move ends there without a
    // change.
    return nullptr;
}

CEntity* CTreeItem::DetachEntity(CQuaverEditorView*, HTREEITEM) {
    return nullptr;
}

CTreeItem* CTreeItem::AcceptHook(CQuaverEdHook*) {
    return nullptr;
}

CTreeItem* CTreeItem::CreateChildItem(CQuaverEdHook*) {
    return nullptr;
}

// Rows below an entity ask the row above them.
CModel* CTreeItem::GetModel(CQuaverEditorView* view) {
    CTreeCtrl& tree = view->GetTreeCtrl();
    // Needs m_item to be set. The climb from a sub-hook goes through its hook and the event to
    // CTreeEntity, whose override ends it.
    HTREEITEM parent = m_item ? tree.GetParentItem(m_item) : nullptr;
    CTreeItem* above = parent ? reinterpret_cast<CTreeItem*>(tree.GetItemData(parent)) : nullptr;
    return above ? above->GetModel(view) : nullptr;
}

bool CTreeItem::EditProperties(CQuaverEditorDoc*, CQuaverEditorView*) {
    return false;
}

CHookDialog* CTreeItem::CreateHookDialog(int hookType, CQuaverEditorView* view) {
    CHookDialog* dialog = NewHookDialog(hookType);
    // The model is asked for only when the dialog uses it, since the first request loads it from
    // disk. It stays owned by the entity's item and may be null.
    if (dialog && dialog->UsesModel()) dialog->SetModel(GetModel(view));
    return dialog;
}

// ---- CTreeEntity -------------------------------------------------------------

CTreeEntity::CTreeEntity(CEntity* entity, CEntityFile* file, CMessageSink* messages)
    : CTreeItem(messages), m_entity(entity), m_file(file) {}

CTreeEntity::~CTreeEntity() {
    delete m_model;
}

CEntity* CTreeEntity::DetachEntity(CQuaverEditorView*, HTREEITEM) {
    // The entity is unlinked here but not deleted; that falls to the caller.
    m_file->RemoveEntity(m_entity);
    return m_entity;
}

CModel* CTreeEntity::GetModel(CQuaverEditorView*) {
    if (m_model) return m_model;
    CLoadModel* loadModel = m_entity->GetLoadModel();
    const char* modelFile = loadModel ? loadModel->GetModelFile() : nullptr;
    // An empty model file name is no model.
    if (!modelFile || !*modelFile) return nullptr;
    std::string folder = std::string("../") + "base";
    // Loaded at the first request and kept until ForgetModel or the destructor deletes it.
    m_model = new CModel(folder.c_str(), modelFile, m_messages);
    return m_model;
}

bool CTreeEntity::EditProperties(CQuaverEditorDoc* document, CQuaverEditorView*) {
    CEntityDialog dialog;
    dialog.SetEntity(m_entity);
    if (dialog.DoModal() != IDOK || !dialog.IsChanged()) return false;
    document->SetModifiedFlag();
    // The edit may have changed the model file, so the cached model is dropped.
    ForgetModel();
    return true;
}

void CTreeEntity::ForgetModel() {
    delete m_model;
    m_model = nullptr;
}

std::string CTreeEntity::GetText() const {
    const char* name = m_entity->GetClassname();
    // A std::string must not be built from a null pointer, so a missing name becomes empty text.
    return name ? name : "";
}

// ---- CTreeEvent --------------------------------------------------------------

CTreeItem* CTreeEvent::AcceptHook(CQuaverEdHook* hook) {
    m_event->AddHook(hook);
    return this;
}

CTreeItem* CTreeEvent::CreateChildItem(CQuaverEdHook* hook) {
    return new CTreeHook(hook, m_event, m_messages);
}

std::string CTreeEvent::GetText() const {
    const char* name = m_event->GetName();
    return name ? name : "";
}

// ---- CTreeEventHeader --------------------------------------------------------

CTreeItem* CTreeEventHeader::AcceptHook(CQuaverEdHook* hook) {
    // A first hook needs an event to hold it, so one is made and placed in the entity. The
    // CTreeEvent returned replaces this object in InsertHookAt, which also deletes it.
    auto* event = new CEntityEvent;
    event->SetName(m_name.c_str());
    m_entity->SetEvent(event, m_messages);
    event->AddHook(hook);
    return new CTreeEvent(event, m_entity, m_messages);
}

// ---- CTreeHook ---------------------------------------------------------------

CQuaverEdHook* CTreeHook::DetachHook(CQuaverEditorView* view, HTREEITEM row) {
    CTreeCtrl& tree = view->GetTreeCtrl();
    HTREEITEM parent = tree.GetParentItem(row);
    auto* eventRow =
        parent ? dynamic_cast<CTreeEvent*>(reinterpret_cast<CTreeItem*>(tree.GetItemData(parent))) : nullptr;
    // Only a hook directly under an event row is handled here; CTreeSubHook overrides this for
    // deeper ones.
    if (!eventRow) return nullptr;
    CEntityEvent* event = eventRow->GetEvent();
    CEntity* entity = eventRow->GetEntity();
    // Whether this is the last hook, and the slot's name, must be read before RemoveHook, as the
    // event may be gone afterwards.
    bool lastHook = event->GetFirstHook() && !event->GetFirstHook()->GetNext();
    std::string name = eventRow->GetText();
    // Removing the last hook deletes the event: the row then stands for an empty slot.
    if (!event->RemoveHook(m_hook, entity, m_messages)) return nullptr;
    if (lastHook) {
        // The reverse of CTreeEventHeader::AcceptHook: the same row gets a header object and loses
        // its bold type. Setting m_item keeps GetModel working from that row.
        auto* header = new CTreeEventHeader(name.c_str(), entity, m_messages);
        header->m_item = parent;
        tree.SetItemData(parent, reinterpret_cast<DWORD_PTR>(header));
        tree.SetItemState(parent, 0, TVIS_BOLD);
        delete eventRow;
    }
    return m_hook;
}

bool CTreeHook::EditProperties(CQuaverEditorDoc* document, CQuaverEditorView* view) {
    CHookDialog* dialog = CreateHookDialog(m_hook->GetType(), view);
    if (!dialog) return false;
    dialog->SetHook(m_hook);
    bool changed = dialog->DoModal() == IDOK && dialog->IsChanged();
    delete dialog;
    if (!changed) return false;
    document->SetModifiedFlag();
    // Done before returning, because the view then reads GetText to refresh the row.
    m_hook->InvalidateDisplayName();
    return true;
}

CTreeItem* CTreeHook::AcceptHook(CQuaverEdHook* hook) {
    m_hook->AddSubHook(hook);
    return this;
}

CTreeItem* CTreeHook::CreateChildItem(CQuaverEdHook* hook) {
    // This hook becomes the parent that the new item will later detach from. CTreeSubHook inherits
    // this method, so it serves any depth.
    return new CTreeSubHook(hook, m_hook, m_event, m_messages);
}

std::string CTreeHook::GetText() const {
    const char* name = m_hook->GetDisplayName();
    return name ? name : "";
}

// ---- CTreeSubHook ------------------------------------------------------------

CQuaverEdHook* CTreeSubHook::DetachHook(CQuaverEditorView*, HTREEITEM) {
    // The event keeps its top-level hook, so no row has to change its object here.
    return m_parent->RemoveSubHook(m_hook) ? m_hook : nullptr;
}
