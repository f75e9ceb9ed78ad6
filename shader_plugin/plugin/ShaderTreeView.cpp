/*
 * Shows the frame's script as a tree and lets the user pick, edit and save shaders. Fill rebuilds
 * the items from the script and marks the root of the current texture; picking another root
 * changes the frame's texture name and reloads the preview. m_current is the bold root that Edit
 * works on. Edit changes the script in memory, and Save writes it to disk.
 */
#include "ShaderTreeView.h"

#include <afxdlgs.h>

#include "GLView.h"
#include "MainFrame.h"
#include "PluginApp.h"
#include "ScriptText.h"
#include "ShaderEditDlg.h"
#include "ShaderTree.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CShaderTreeCtrl, CTreeCtrl)
    ON_NOTIFY_REFLECT(TVN_ENDLABELEDITA, OnEndLabelEdit)
END_MESSAGE_MAP()

BOOL CShaderTreeCtrl::PreTranslateMessage(MSG* msg) {
    // While a label is edited its keys go to the edit box.
    if (msg->message == WM_KEYDOWN) {
        // Returning TRUE below stops the base class from treating these keys as dialog keys or
        // shortcuts, which would take Return, Escape and the Ctrl combinations away from the edit
        // box.
        HWND edit = TreeView_GetEditControl(m_hWnd);
        if (edit && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE || msg->wParam == VK_DELETE ||
                     (::GetKeyState(VK_CONTROL) & 0x8000))) {
            ::TranslateMessage(msg);
            ::DispatchMessage(msg);
            return TRUE;
        }
    }
    return CTreeCtrl::PreTranslateMessage(msg);
}

BEGIN_MESSAGE_MAP(CShaderTreeView, CFormView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_NOTIFY(TVN_SELCHANGEDA, IDC_SHADER_TREE, OnSelChanged)
    ON_NOTIFY(TVN_KEYDOWN, IDC_SHADER_TREE, OnKeyDown)
    ON_NOTIFY(NM_DBLCLK, IDC_SHADER_TREE, OnDoubleClick)
END_MESSAGE_MAP()

CShaderTreeView::CShaderTreeView(CMainFrame& frame) : CFormView(IDD_SHADER_TREE), m_frame(frame) {}

int CShaderTreeView::OnCreate(LPCREATESTRUCTA cs) {
    if (CFormView::OnCreate(cs) == -1) return -1;
    // The form's controls are not there yet during WM_CREATE. The timer fires until the tree
    // control is found, then stops and sizes it.
    SetTimer(0, 1);
    return 0;
}

void CShaderTreeView::SizeTree() {
    // Attaches m_tree on the first call that finds the control. Timer, OnSize and Fill all come
    // through here, so it does not matter which is first.
    if (!m_tree.GetSafeHwnd()) {
        if (!::GetDlgItem(m_hWnd, IDC_SHADER_TREE)) return;
        m_tree.SubclassDlgItem(IDC_SHADER_TREE, this);
    }
    CRect client;
    GetClientRect(&client);
    m_tree.SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER);
}

void CShaderTreeView::OnTimer(UINT_PTR id) {
    if (id == 0 && ::GetDlgItem(m_hWnd, IDC_SHADER_TREE)) {
        KillTimer(0);
        SizeTree();
    }
    CFormView::OnTimer(id);
}

void CShaderTreeView::OnSize(UINT type, int cx, int cy) {
    CFormView::OnSize(type, cx, cy);
    SizeTree();
}

// Takes the bold mark off the old root before moving it. Null only clears the mark.
void CShaderTreeView::MakeCurrent(HTREEITEM item) {
    if (m_current) m_tree.SetItemState(m_current, 0, TVIS_BOLD);
    m_current = item;
    if (!item) return;
    m_tree.Expand(item, TVE_EXPAND);
    m_tree.SelectSetFirstVisible(item);
    // This raises OnSelChanged. m_current already equals the item by then, so the bold mark stays,
    // and the handler sets the texture name and reloads the preview.
    m_tree.SelectItem(item);
    m_tree.SetItemState(item, TVIS_BOLD, TVIS_BOLD);
}

void CShaderTreeView::Fill() {
    SizeTree();
    if (!m_tree.GetSafeHwnd()) return;
    // Deleting and inserting items can raise selection changes, which OnSelChanged must ignore
    // while the tree is half built. The flag is lowered again before MakeCurrent, whose selection
    // should count.
    m_filling = true;
    m_tree.DeleteAllItems();
    // The old handle died with the items; clearing it keeps MakeCurrent from using it.
    m_current = nullptr;
    HTREEITEM target = nullptr;
    if (m_frame.m_frameScript.m_hasShader) {
        for (const ShaderTreeItem& root : BuildShaderTree(m_frame.m_frameScript.m_script)) {
            HTREEITEM rootItem = m_tree.InsertItem(root.text.c_str(), TVI_ROOT, TVI_LAST);
            for (const ShaderTreeItem& child : root.children) {
                HTREEITEM childItem = m_tree.InsertItem(child.text.c_str(), rootItem, TVI_LAST);
                for (const ShaderTreeItem& leaf : child.children)
                    m_tree.InsertItem(leaf.text.c_str(), childItem, TVI_LAST);
            }
            // The first matching root wins.
            if (!target && IsTextureItem(root.text, m_frame.m_frameScript.m_textureName)) target = rootItem;
        }
    }
    m_filling = false;
    MakeCurrent(target);
}

