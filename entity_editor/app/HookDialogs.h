// The hook property dialogs, one a hook kind, all driven by one table that
// names each kind's dialog and the control of each of its parameters (the
// parameter's type comes from the kind's field descriptors), and the
// chooser of Add Hook.
#pragma once

#include <afxwin.h>

#include "EntityKeywords.h"

class CModel;
class CQuaverEdHook;

// Where a name combo takes its list from.
enum class EHookNames { None, Bones, Surfaces, Animations };

struct SHookControl {
    int param;      // index of the kind's field descriptor
    int component;  // of a three-float value
    int id;         // control id
    EHookNames names;
};

struct SHookBrowse {
    const char* startPattern;
    const char* filter;
};

struct SHookDialogDesc {
    int type;
    UINT dialogId;
    const SHookControl* controls;
    int controlCount;
    const SHookBrowse* browse;  // the "..." button of the first text, or none
};

// The dialog description of a hook type id, or null.
const SHookDialogDesc* FindHookDialog(int type);

class CHookDialog : public CDialog {
  public:
    explicit CHookDialog(const SHookDialogDesc& desc, CWnd* parent = nullptr);
    void SetHook(CQuaverEdHook* hook) { m_hook = hook; }
    void SetModel(CModel* model) { m_model = model; }
    bool IsChanged() const { return m_changed; }
    // Whether the kind lists names from the entity's model.
    bool UsesModel() const;

  protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnBrowse();
    DECLARE_MESSAGE_MAP()

  private:
    static constexpr int kMaxControls = 8;
    void FillNames(const SHookControl& control, const char* value);
    void FillList(int id, const KeywordEntry* table, int selectedId);
    // The id of the selected entry of a list, or -1 when it names no entry.
    int SelectedId(int id, const KeywordEntry* table);
    int TextControl() const;

    const SHookDialogDesc& m_desc;
    CQuaverEdHook* m_hook = nullptr;
    CModel* m_model = nullptr;
    bool m_changed = false;
    float m_floats[kMaxControls] = {};
    int m_ints[kMaxControls] = {};
    CString m_texts[kMaxControls];
};

#define QUAVER_HOOK_DIALOG(name, type)                                                        \
    class name : public CHookDialog {                                                         \
      public:                                                                                 \
        explicit name(CWnd* parent = nullptr) : CHookDialog(*FindHookDialog(type), parent) {} \
    };

QUAVER_HOOK_DIALOG(CHookPlayAnimationDialog, 33)
QUAVER_HOOK_DIALOG(CHookRotateDialog, 34)
QUAVER_HOOK_DIALOG(CHookAddJointDialog, 35)
QUAVER_HOOK_DIALOG(CHookPlayEffectDialog, 36)
QUAVER_HOOK_DIALOG(CHookJumpDialog, 37)
QUAVER_HOOK_DIALOG(CHookRunScriptDialog, 38)
QUAVER_HOOK_DIALOG(CHookPlaySoundDialog, 39)
QUAVER_HOOK_DIALOG(CHookToggleSurfaceDialog, 40)
QUAVER_HOOK_DIALOG(CHookWasSurfaceHitDialog, 41)
QUAVER_HOOK_DIALOG(CHookSurfaceDamageDialog, 42)
QUAVER_HOOK_DIALOG(CHookEnableStandardPainFxDialog, 43)
QUAVER_HOOK_DIALOG(CHookDisableStandardPainFxDialog, 44)
QUAVER_HOOK_DIALOG(CHookDeactivateDialog, 45)
QUAVER_HOOK_DIALOG(CHookActivateDialog, 46)
QUAVER_HOOK_DIALOG(CHookToggleBulletInvulnerabilityDialog, 47)
QUAVER_HOOK_DIALOG(CHookToggleTotalInvulnerabilityDialog, 48)
QUAVER_HOOK_DIALOG(CHookTimerDialog, 49)
QUAVER_HOOK_DIALOG(CHookRandomDialog, 50)
QUAVER_HOOK_DIALOG(CHookRunMaxTimesDialog, 51)
QUAVER_HOOK_DIALOG(CHookRemoveEntityDialog, 52)
QUAVER_HOOK_DIALOG(CHookHealthCheckDialog, 53)
QUAVER_HOOK_DIALOG(CHookKillEntityDialog, 54)

#undef QUAVER_HOOK_DIALOG

// A new dialog for the hook type id (33 to 54), or null.
CHookDialog* NewHookDialog(int type);

// Add Hook's chooser: the hook type names, sorted, each with its type id.
class CHookTypeDialog : public CDialog {
  public:
    explicit CHookTypeDialog(CWnd* parent = nullptr);
    int GetHookType() const { return m_type; }

  protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

  private:
    int m_type = -1;
};
