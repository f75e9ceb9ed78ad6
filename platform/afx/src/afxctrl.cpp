/*
 * Typed calls over the messages of combo boxes, list boxes, trees and image lists. Texts come back
 * through a buffer that is sized by asking the control first, or fixed in the case of tree items.
 * Image lists come back in two ways: GetImageList and SetImageList give a shared wrapper kept by
 * FromHandle, while CreateDragImage gives a new object that belongs to the caller. The rich edit
 * library is loaded once, on request.
 */
#include "afxcmn.h"

#include <map>
#include <memory>

void CComboBox::GetLBText(int index, CString& text) const {
    LRESULT n = SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
    // An index out of range empties the text, so the caller does not keep an old value.
    if (n == CB_ERR) {
        text.Empty();
        return;
    }
    // Room for the terminator the control writes: a text of 5 uses 6 bytes and is then cut back to
    // 5.
    std::string buf(static_cast<size_t>(n) + 1, '\0');
    SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf.data()));
    buf.resize(static_cast<size_t>(n));
    text = buf;
}

HTREEITEM CTreeCtrl::InsertItem(const char* text, HTREEITEM parent, HTREEITEM after) {
    TVINSERTSTRUCTA ins{};
    ins.hParent = parent;
    ins.hInsertAfter = after;
    ins.item.mask = TVIF_TEXT;
    // The structure wants a writable pointer, but the control just reads the text here and keeps
    // its own copy.
    ins.item.pszText = const_cast<char*>(text);
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
}

// Holds up to 1023 characters; a longer label is cut. An item the tree does not know gives an
// empty string.
CString CTreeCtrl::GetItemText(HTREEITEM item) const {
    char buf[1024] = {};
    TVITEMA tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = buf;
    tv.cchTextMax = sizeof buf;
    if (!SendMessage(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv))) return CString();
    buf[sizeof buf - 1] = '\0';
    return CString(buf);
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
    TVITEMA tv{};
    tv.mask = TVIF_PARAM;
    tv.hItem = item;
    tv.lParam = static_cast<LPARAM>(data);
    return static_cast<BOOL>(SendMessage(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tv)));
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
    TVITEMA tv{};
    tv.mask = TVIF_PARAM;
    tv.hItem = item;
    // A failure gives 0, which a caller cannot tell from a stored 0.
    if (!SendMessage(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv))) return 0;
    return static_cast<DWORD_PTR>(tv.lParam);
}

void CListBox::GetText(int index, CString& text) const {
    LRESULT n = SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index));
    // The same steps as CComboBox::GetLBText: LB_ERR must be caught before it is used as a size.
    if (n == LB_ERR) {
        text.Empty();
        return;
    }
    std::string buf(static_cast<size_t>(n) + 1, '\0');
    SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf.data()));
    buf.resize(static_cast<size_t>(n));
    text = buf;
}

HTREEITEM CTreeCtrl::InsertItem(UINT mask, const char* text, int image, int selectedImage, UINT state, UINT stateMask,
                                LPARAM data, HTREEITEM parent, HTREEITEM after) {
    TVINSERTSTRUCTA ins{};
    ins.hParent = parent;
    ins.hInsertAfter = after;
    // The mask decides which arguments count. With TVIF_TEXT | TVIF_PARAM the images and the state
    // are ignored.
    ins.item.mask = mask;
    ins.item.pszText = const_cast<char*>(text);
    ins.item.iImage = image;
    ins.item.iSelectedImage = selectedImage;
    ins.item.state = state;
    ins.item.stateMask = stateMask;
    ins.item.lParam = data;
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, const char* text) {
    TVITEMA tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = const_cast<char*>(text);
    return static_cast<BOOL>(SendMessage(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tv)));
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT stateMask) const {
    return static_cast<UINT>(SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), stateMask));
}

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT stateMask) {
    TVITEMA tv{};
    tv.mask = TVIF_STATE;
    tv.hItem = item;
    tv.state = state;
    // Bits outside the mask keep their value: state 0 with mask TVIS_SELECTED clears the selection
    // and leaves an expanded item expanded.
    tv.stateMask = stateMask;
    return static_cast<BOOL>(SendMessage(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tv)));
}