void CShaderTreeView::Reselect() {
    if (!m_tree.GetSafeHwnd()) return;
    for (HTREEITEM item = m_tree.GetRootItem(); item; item = m_tree.GetNextSiblingItem(item))
        if (IsTextureItem(static_cast<const char*>(m_tree.GetItemText(item)), m_frame.m_frameScript.m_textureName)) {
            MakeCurrent(item);
            return;
        }
}

void CShaderTreeView::OnSelChanged(NMHDR* header, LRESULT* result) {
    *result = 0;
    if (m_filling) return;
    HTREEITEM item = reinterpret_cast<NMTREEVIEWA*>(header)->itemNew.hItem;
    // Only roots stand for a texture; selecting a child or a leaf leaves the preview as it is.
    if (!item || m_tree.GetParentItem(item)) return;
    std::string texture;
    if (!TextureOfItem(static_cast<const char*>(m_tree.GetItemText(item)), texture)) return;
    if (m_current && m_current != item) m_tree.SetItemState(m_current, 0, TVIS_BOLD);
    m_current = item;
    m_tree.SetItemState(item, TVIS_BOLD, TVIS_BOLD);
    m_frame.m_frameScript.m_textureName = texture;
    m_frame.ReloadPreview();
}

void CShaderTreeView::OnKeyDown(NMHDR* header, LRESULT* result) {
    *result = 0;
    WORD key = reinterpret_cast<NMTVKEYDOWN*>(header)->wVKey;
    if (key == 'E')
        Edit();
    else if (key == 'A' || key == 'S')
        Save(true);
}

void CShaderTreeView::Edit() {
    CFrameScript& frameScript = m_frame.m_frameScript;
    if (!frameScript.m_hasShader) return;
    std::string name = m_current ? static_cast<const char*>(m_tree.GetItemText(m_current)) : "";
    SPSTLowerWord key;
    const char* cursor = name.c_str();
    // The key is parsed from the text of the bold root, not from the item selected, so Edit also
    // works while a child is selected.
    key.Parse(&cursor);
    if (!frameScript.m_script.Contains(key.value)) {
        ::MessageBoxA(m_hWnd, "Shader not found", "Tolva", MB_OKCANCEL | MB_ICONEXCLAMATION);
        return;
    }
    CShaderEditDlg dialog(AfxGetApp()->m_pMainWnd);
    dialog.m_text = ShaderEditText(frameScript.m_script.Find(key.value));
    // The dialog object lives outside the loop, so a rejected text is still in m_text when it
    // opens again. Cancel at any round leaves the function with the script not marked as modified
    // here.
    for (;;) {
        CMainFrame::ModalScope modal(m_frame);
        if (dialog.DoModal() != IDOK) return;
        ShaderEdit edit = ApplyShaderEdit(frameScript.m_script, key.value, dialog.m_text);
        if (edit.result == ShaderEdit::Result::kApplied) break;
        // The text stays for another try.
        ::MessageBoxA(m_hWnd, edit.message.c_str(), "Tolva", MB_OK);
    }
    frameScript.m_modified = true;
    m_frame.ReloadViews();
}

// Returns true only when the file was written. OnClose counts on this: false, whether from a
// cancel or an error, keeps the frame open. Without the prompt the script goes to its own path.
bool CShaderTreeView::Save(bool prompt) {
    CFrameScript& frameScript = m_frame.m_frameScript;
    CMainFrame::ModalScope modal(m_frame);
    if (frameScript.m_script.IsPartial() &&
        ::MessageBoxA(m_hWnd,
                      "This script was read only up to a parsing error.\nSaving it drops every shader after the "
                      "error.\n\nSave anyway ?",
                      "Tolva", MB_YESNO | MB_ICONWARNING) != IDYES)
        return false;
    const std::string& path = frameScript.m_scriptPath;
    // Splits at the last backslash: "C:\work\a.shader" gives the folder "C:\work" and the file
    // "a.shader", which become the dialog's starting folder and suggested name.
    size_t slash = path.find_last_of('\\');
    std::string folder = slash == std::string::npos ? "" : path.substr(0, slash);
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string target = folder + "\\" + file;
    if (prompt) {
        CFileDialog dialog(FALSE, "shader", file.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           "Q3 Shader (*.shader)|*.shader|", this);
        // The dialog keeps only the pointer, so folder must outlive DoModal.
        dialog.m_ofn.lpstrInitialDir = folder.c_str();
        if (dialog.DoModal() != IDOK) return false;
        target = static_cast<const char*>(dialog.GetPathName());
    }
    std::string reason;
    if (!SaveScript(target, frameScript.m_script, reason)) {
        m_frame.Host().ConsolePrint("Tolva : could not save %s: %s\n", target.c_str(), reason.c_str());
        ::MessageBoxA(m_hWnd, "Error saving shader.", "Tolva", MB_OK);
        return false;
    }
    return true;
}
