/*
 * Edits one entity's properties in a dialog. OnInitDialog copies the entity into member variables
 * and shows them, DoDataExchange moves values between members and controls, and OnOK writes back
 * only what differs, setting m_changed when it does. The browse handlers change members and
 * controls alone, so the entity stays as it was until OK. m_entity is dereferenced unchecked, so
 * it must be set before the dialog runs.
 */
#include "EntityDialog.h"

#include <afxdlgs.h>

#include "DialogTexts.h"
#include "EntityFile.h"
#include "Model.h"
#include "PathName.h"
#include "QuaverEditor.h"
#include "TextCompare.h"
#include "resource.h"

#include <string>

namespace {

// First control of each box corner, in the order GetBox, SetBox and m_boxes use: minimum extent,
// maximum extent, minimum shot, maximum shot. The y and z controls are reached as id + 1 and id +
// 2, so the three resource ids must be consecutive.
const int kBoxControls[4] = {IDC_MIN_EXTENT_X, IDC_MAX_EXTENT_X, IDC_MIN_SHOT_X, IDC_MAX_SHOT_X};

// The current directory, restored at the end of the scope.
class CCurrentDirectoryScope {
  public:
    CCurrentDirectoryScope() {
        char folder[MAX_PATH] = {};
        // If the directory cannot be read, m_folder stays empty and Restore does nothing.
        if (::GetCurrentDirectoryA(MAX_PATH, folder)) m_folder = folder;
    }
    ~CCurrentDirectoryScope() { Restore(); }
    // May be called early; the destructor then sets the same folder once more.
    void Restore() {
        if (!m_folder.empty()) ::SetCurrentDirectoryA(m_folder.c_str());
    }

  private:
    std::string m_folder;
};

// A null stored text differs from every shown text, even an empty one.
bool TextDiffers(const char* stored, const std::string& shown) {
    return !stored || shown != stored;
}

// Maps a box index from 0 to 3 to the matching getter; SetBox must keep the same order.
void GetBox(const CEntity& e, int box, float (&v)[3]) {
    switch (box) {
    case 0: e.GetBBoxMinExtent(v[0], v[1], v[2]); break;
    case 1: e.GetBBoxMaxExtent(v[0], v[1], v[2]); break;
    case 2: e.GetBBoxMinShotAt(v[0], v[1], v[2]); break;
    default: e.GetBBoxMaxShotAt(v[0], v[1], v[2]); break;
    }
}

void SetBox(CEntity& e, int box, const float (&v)[3]) {
    switch (box) {
    case 0: e.SetBBoxMinExtent(v[0], v[1], v[2]); break;
    case 1: e.SetBBoxMaxExtent(v[0], v[1], v[2]); break;
    case 2: e.SetBBoxMinShotAt(v[0], v[1], v[2]); break;
    default: e.SetBBoxMaxShotAt(v[0], v[1], v[2]); break;
    }
}

// A folder of that name does not count.
bool FileExists(const std::string& path) {
    DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

BEGIN_MESSAGE_MAP(CEntityDialog, CDialog)
    ON_BN_CLICKED(IDC_BROWSE_SKIN, OnBrowseSkin)
    ON_BN_CLICKED(IDC_BROWSE_MODEL, OnBrowseModel)
END_MESSAGE_MAP()

CEntityDialog::CEntityDialog(CWnd* parent) : CDialog(IDD_ENTITY, parent) {}

// Runs in both directions: UpdateData(TRUE) reads the controls into the members, UpdateData(FALSE)
// shows the members.
void CEntityDialog::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, IDC_PHYSICS_TYPE, m_physics);
    DDX_Text(pDX, IDC_CLASSNAME, m_className);
    DDX_Text(pDX, IDC_HEALTH, m_health);
    for (int box = 0; box < 4; ++box)
        for (int i = 0; i < 3; ++i) DDX_Text(pDX, kBoxControls[box] + i, m_boxes[box][i]);
    DDX_Text(pDX, IDC_SKIN_FILE, m_skinFile);
    DDX_Text(pDX, IDC_MODEL_FILE, m_modelFile);
    DDX_Text(pDX, IDC_DESIGNER_COMMENT, m_comment);
    DDX_Text(pDX, IDC_EXPLOSION_HEALTH, m_explosionHealth);
    DDX_Text(pDX, IDC_SKIN_VARIATIONS, m_skinVariations);
    DDX_Check(pDX, IDC_DEFY_GRAVITY, m_defyGravity);
    DDX_Check(pDX, IDC_USE_EXPLOSION_HEALTH, m_useExplosionHealth);
    DDX_Check(pDX, IDC_NO_COLLISION, m_noCollision);
}

