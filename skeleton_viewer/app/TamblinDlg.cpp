/*
 * Runs the main dialog: it loads a skeleton file, shows it as a tree and plays the animations of
 * the selected action in the viewer. Opening a file refreshes the poses first, because the
 * skeleton loader, the tree and the key display all use them. The tree items carry plain pointers
 * to actions, so the skeleton held by the dialog has to outlive them. Selecting an item follows
 * that pointer back to the action.
 */
#include "TamblinDlg.h"

#include <afxdlgs.h>

#include "PoseEnum.h"
#include "Skeleton.h"
#include "SkeletonFiles.h"
#include "SkeletonReporter.h"
#include "SkeletonTree.h"

namespace {

// Skeleton warnings as OK boxes.
class CBoxReporter : public SkeletonReporter {
  public:
    void Warning(const std::string& text) override { AfxMessageBox(text.c_str(), MB_OK); }
};

// Adds to what the list already holds, so callers empty it first. With no items, selecting index 0
// just leaves nothing selected.
void FillList(CComboBox& list, const std::vector<std::string>& items) {
    for (const std::string& item : items) list.AddString(item.c_str());
    list.SetCurSel(0);
}

}  // namespace

BEGIN_MESSAGE_MAP(CTamblinDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDC_OPEN_FILE, OnOpenFile)
    ON_NOTIFY(TVN_SELCHANGEDA, IDC_TREE, OnSelChangedTree)
END_MESSAGE_MAP()

CTamblinDlg::CTamblinDlg(CWnd* parent)
    : CDialog(IDD_TAMBLIN_DIALOG, parent),
      m_hIcon(AfxGetApp()->LoadIcon(IDR_MAINFRAME)),
      m_modelsFolder(kModelsFolder),
      m_skeletonsFolder(kSkeletonsFolder),
      m_posesFile(kPosesFile),
      m_viewer(m_viewerHost) {}

CTamblinDlg::~CTamblinDlg() = default;

// The first pass, started by CDialog::OnInitDialog, binds these members to their windows. Before
// that the tree and the lists cannot be used.
void CTamblinDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TREE, m_tree);
    DDX_Control(pDX, IDC_SKELEMENT, m_skelementList);
    DDX_Control(pDX, IDC_PRIMITIVE, m_primitiveList);
    DDX_Control(pDX, IDC_HEALTH, m_healthList);
    DDX_Control(pDX, IDC_ITEMPOSE, m_itemPoseList);
    DDX_Control(pDX, IDC_MOOD, m_moodList);
    DDX_Control(pDX, IDC_STANCE, m_stanceList);
    DDX_Control(pDX, IDC_FILE_NAME, m_fileName);
    DDX_Control(pDX, IDC_KEY, m_key);
}

BOOL CTamblinDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    // With FALSE this returns the window's own copy of the system menu, which may be changed.
    if (CMenu* sysMenu = GetSystemMenu(FALSE)) {
        CString about;
        about.LoadString(IDS_ABOUTBOX);
        if (!about.IsEmpty()) {
            sysMenu->AppendMenu(MF_SEPARATOR);
            sysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, about);
        }
    }
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    // Shown before the question, so that the user sees what is asking.
    ShowWindow(SW_SHOW);
    ::UpdateWindow(m_hWnd);
    if (AfxMessageBox("Load Orbiter For Animation Previewing?", MB_YESNO) == IDYES) {
        m_viewer.Connect();
    }
    return TRUE;
}

void CTamblinDlg::OnSysCommand(UINT id, LPARAM lParam) {
    // Windows uses the low four bits of the command id itself, so they are masked off before
    // comparing.
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal();
    } else {
        CDialog::OnSysCommand(id, lParam);
    }
}

void CTamblinDlg::OnPaint() {
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        int cxIcon = GetSystemMetrics(SM_CXICON);
        int cyIcon = GetSystemMetrics(SM_CYICON);
        CRect rect;
        GetClientRect(&rect);
        // Centres the icon, with an odd remainder rounded up: in a client width of 35, a 32 pixel
        // icon starts at (35 - 32 + 1) / 2 = 2.
        int x = (rect.Width() - cxIcon + 1) / 2;
        int y = (rect.Height() - cyIcon + 1) / 2;
        dc.DrawIcon(x, y, m_hIcon);
    } else {
        CDialog::OnPaint();
    }
}

HCURSOR CTamblinDlg::OnQueryDragIcon() {
    return static_cast<HCURSOR>(m_hIcon);
}

