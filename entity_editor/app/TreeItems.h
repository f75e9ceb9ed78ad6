// The objects behind the rows of the entity tree: each knows what its row
// stands for and does the row's part of the view's commands.
#pragma once

#include <afxcmn.h>

#include <string>

class CEntity;
class CEntityEvent;
class CEntityFile;
class CMessageSink;
class CModel;
class CQuaverEdHook;
class CHookDialog;
class CQuaverEditorDoc;
class CQuaverEditorView;

class CTreeItem {
  public:
    explicit CTreeItem(CMessageSink* messages) : m_messages(messages) {}
    virtual ~CTreeItem() = default;
    CTreeItem(const CTreeItem&) = delete;
    CTreeItem& operator=(const CTreeItem&) = delete;

    virtual bool IsDraggable() const { return false; }
    virtual bool CanTakeHooks() const { return false; }
    virtual CQuaverEdHook* DetachHook(CQuaverEditorView* view, HTREEITEM row);
    virtual CEntity* DetachEntity(CQuaverEditorView* view, HTREEITEM row);
    // Takes the hook; returns this object, a new object for the row (the
    // caller deletes this one), or none when the row cannot take hooks.
    virtual CTreeItem* AcceptHook(CQuaverEdHook* hook);
    virtual CTreeItem* CreateChildItem(CQuaverEdHook* hook);
    virtual int GetMenuIndex() const { return 0; }
    virtual CModel* GetModel(CQuaverEditorView* view);
    // Shows the row's properties; true when the user changed something (the
    // document is then marked modified).
    virtual bool EditProperties(CQuaverEditorDoc* document, CQuaverEditorView* view);
    virtual std::string GetText() const { return ""; }
    virtual CEntityEvent* GetEvent() const { return nullptr; }
    virtual CQuaverEdHook* GetHook() const { return nullptr; }
    virtual CEntity* GetEntity() const { return nullptr; }

    // The dialog of a hook type (33 to 54), given the entity's model when it
    // lists names from it; null for any other type. The caller deletes it.
    CHookDialog* CreateHookDialog(int hookType, CQuaverEditorView* view);

    HTREEITEM m_item = nullptr;

  protected:
    CMessageSink* m_messages;
};

class CTreeEntity : public CTreeItem {
  public:
    CTreeEntity(CEntity* entity, CEntityFile* file, CMessageSink* messages);
    ~CTreeEntity() override;
    CEntity* DetachEntity(CQuaverEditorView* view, HTREEITEM row) override;
    CModel* GetModel(CQuaverEditorView* view) override;
    bool EditProperties(CQuaverEditorDoc* document, CQuaverEditorView* view) override;
    std::string GetText() const override;
    CEntity* GetEntity() const override { return m_entity; }
    // Drops the cached model: the next GetModel reads it again.
    void ForgetModel();

  private:
    CEntity* m_entity;
    CEntityFile* m_file;
    CModel* m_model = nullptr;
};

class CTreeEvent : public CTreeItem {
  public:
    CTreeEvent(CEntityEvent* event, CEntity* entity, CMessageSink* messages)
        : CTreeItem(messages), m_event(event), m_entity(entity) {}
    bool CanTakeHooks() const override { return true; }
    CTreeItem* AcceptHook(CQuaverEdHook* hook) override;
    CTreeItem* CreateChildItem(CQuaverEdHook* hook) override;
    int GetMenuIndex() const override { return 2; }
    std::string GetText() const override;
    CEntityEvent* GetEvent() const override { return m_event; }
    CEntity* GetEntity() const override { return m_entity; }

  private:
    CEntityEvent* m_event;
    CEntity* m_entity;
};

// An empty event slot.
class CTreeEventHeader : public CTreeItem {
  public:
    CTreeEventHeader(const char* name, CEntity* entity, CMessageSink* messages)
        : CTreeItem(messages), m_name(name), m_entity(entity) {}
    bool CanTakeHooks() const override { return true; }
    CTreeItem* AcceptHook(CQuaverEdHook* hook) override;
    int GetMenuIndex() const override { return 2; }
    std::string GetText() const override { return m_name; }
    CEntity* GetEntity() const override { return m_entity; }

  private:
    std::string m_name;
    CEntity* m_entity;
};

class CTreeHook : public CTreeItem {
  public:
    CTreeHook(CQuaverEdHook* hook, CEntityEvent* event, CMessageSink* messages)
        : CTreeItem(messages), m_hook(hook), m_event(event) {}
    bool IsDraggable() const override { return true; }
    bool CanTakeHooks() const override { return true; }
    CQuaverEdHook* DetachHook(CQuaverEditorView* view, HTREEITEM row) override;
    CTreeItem* AcceptHook(CQuaverEdHook* hook) override;
    CTreeItem* CreateChildItem(CQuaverEdHook* hook) override;
    int GetMenuIndex() const override { return 1; }
    bool EditProperties(CQuaverEditorDoc* document, CQuaverEditorView* view) override;
    std::string GetText() const override;
    CEntityEvent* GetEvent() const override { return m_event; }
    CQuaverEdHook* GetHook() const override { return m_hook; }

  protected:
    CQuaverEdHook* m_hook;
    CEntityEvent* m_event;
};

class CTreeSubHook : public CTreeHook {
  public:
    CTreeSubHook(CQuaverEdHook* hook, CQuaverEdHook* parent, CEntityEvent* event, CMessageSink* messages)
        : CTreeHook(hook, event, messages), m_parent(parent) {}
    CQuaverEdHook* DetachHook(CQuaverEditorView* view, HTREEITEM row) override;

  private:
    CQuaverEdHook* m_parent;
};
