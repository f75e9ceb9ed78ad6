/*
 * Runs the property dialogs of the hook kinds from one table, whose rows tie a hook type to a
 * dialog resource, its controls and an optional file filter. NewHookDialog picks a class, and that
 * class's constructor finds its row with FindHookDialog. When the dialog opens, the hook's
 * parameters are copied into buffers indexed by control row and into the lists; OK validates the
 * input and writes back only values that differ. SetHook must come before the dialog is opened,
 * because the hook is used without a null test. CHookTypeDialog, at the end, only yields a type
 * id.
 */
#include "HookDialogs.h"

#include <afxdlgs.h>

#include "DialogTexts.h"
#include "EntityFile.h"
#include "Model.h"
#include "resource.h"

#include <string>

namespace {

using N = EHookNames;

// A row's position is also its index into m_floats, m_ints and m_texts, so a control table may
// hold at most kMaxControls (8) rows.
const SHookControl kPlayAnimation[] = {
    {0, 0, IDC_ANIMATION, N::Animations}, {1, 0, IDC_ANIMATION_SPEED, N::None}, {2, 0, IDC_ANIMATION_LOOPING, N::None}};
// The three rows of parameter 1 must stay adjacent with component 0 first: OnOK starts at
// component 0 and stops at the first row of another parameter.
const SHookControl kRotate[] = {{0, 0, IDC_BONE, N::Bones},         {3, 0, IDC_ROTATION_TIME, N::None},
                                {2, 0, IDC_ROTATION_TYPE, N::None}, {1, 0, IDC_ROTATION_X, N::None},
                                {1, 1, IDC_ROTATION_Y, N::None},    {1, 2, IDC_ROTATION_Z, N::None}};
// Both bone combos are filled separately, so each offers the model's full bone list.
const SHookControl kAddJoint[] = {{0, 0, IDC_BONE, N::Bones},
                                  {1, 0, IDC_PARENT_BONE, N::Bones},
                                  {2, 0, IDC_FORWARD_AXIS, N::None},
                                  {3, 0, IDC_RIGHT_AXIS, N::None},
                                  {4, 0, IDC_UP_AXIS, N::None}};
// The effect file comes before the bone because TextControl returns the first text row, and that
// is the one the browse button fills.
const SHookControl kPlayEffect[] = {{0, 0, IDC_EFFECT, N::None},
                                    {1, 0, IDC_BONE, N::Bones},
                                    {2, 0, IDC_EFFECT_AT_IMPACT, N::None},
                                    {3, 0, IDC_EFFECT_FROM_ORIGIN, N::None}};
// Rows need not follow parameter order. Row 0 edits parameter 1 and row 3 edits parameter 0; the
// param number picks the hook's value, the row only the buffer.
const SHookControl kJump[] = {{1, 0, IDC_JUMP_MAX_FORWARD, N::None}, {3, 0, IDC_JUMP_MAX_RIGHT, N::None},
                              {5, 0, IDC_JUMP_MAX_UP, N::None},      {0, 0, IDC_JUMP_MIN_FORWARD, N::None},
                              {2, 0, IDC_JUMP_MIN_RIGHT, N::None},   {4, 0, IDC_JUMP_MIN_UP, N::None}};
const SHookControl kRunScript[] = {{0, 0, IDC_SCRIPT, N::None}};
const SHookControl kPlaySound[] = {{0, 0, IDC_SOUND, N::None}, {1, 0, IDC_SOUND_VOLUME, N::None}};
const SHookControl kToggleSurface[] = {{0, 0, IDC_SURFACE, N::Surfaces}, {1, 0, IDC_SURFACE_STATUS, N::None}};
const SHookControl kWasSurfaceHit[] = {{0, 0, IDC_SURFACE, N::Surfaces}};
const SHookControl kSurfaceDamage[] = {{0, 0, IDC_SURFACE, N::Surfaces}, {1, 0, IDC_HOOK_HEALTH, N::None}};
// Shared by both invulnerability kinds in kDialogs, so a change here alters both dialogs.
const SHookControl kInvulnerable[] = {{0, 0, IDC_INVULNERABLE, N::None}};
const SHookControl kTimer[] = {{0, 0, IDC_TIMER_PERIOD, N::None},
                               {1, 0, IDC_TIMER_RANGE_MIN, N::None},
                               {2, 0, IDC_TIMER_RANGE_MAX, N::None},
                               {3, 0, IDC_TIMER_RANDOM, N::None}};
const SHookControl kRandom[] = {{0, 0, IDC_RANDOM_PERCENT, N::None}};
const SHookControl kRunMaxTimes[] = {{0, 0, IDC_MAX_TIMES, N::None}};
const SHookControl kHealthCheck[] = {{1, 0, IDC_COMPARISON, N::None}, {0, 0, IDC_HOOK_HEALTH, N::None}};

// The filter is in MFC's form: description and pattern pairs split by bars, with two bars at the
// end. The first string is the initial file name when the current text names no existing file.
const SHookBrowse kEffectFiles = {"*.efx", "Effect files (*.efx)|*.efx|All Files (*.*)|*.*||"};
const SHookBrowse kSoundFiles = {"*.wav", "Sound files (*.wav)|*.wav|All Files (*.*)|*.*||"};
const SHookBrowse kScriptFiles = {"*.QSB", "Script files (*.QSB)|*.QSB|All Files (*.*)|*.*||"};

// The count comes from sizeof, so controls must be a real array; a pointer would give a wrong
// count.
#define DIALOG(type, id, controls, browse) \
    { type, id, controls, static_cast<int>(sizeof(controls) / sizeof(controls[0])), browse }
// A count of zero keeps the control loops from touching the null table, leaving just the comment
// and the condition to edit.
#define BARE_DIALOG(type, id) \
    { type, id, nullptr, 0, nullptr }

// Looked up by type, so the order is free. Each dialog class needs its row here, since its
// constructor dereferences what FindHookDialog returns.
const SHookDialogDesc kDialogs[] = {
    DIALOG(HOOK_PLAY_ANIMATION, IDD_HOOK_PLAY_ANIMATION, kPlayAnimation, nullptr),
    DIALOG(HOOK_ROTATE, IDD_HOOK_ROTATE, kRotate, nullptr),
    DIALOG(HOOK_ADD_JOINT, IDD_HOOK_ADD_JOINT, kAddJoint, nullptr),
    DIALOG(HOOK_PLAY_EFFECT, IDD_HOOK_PLAY_EFFECT, kPlayEffect, &kEffectFiles),
    DIALOG(HOOK_JUMP, IDD_HOOK_JUMP, kJump, nullptr),
    DIALOG(HOOK_RUN_SCRIPT, IDD_HOOK_RUN_SCRIPT, kRunScript, &kScriptFiles),
    DIALOG(HOOK_PLAY_SOUND, IDD_HOOK_PLAY_SOUND, kPlaySound, &kSoundFiles),
    DIALOG(HOOK_TOGGLE_SURFACE, IDD_HOOK_TOGGLE_SURFACE, kToggleSurface, nullptr),
    DIALOG(HOOK_WAS_SURFACE_HIT, IDD_HOOK_WAS_SURFACE_HIT, kWasSurfaceHit, nullptr),
    DIALOG(HOOK_SURFACE_DAMAGE, IDD_HOOK_SURFACE_DAMAGE, kSurfaceDamage, nullptr),
    BARE_DIALOG(HOOK_ENABLE_STANDARD_PAIN_FX, IDD_HOOK_ENABLE_STANDARD_PAIN_FX),
    BARE_DIALOG(HOOK_DISABLE_STANDARD_PAIN_FX, IDD_HOOK_DISABLE_STANDARD_PAIN_FX),
    BARE_DIALOG(HOOK_DEACTIVATE, IDD_HOOK_DEACTIVATE),
    BARE_DIALOG(HOOK_ACTIVATE, IDD_HOOK_ACTIVATE),
    DIALOG(HOOK_TOGGLE_BULLET_INVULNERABILITY, IDD_HOOK_TOGGLE_BULLET_INVULNERABILITY, kInvulnerable, nullptr),
    DIALOG(HOOK_TOGGLE_TOTAL_INVULNERABILITY, IDD_HOOK_TOGGLE_TOTAL_INVULNERABILITY, kInvulnerable, nullptr),
    DIALOG(HOOK_TIMER, IDD_HOOK_TIMER, kTimer, nullptr),
    DIALOG(HOOK_RANDOM, IDD_HOOK_RANDOM, kRandom, nullptr),
    DIALOG(HOOK_RUN_MAX_TIMES, IDD_HOOK_RUN_MAX_TIMES, kRunMaxTimes, nullptr),
    BARE_DIALOG(HOOK_REMOVE_ENTITY, IDD_HOOK_REMOVE_ENTITY),
    DIALOG(HOOK_HEALTH_CHECK, IDD_HOOK_HEALTH_CHECK, kHealthCheck, nullptr),
    BARE_DIALOG(HOOK_KILL_ENTITY, IDD_HOOK_KILL_ENTITY),
};

// The null test must come first, as a std::string can't be compared with a null pointer. A null
// stored text counts as different even from an empty one.
bool TextDiffers(const char* stored, const std::string& shown) {
    return !stored || shown != stored;
}

// A folder doesn't count as a file, though Windows reports attributes for it too.
bool FileExists(const std::string& path) {
    DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Follows the GetNext chain; a null head adds nothing. InsertString at the current count appends
// without sorting, so the combo keeps the model's order.
template <class Record>
void AddNames(CComboBox& combo, const Record* record) {
    for (; record; record = record->GetNext())
        combo.InsertString(combo.GetCount(), record->GetName() ? record->GetName() : "");
}

}  // namespace

// The result points into the static table and stays valid for the whole run, which lets
// CHookDialog keep it as a reference.
const SHookDialogDesc* FindHookDialog(int type) {
    for (const SHookDialogDesc& desc : kDialogs)
        if (desc.type == type) return &desc;
    return nullptr;
}

// The caller owns the new dialog and still has to give it a hook, and a model where UsesModel is
// true. The class finds its row by the number given in the header, not by this case, so the two
// must name the same type.
CHookDialog* NewHookDialog(int type) {
    switch (type) {
    case HOOK_PLAY_ANIMATION: return new CHookPlayAnimationDialog;
    case HOOK_ROTATE: return new CHookRotateDialog;
    case HOOK_ADD_JOINT: return new CHookAddJointDialog;
    case HOOK_PLAY_EFFECT: return new CHookPlayEffectDialog;
    case HOOK_JUMP: return new CHookJumpDialog;
    case HOOK_RUN_SCRIPT: return new CHookRunScriptDialog;
    case HOOK_PLAY_SOUND: return new CHookPlaySoundDialog;
    case HOOK_TOGGLE_SURFACE: return new CHookToggleSurfaceDialog;
    case HOOK_WAS_SURFACE_HIT: return new CHookWasSurfaceHitDialog;
    case HOOK_SURFACE_DAMAGE: return new CHookSurfaceDamageDialog;
    case HOOK_ENABLE_STANDARD_PAIN_FX: return new CHookEnableStandardPainFxDialog;
    case HOOK_DISABLE_STANDARD_PAIN_FX: return new CHookDisableStandardPainFxDialog;
    case HOOK_DEACTIVATE: return new CHookDeactivateDialog;
    case HOOK_ACTIVATE: return new CHookActivateDialog;
    case HOOK_TOGGLE_BULLET_INVULNERABILITY: return new CHookToggleBulletInvulnerabilityDialog;
    case HOOK_TOGGLE_TOTAL_INVULNERABILITY: return new CHookToggleTotalInvulnerabilityDialog;
    case HOOK_TIMER: return new CHookTimerDialog;
    case HOOK_RANDOM: return new CHookRandomDialog;
    case HOOK_RUN_MAX_TIMES: return new CHookRunMaxTimesDialog;
    case HOOK_REMOVE_ENTITY: return new CHookRemoveEntityDialog;
    case HOOK_HEALTH_CHECK: return new CHookHealthCheckDialog;
    case HOOK_KILL_ENTITY: return new CHookKillEntityDialog;
    default: return nullptr;
    }
}

// ---- CHookDialog -------------------------------------------------------------

BEGIN_MESSAGE_MAP(CHookDialog, CDialog)
    ON_BN_CLICKED(IDC_HOOK_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CHookDialog::CHookDialog(const SHookDialogDesc& desc, CWnd* parent) : CDialog(desc.dialogId, parent), m_desc(desc) {}

bool CHookDialog::UsesModel() const {
    for (int i = 0; i < m_desc.controlCount; ++i)
        if (m_desc.controls[i].names != EHookNames::None) return true;
    return false;
}

// Returns a row index, fit for m_texts, and not a parameter number; -1 means the kind has no text.
int CHookDialog::TextControl() const {
    for (int i = 0; i < m_desc.controlCount; ++i)
        if (m_hook->GetParamDesc(m_desc.controls[i].param)->type == EHookField::Text) return i;
    return -1;
}

// Serves both directions of UpdateData. A vector has one row a component, so each part passes
// through its own float just as a plain float does.
void CHookDialog::DoDataExchange(CDataExchange* pDX) {
    for (int i = 0; i < m_desc.controlCount; ++i) {
        const SHookControl& c = m_desc.controls[i];
        switch (m_hook->GetParamDesc(c.param)->type) {
        case EHookField::Float:
        case EHookField::Vec3: DDX_Text(pDX, c.id, m_floats[i]); break;
        case EHookField::Int: DDX_Text(pDX, c.id, m_ints[i]); break;
        case EHookField::Bool: DDX_Check(pDX, c.id, m_ints[i]); break;
        case EHookField::Text:
            // Name combos stay out of the exchange: FillNames fills them and OnOK reads their text
            // straight from the control. Enum lists are likewise left to FillList and SelectedId.
            if (c.names == EHookNames::None) DDX_Text(pDX, c.id, m_texts[i]);
            break;
        case EHookField::Enum: break;
        }
    }
}

// InsertString ignores any sort style, so list position i matches table entry i and can be used
// for the selection. An id that the table lacks selects entry 0. The table must end with TK_END.
void CHookDialog::FillList(int id, const KeywordEntry* table, int selectedId) {
    auto* list = static_cast<CComboBox*>(GetDlgItem(id));
    if (!list) return;
    int selected = 0;
    for (int i = 0; table[i].id != TK_END; ++i) {
        list->InsertString(i, table[i].name);
        if (table[i].id == selectedId) selected = i;
    }
    list->SetCurSel(selected);
}

// Goes from the selected text back to the id, so it doesn't depend on positions in the list. No
// control, no selection or an unknown text all give -1, which callers take as "leave the value
// alone".
int CHookDialog::SelectedId(int id, const KeywordEntry* table) {
    auto* list = static_cast<CComboBox*>(GetDlgItem(id));
    int selected = list ? list->GetCurSel() : -1;
    if (selected < 0) return -1;
    CString text;
    list->GetLBText(selected, text);
    for (int i = 0; table[i].id != TK_END; ++i)
        if (text.Str() == table[i].name) return table[i].id;
    return -1;
}

// Without a model the list stays empty, but the current value is still put in the combo.
void CHookDialog::FillNames(const SHookControl& control, const char* value) {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(control.id));
    if (!combo) return;
    if (m_model) {
        switch (control.names) {
        case EHookNames::Bones: AddNames(*combo, m_model->GetBones()); break;
        case EHookNames::Surfaces: AddNames(*combo, m_model->GetSurfaces()); break;
        case EHookNames::Animations: AddNames(*combo, m_model->GetAnimations()); break;
        case EHookNames::None: break;
        }
    }
    int match = -1;
    if (value) {
        // The scan doesn't stop at a hit, so among equal names the last one is selected.
        for (int i = 0; i < combo->GetCount(); ++i) {
            CString name;
            combo->GetLBText(i, name);
            if (name.Str() == value) match = i;
        }
    }
    // A value missing from the list becomes the combo's own text instead of being dropped, so a
    // name the current model lacks is not replaced by another.
    if (match >= 0)
        combo->SetCurSel(match);
    else
        combo->SetWindowText(value ? value : "");
}

BOOL CHookDialog::OnInitDialog() {
    // The base call comes first and already runs DoDataExchange, so the hook is needed here. At
    // this point the controls only receive the old buffer contents.
    CDialog::OnInitDialog();
    // Cleared on each opening, so a dialog object used again doesn't report an earlier change.
    m_changed = false;
    SetDlgItemText(IDC_HOOK_COMMENT, m_hook->GetComment() ? m_hook->GetComment() : "");
    FillList(IDC_HOOK_CONDITION, g_ExecConditionTable, m_hook->GetCondition());
    for (int i = 0; i < m_desc.controlCount; ++i) {
        const SHookControl& c = m_desc.controls[i];
        const SHookFieldDesc* field = m_hook->GetParamDesc(c.param);
        switch (field->type) {
        case EHookField::Float:
        case EHookField::Vec3: m_floats[i] = m_hook->GetFloatParam(c.param, c.component); break;
        case EHookField::Int: m_ints[i] = m_hook->GetIntParam(c.param); break;
        case EHookField::Bool: m_ints[i] = m_hook->GetBoolParam(c.param) ? 1 : 0; break;
        case EHookField::Text:
            if (c.names == EHookNames::None)
                m_texts[i] = m_hook->GetTextParam(c.param) ? m_hook->GetTextParam(c.param) : "";
            else
                FillNames(c, m_hook->GetTextParam(c.param));
            break;
        case EHookField::Enum: FillList(c.id, field->table, m_hook->GetIntParam(c.param)); break;
        }
    }
    // Sends the buffers loaded above to the controls, replacing what the base call put there.
    UpdateData(FALSE);
    return TRUE;
}

void CHookDialog::OnOK() {
    // Fails when a number can't be read. Returning without calling the base OnOK keeps the dialog
    // open and the hook unchanged.
    if (!UpdateData(TRUE)) return;
    // Every text is checked before anything is written.
    std::string texts[kMaxControls];
    // The texts are kept by row, so the write loop below can use the same index. One refused text
    // ends the OK with the dialog still open.
    for (int i = 0; i < m_desc.controlCount; ++i) {
        const SHookControl& c = m_desc.controls[i];
        const SHookFieldDesc* field = m_hook->GetParamDesc(c.param);
        if (field->type == EHookField::Text && !TakeDialogText(*this, c.id, field->key, false, texts[i])) return;
    }
    std::string comment;
    if (!TakeDialogText(*this, IDC_HOOK_COMMENT, "comment", true, comment)) return;

    for (int i = 0; i < m_desc.controlCount; ++i) {
        const SHookControl& c = m_desc.controls[i];
        const SHookFieldDesc* field = m_hook->GetParamDesc(c.param);
        switch (field->type) {
        case EHookField::Text:
            if (TextDiffers(m_hook->GetTextParam(c.param), texts[i])) {
                m_hook->SetTextParam(c.param, texts[i].c_str());
                m_changed = true;
            }
            break;
        case EHookField::Float:
        case EHookField::Vec3:
            // The three parts of a vector are one value: compared, then written, together.
            if (c.component == 0) {
                bool differs = false;
                // For kRotate this starts at row 3 and covers rows 3, 4 and 5. If only Y was
                // edited, row 4 differs and all three parts are written; the outer loop then
                // passes rows 4 and 5 because their component isn't 0. A plain float is a run of
                // one row.
                for (int j = i; j < m_desc.controlCount && m_desc.controls[j].param == c.param; ++j)
                    differs = differs || m_floats[j] != m_hook->GetFloatParam(c.param, m_desc.controls[j].component);
                if (differs) {
                    for (int j = i; j < m_desc.controlCount && m_desc.controls[j].param == c.param; ++j)
                        m_hook->SetFloatParam(c.param, m_floats[j], m_desc.controls[j].component);
                    m_changed = true;
                }
            }
            break;
        case EHookField::Int:
            if (m_ints[i] != m_hook->GetIntParam(c.param)) {
                m_hook->SetIntParam(c.param, m_ints[i]);
                m_changed = true;
            }
            break;
        case EHookField::Bool:
            // The check state is an int, so it is reduced to true or false before the comparison.
            if ((m_ints[i] != 0) != m_hook->GetBoolParam(c.param)) {
                m_hook->SetBoolParam(c.param, m_ints[i] != 0);
                m_changed = true;
            }
            break;
        case EHookField::Enum: {
            // A choice that names no entry leaves the value as it was.
            int id = SelectedId(c.id, field->table);
            if (id >= 0 && id != m_hook->GetIntParam(c.param)) {
                m_hook->SetIntParam(c.param, id);
                m_changed = true;
            }
            break;
        }
        }
    }
    if (TextDiffers(m_hook->GetComment(), comment)) {
        m_hook->SetComment(comment.c_str());
        m_changed = true;
    }
    // The condition belongs to every kind and has no row in the control tables, so it is handled
    // apart from the loop.
    int condition = SelectedId(IDC_HOOK_CONDITION, g_ExecConditionTable);
    if (condition >= 0 && condition != m_hook->GetCondition()) {
        m_hook->SetCondition(condition);
        m_changed = true;
    }
    // Closes the dialog last, once everything is written. IsChanged then tells whether the hook
    // was altered.
    CDialog::OnOK();
}

// Does nothing for a kind without a file filter or without a text row.
void CHookDialog::OnBrowse() {
    int text = TextControl();
    if (!m_desc.browse || text < 0) return;
    char folder[MAX_PATH] = {};
    // A file dialog can change the process's current folder, which relative paths depend on. It is
    // saved here and put back at the end, also after a cancel, unless reading it failed.
    bool kept = ::GetCurrentDirectoryA(MAX_PATH, folder) != 0;
    // Collects pending edits first; otherwise the UpdateData(FALSE) below would overwrite them
    // with old buffer values.
    if (UpdateData(TRUE)) {
        std::string value = m_texts[text].Str();
        // Opens on the current file if it exists under the game path, else on the pattern, such as
        // *.wav for sounds.
        std::string start = FileExists(MakeGamePath(value.c_str())) ? value : m_desc.browse->startPattern;
        CFileDialog dialog(TRUE, nullptr, start.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST,
                           m_desc.browse->filter, this);
        if (dialog.DoModal() == IDOK) {
            // Only the buffer and the control change here; the hook gets the new path when OK is
            // pressed.
            m_texts[text] = StripToGameFolder(dialog.GetPathName()).c_str();
            UpdateData(FALSE);
        }
    }
    if (kept) ::SetCurrentDirectoryA(folder);
}

// ---- CHookTypeDialog ---------------------------------------------------------

CHookTypeDialog::CHookTypeDialog(CWnd* parent) : CDialog(IDD_HOOK_TYPE, parent) {}

BOOL CHookTypeDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // Stays -1 if the dialog is cancelled.
    m_type = -1;
    auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_HOOK_TYPE));
    for (int i = 0; g_HookTypeNameTable[i].id != TK_END; ++i) {
        // A sorted combo may place the string anywhere, so the id is attached at the returned
        // position and not at i.
        int at = list->AddString(g_HookTypeNameTable[i].name);
        list->SetItemData(at, static_cast<DWORD_PTR>(g_HookTypeNameTable[i].id));
    }
    list->SetCurSel(0);
    return TRUE;
}

// Reads the id from the item data, so sorting can't mismatch name and type. With no selection
// m_type remains -1.
void CHookTypeDialog::OnOK() {
    auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_HOOK_TYPE));
    int selected = list->GetCurSel();
    if (selected >= 0) m_type = static_cast<int>(list->GetItemData(selected));
    CDialog::OnOK();
}
