// The entity properties dialog.
#pragma once

#include <afxwin.h>

class CEntity;

class CEntityDialog : public CDialog {
  public:
    // Takes an optional parent window; the entity arrives separately through SetEntity.
    explicit CEntityDialog(CWnd* parent = nullptr);
    void SetEntity(CEntity* entity) { m_entity = entity; }
    bool IsChanged() const { return m_changed; }

  protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    // Overrides nothing in CDialog, so a button click reaches it through a message map entry.
    void OnBrowseSkin();
    void OnBrowseModel();
    DECLARE_MESSAGE_MAP()

  private:
    // Null until SetEntity; the pointer is stored as given, with no copy made of the entity.
    CEntity* m_entity = nullptr;
    // False in a new dialog, and read from outside through IsChanged.
    bool m_changed = false;
    CComboBox m_physics;
    // The four boxes: minimum extent, maximum extent, minimum and maximum when shot at.
    float m_boxes[4][3] = {};
    int m_health = 0;
    int m_explosionHealth = 0;
    int m_skinVariations = 0;
    int m_defyGravity = 0;
    int m_useExplosionHealth = 0;
    int m_noCollision = 0;
    CString m_className;
    CString m_skinFile;
    CString m_modelFile;
    CString m_comment;
};