BOOL CEntityDialog::OnInitDialog() {
    // The base call runs a first data exchange, which attaches m_physics to its control; the list
    // cannot be filled before that.
    CDialog::OnInitDialog();
    m_changed = false;
    const CEntity& e = *m_entity;
    for (int box = 0; box < 4; ++box) GetBox(e, box, m_boxes[box]);
    m_className = e.GetClassname() ? e.GetClassname() : "";
    m_comment = e.GetDesignerComment() ? e.GetDesignerComment() : "";
    m_defyGravity = e.GetDefyGravity() ? 1 : 0;
    m_useExplosionHealth = e.GetUseExplosionHealth() ? 1 : 0;
    m_noCollision = e.GetNothingCollides() ? 1 : 0;
    m_explosionHealth = e.GetExplosionHealth();
    m_health = e.GetHealth();
    m_skinFile = e.GetSkinFile() ? e.GetSkinFile() : "";
    m_skinVariations = e.GetSkinVariations();
    const CLoadModel* loadModel = e.GetLoadModel();
    m_modelFile = loadModel && loadModel->GetModelFile() ? loadModel->GetModelFile() : "";
    // Shows the values just loaded; the exchange in the base call ran before they were set.
    UpdateData(FALSE);
    // A physics type that is not in the table shows the first entry.
    int selected = 0;
    for (int i = 0; g_PhysicsTypeTable[i].id != TK_END; ++i) {
        // Inserted at position i, so list and table positions agree and selected serves for both.
        // The table ends at the TK_END entry.
        m_physics.InsertString(i, g_PhysicsTypeTable[i].name);
        if (g_PhysicsTypeTable[i].id == e.GetPhysicsType()) selected = i;
    }
    m_physics.SetCurSel(selected);
    return TRUE;
}

void CEntityDialog::OnOK() {
    // Fails when a number field cannot be parsed; the dialog then stays open.
    if (!UpdateData(TRUE)) return;
    std::string className, comment, skinFile, modelFile;
    // All four texts are checked before anything is stored, so a refusal leaves the entity
    // untouched and the dialog open.
    if (!TakeDialogText(*this, IDC_CLASSNAME, "class name", false, className) ||
        !TakeDialogText(*this, IDC_DESIGNER_COMMENT, "designer comment", true, comment) ||
        !TakeDialogText(*this, IDC_SKIN_FILE, "skin file", false, skinFile) ||
        !TakeDialogText(*this, IDC_MODEL_FILE, "model file", false, modelFile))
        return;
    CEntity& e = *m_entity;
    for (int box = 0; box < 4; ++box) {
        float stored[3];
        GetBox(e, box, stored);
        // One changed coordinate rewrites the whole corner; equal corners are not written and do
        // not count as a change.
        if (stored[0] != m_boxes[box][0] || stored[1] != m_boxes[box][1] || stored[2] != m_boxes[box][2]) {
            SetBox(e, box, m_boxes[box]);
            m_changed = true;
        }
    }
    if (TextDiffers(e.GetClassname(), className)) {
        e.SetClassname(className.c_str());
        m_changed = true;
    }
    if (TextDiffers(e.GetDesignerComment(), comment)) {
        e.SetDesignerComment(comment.c_str());
        m_changed = true;
    }
    // The check box holds an int, so it is turned into a bool before the comparison.
    if ((m_defyGravity != 0) != e.GetDefyGravity()) {
        e.SetDefyGravity(m_defyGravity != 0);
        m_changed = true;
    }
    if (m_explosionHealth != e.GetExplosionHealth()) {
        e.SetExplosionHealth(m_explosionHealth);
        m_changed = true;
    }
    if (m_health != e.GetHealth()) {
        e.SetHealth(m_health);
        m_changed = true;
    }
    if ((m_noCollision != 0) != e.GetNothingCollides()) {
        e.SetNothingCollides(m_noCollision != 0);
        m_changed = true;
    }
    CLoadModel* loadModel = e.GetLoadModel();
    const char* storedModel = loadModel && loadModel->GetModelFile() ? loadModel->GetModelFile() : "";
    // Model names are compared without case, so retyping a name in other capitals is no change. An
    // entity without a CLoadModel gets one here, even for an empty name.
    if (!loadModel || !base::EqualsNoCase(storedModel, modelFile)) {
        if (!loadModel) {
            loadModel = new CLoadModel;
            e.SetLoadModel(loadModel);
        }
        loadModel->SetModelFile(modelFile.c_str());
        m_changed = true;
    }
    if (TextDiffers(e.GetSkinFile(), skinFile)) {
        e.SetSkinFile(skinFile.c_str());
        m_changed = true;
    }
    if (m_skinVariations != e.GetSkinVariations()) {
        e.SetSkinVariations(m_skinVariations);
        m_changed = true;
    }
    if ((m_useExplosionHealth != 0) != e.GetUseExplosionHealth()) {
        e.SetUseExplosionHealth(m_useExplosionHealth != 0);
        m_changed = true;
    }
    int selected = m_physics.GetCurSel();
    // With nothing selected GetCurSel gives a negative value, and the type is left alone.
    if (selected >= 0) {
        CString name;
        m_physics.GetLBText(selected, name);
        int id = 0;
        // The selected name, not its position, is looked up in the table; id stays 0 when no entry
        // matches.
        for (int i = 0; g_PhysicsTypeTable[i].id != TK_END; ++i)
            if (name.Str() == g_PhysicsTypeTable[i].name) {
                id = g_PhysicsTypeTable[i].id;
                break;
            }
        // A choice that names no entry leaves the type as it was.
        if (id != 0 && id != e.GetPhysicsType()) {
            e.SetPhysicsType(id);
            m_changed = true;
        }
    }
    CDialog::OnOK();
}

