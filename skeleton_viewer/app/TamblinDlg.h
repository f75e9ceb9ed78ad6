// The main dialog: opens a skeleton file, shows it as a tree and plays the
// selected action's animations in the viewer.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>

#include <memory>

#include "PoseEnum.h"
#include "ViewerHostWin.h"
#include "ViewerLink.h"
#include "resource.h"

class Skeleton;
struct SkeletonTreeItem;

class CAboutDlg : public CDialog {
  public:
    CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
};

class CTamblinDlg : public CDialog {
  public:
    explicit CTamblinDlg(CWnd* parent = nullptr);
    ~CTamblinDlg() override;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnSysCommand(UINT id, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnOpenFile();
    void OnSelChangedTree(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

  private:
    void FillPoseLists();
    void LoadSkeleton(const CString& path);
    void ShowSkeleton();
    void ExpandAll(HTREEITEM first);
    void AddTreeItems(const SkeletonTreeItem& item, HTREEITEM parent);

    HICON m_hIcon;
    CString m_modelsFolder;
    CString m_skeletonsFolder;
    CString m_posesFile;
    PoseTables m_poses;  // the program's pose enumerations, refilled by each Open File
    std::unique_ptr<Skeleton> m_skeleton;
    CViewerHostWin m_viewerHost;
    ViewerLink m_viewer;

    CTreeCtrl m_tree;
    CComboBox m_skelementList;
    CComboBox m_primitiveList;
    CComboBox m_healthList;
    CComboBox m_itemPoseList;
    CComboBox m_moodList;
    CComboBox m_stanceList;
    CStatic m_fileName;
    CEdit m_key;
};