// The point is in the tree's client coordinates. With no item there the result is null, yet flags
// still tells where the point lies.
HTREEITEM CTreeCtrl::HitTest(CPoint p, UINT* flags) const {
    TVHITTESTINFO hit{};
    hit.pt = p;
    HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (flags) *flags = hit.flags;
    return item;
}

// The result is the shared wrapper from FromHandle, so the caller must not delete it.
CImageList* CTreeCtrl::GetImageList(UINT kind) const {
    return CImageList::FromHandle(TreeView_GetImageList(m_hWnd, kind));
}

// A null list takes the images away. The return value wraps the list that was set before, or is
// null. The tree does not destroy the new list, so its owner has to keep it alive while the tree
// uses it.
CImageList* CTreeCtrl::SetImageList(CImageList* list, int kind) {
    return CImageList::FromHandle(TreeView_SetImageList(m_hWnd, list ? list->m_hImageList : nullptr, kind));
}

// The caller owns the returned object and its list.
CImageList* CTreeCtrl::CreateDragImage(HTREEITEM item) {
    HIMAGELIST list = TreeView_CreateDragImage(m_hWnd, item);
    if (!list) {
        // A tree without images gives none: an image of the label is made instead.
        RECT r{};
        // TRUE asks for the rectangle of the label alone, not of the whole row.
        if (!TreeView_GetItemRect(m_hWnd, item, &r, TRUE)) return nullptr;
        int cx = r.right - r.left, cy = r.bottom - r.top;
        if (cx <= 0 || cy <= 0) return nullptr;
        HDC screen = ::GetDC(m_hWnd);
        HDC mem = ::CreateCompatibleDC(screen);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, cx, cy);
        HGDIOBJ oldBitmap = ::SelectObject(mem, bitmap);
        // The tree's own font makes the label look as it does in the tree.
        HGDIOBJ oldFont = ::SelectObject(mem, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
        RECT box{0, 0, cx, cy};
        ::FillRect(mem, &box, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
        CString text = GetItemText(item);
        ::DrawTextA(mem, text, text.GetLength(), &box, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        ::SelectObject(mem, oldFont);
        ::SelectObject(mem, oldBitmap);
        ::DeleteDC(mem);
        ::ReleaseDC(m_hWnd, screen);
        list = ImageList_Create(cx, cy, ILC_COLOR24, 1, 0);
        // The list takes a copy of the pixels, so the bitmap can be deleted right after. It had to
        // be selected out of the memory DC first, since a bitmap still in a DC cannot be added.
        if (list) ImageList_Add(list, bitmap, nullptr);
        ::DeleteObject(bitmap);
        if (!list) return nullptr;
    }
    auto* images = new CImageList;
    images->Attach(list);
    return images;
}

// ---- CImageList ------------------------------------------------------------

CImageList* CImageList::FromHandle(HIMAGELIST list) {
    if (!list) return nullptr;
    static std::map<HIMAGELIST, std::unique_ptr<CImageList>> temps;
    auto& slot = temps[list];
    if (!slot) {
        slot = std::make_unique<CImageList>();
        slot->m_bOwned = false;
    }
    // Set on each call, because Detach or DeleteImageList on the shared wrapper would have cleared
    // it.
    slot->m_hImageList = list;
    return slot.get();
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
    // Any list held before is destroyed first.
    DeleteImageList();
    m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
    return m_hImageList != nullptr;
}

BOOL CImageList::Attach(HIMAGELIST list) {
    // Refuses a second list, because the first handle would be lost.
    if (m_hImageList || !list) return FALSE;
    m_hImageList = list;
    return TRUE;
}

// From here on the caller has to destroy the list.
HIMAGELIST CImageList::Detach() {
    HIMAGELIST list = m_hImageList;
    m_hImageList = nullptr;
    return list;
}

BOOL CImageList::DeleteImageList() {
    if (!m_hImageList) return FALSE;
    BOOL ok = ImageList_Destroy(m_hImageList);
    m_hImageList = nullptr;
    return ok;
}

BOOL AfxInitRichEdit() {
    // The static runs the load once, and later calls return that first outcome, even a failure.
    // The library is not freed, as it provides the window class of the control.
    static HMODULE library = ::LoadLibraryA("RICHED32.DLL");
    return library != nullptr;
}