void CEntityDialog::OnBrowseSkin() {
    // The file dialog can change the current directory, and relative paths elsewhere depend on it.
    CCurrentDirectoryScope keep;
    // Takes in edits not yet stored; without it the UpdateData(FALSE) at the end would overwrite
    // them with old values.
    if (!UpdateData(TRUE)) return;
    // Starts at the present skin if its file exists, else with a pattern that lists the skins.
    std::string start = FileExists(MakeGamePath(m_skinFile)) ? m_skinFile.Str() : "*.rigskin";
    CFileDialog dialog(TRUE, nullptr, start.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST,
                       "Skin files (*.rigskin)|*.rigskin|All Files (*.*)|*.*||", this);
    if (dialog.DoModal() != IDOK) return;
    // Keeps the bare name: s:\base\hud.rigskin becomes hud.
    m_skinFile = base::BaseName(dialog.GetPathName().Str()).c_str();
    UpdateData(FALSE);
}

void CEntityDialog::OnBrowseModel() {
    CCurrentDirectoryScope keep;
    if (!UpdateData(TRUE)) return;
    std::string start = FileExists(MakeGamePath(m_modelFile)) ? m_modelFile.Str() : "*.QMX";
    CFileDialog dialog(TRUE, nullptr, start.c_str(), 0,
                       "Quorl model files (*.QMX)|*.QMX|Md3 model files (*.md3)|*.md3|All Files (*.*)|*.*||", this);
    if (dialog.DoModal() != IDOK) return;
    std::string chosen = StripToGameFolder(dialog.GetPathName());
    m_modelFile = chosen.c_str();
    // The model folder below is relative, so the directory must be back before the model is
    // loaded, not just at the end of the scope.
    keep.Restore();
    std::string folder = std::string("../") + "base";
    CModel model(folder.c_str(), chosen.c_str(), theApp.GetMessages());
    CVector3 mins, maxs;
    // Without bounds the boxes keep their values, but the new model name is still shown.
    if (model.GetBounds(0, 0, mins, maxs)) {
        // The model's bounds fill both pairs: the minimum goes to corners 0 and 2, the maximum to
        // 1 and 3. Values typed there before are replaced.
        mins.Get(m_boxes[0][0], m_boxes[0][1], m_boxes[0][2]);
        mins.Get(m_boxes[2][0], m_boxes[2][1], m_boxes[2][2]);
        maxs.Get(m_boxes[1][0], m_boxes[1][1], m_boxes[1][2]);
        maxs.Get(m_boxes[3][0], m_boxes[3][1], m_boxes[3][2]);
    }
    UpdateData(FALSE);
}