void CTamblinDlg::FillPoseLists() {
    // Emptied first because this runs for every file opened; otherwise the entries would pile up.
    m_primitiveList.ResetContent();
    m_healthList.ResetContent();
    m_itemPoseList.ResetContent();
    m_moodList.ResetContent();
    m_stanceList.ResetContent();
    FillList(m_primitiveList, PrimitiveNames());

    CBoxReporter reporter;
    // Must come before the four lists below, which are made from m_poses. The primitive names do
    // not depend on it.
    LoadPosesFile(m_posesFile.Str(), m_poses, reporter);

    FillList(m_healthList, PoseListItems("HEALTH", m_poses.Health));
    FillList(m_itemPoseList, PoseListItems("ITEM POSE", m_poses.ItemPose));
    FillList(m_moodList, PoseListItems("MOOD", m_poses.Mood));
    FillList(m_stanceList, PoseListItems("STANCE", m_poses.Stance));
}

void CTamblinDlg::OnOpenFile() {
    // Done before the file dialog, so the lists are refreshed even when the user cancels, and the
    // poses are ready for LoadSkeleton.
    FillPoseLists();

    CString startName = m_skeletonsFolder + "*.skl";
    WIN32_FIND_DATAA found;
    // Only a probe: the search result is not used. A folder that exists but has no .skl file fails
    // here too and brings up the same warning. The pattern is joined without a separator, so the
    // folder text has to end in one.
    HANDLE search = FindFirstFileA(startName, &found);
    if (search == INVALID_HANDLE_VALUE) {
        AfxMessageBox("Warning: Invalid Skel Base Directory", MB_OK);
        startName = "C:\\*.skl";
    } else {
        FindClose(search);
    }

    CFileDialog dlg(TRUE, "*.skl", startName, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                    "Skeleton Files (*.skl)|*.skl|All Files (*.*)|*.*||", this);
    if (dlg.DoModal() != IDOK) return;
    CString path = dlg.GetPathName();
    if (path.IsEmpty()) return;
    LoadSkeleton(path);
}

void CTamblinDlg::LoadSkeleton(const CString& path) {
    CBoxReporter reporter;
    CWaitCursor wait;
    // Loaded into a local first, so the old skeleton stays alive until the tree has let go of it.
    std::unique_ptr<Skeleton> skeleton = LoadSkeletonFile(path.Str(), m_modelsFolder.Str(), m_poses, reporter);
    // A file that cannot be read leaves the current skeleton as it was.
    if (!skeleton) return;

    // The tree's items point into the old skeleton: empty it first.
    m_tree.DeleteAllItems();
    m_skelementList.ResetContent();
    // The old skeleton is destroyed here. Clearing the tree can itself raise a selection change,
    // whose handler reads the stored action pointers, so that has to be over by now.
    m_skeleton = std::move(skeleton);
    for (const std::string& name : m_skeleton->elementNamesRead) m_skelementList.AddString(name.c_str());
    m_skelementList.SetCurSel(0);

    ShowSkeleton();
    m_fileName.SetWindowText(path);
    // Model folder and file name are joined as they are, so the folder has to end in a separator.
    m_viewer.LoadModel((m_modelsFolder + m_skeleton->qmxFile.c_str()).Str(), true);
}

void CTamblinDlg::AddTreeItems(const SkeletonTreeItem& item, HTREEITEM parent) {
    HTREEITEM node = m_tree.InsertItem(item.text.c_str(), parent);
    // Items without an action keep item data 0, which the selection handler takes as "nothing to
    // play". The item passed in is temporary, but the action it points to must live as long as the
    // tree item.
    if (item.action) m_tree.SetItemData(node, reinterpret_cast<DWORD_PTR>(item.action));
    for (const SkeletonTreeItem& child : item.children) AddTreeItems(child, node);
}

// Walks the siblings in a loop and goes down by recursion, so the depth of calls equals the depth
// of the tree. A null first item ends it at once.
void CTamblinDlg::ExpandAll(HTREEITEM first) {
    for (HTREEITEM item = first; item; item = m_tree.GetNextSiblingItem(item)) {
        m_tree.Expand(item, TVE_EXPAND);
        ExpandAll(m_tree.GetChildItem(item));
    }
}

void CTamblinDlg::ShowSkeleton() {
    for (const SkeletonTreeItem& item : BuildSkeletonTree(*m_skeleton, m_poses)) AddTreeItems(item, TVI_ROOT);
    ExpandAll(m_tree.GetRootItem());
}

void CTamblinDlg::OnSelChangedTree(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    // The A form of the structure matches the TVN_SELCHANGEDA entry in the message map.
    const NMTREEVIEWA* tv = reinterpret_cast<const NMTREEVIEWA*>(pNMHDR);
    HTREEITEM item = tv->itemNew.hItem;
    // There is no new item when the selection is cleared, and no skeleton before the first
    // successful load.
    if (!item || !m_skeleton) return;
    const Action* action = reinterpret_cast<const Action*>(m_tree.GetItemData(item));
    if (!action) return;
    // Sends each animation file of the action, in its stored order; an action without files still
    // updates the key text.
    for (const AnimationFile& file : action->animationFiles) m_viewer.PlayAnimation(file.file);
    m_key.SetWindowText(ActionDisplayKey(*action, m_poses).c_str());
}
