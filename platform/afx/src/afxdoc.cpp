/*
 * Connects documents, their views and their frames for opening, saving, printing and closing. A
 * template creates the document and then the frame, the view joins the document while its window
 * is created, and the document is then filled from a path or as a new one. Serialize works on an
 * archive over memory, so the disk sees one whole read or one whole save. Commands go from the
 * view to its document and on to its template. A document with m_bAutoDelete set goes away with
 * its last view, so code that destroys frames must hold the flag down or leave the document alone
 * afterwards.
 */
#include "afxcview.h"
#include "afxext.h"
#include "afximpl.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "SaveFile.h"
#include "WholeFile.h"

// ---- CFile and CArchive ----------------------------------------------------

BOOL CFile::Open(const char* path, UINT flags) {
    // An object can be reused: the file opened before is closed first.
    Close();
    m_path = path;
    // Access is either writing or reading, not both. With modeCreate an existing file is emptied.
    DWORD access = (flags & modeWrite) ? GENERIC_WRITE : GENERIC_READ;
    DWORD creation = (flags & modeCreate) ? CREATE_ALWAYS : OPEN_EXISTING;
    m_hFile = ::CreateFileA(path, access, FILE_SHARE_READ, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    return m_hFile != INVALID_HANDLE_VALUE;
}

void CFile::Close() {
    if (m_hFile != INVALID_HANDLE_VALUE) ::CloseHandle(m_hFile);
    // The reset makes a second Close do nothing.
    m_hFile = INVALID_HANDLE_VALUE;
}

UINT CFile::Read(void* buffer, UINT count) {
    DWORD got = 0;
    // A result of 0 stands for the end of the file, an error and a closed file alike.
    if (m_hFile == INVALID_HANDLE_VALUE || !::ReadFile(m_hFile, buffer, count, &got, nullptr)) return 0;
    return got;
}

BOOL CFile::Write(const void* buffer, UINT count) {
    DWORD put = 0;
    // A short write counts as a failure.
    return m_hFile != INVALID_HANDLE_VALUE && ::WriteFile(m_hFile, buffer, count, &put, nullptr) && put == count;
}

CString CFile::GetFileName() const {
    // Without a separator both searches give -1, and Mid(0) returns the whole path.
    int slash = std::max(m_path.ReverseFind('\\'), m_path.ReverseFind('/'));
    return m_path.Mid(slash + 1);
}

void CArchive::Write(const void* buffer, UINT count) {
    // The flag is set here and not cleared, so a caller can write everything and test it once at
    // the end, as OnSaveDocument does.
    if (!m_pFile->Write(buffer, count)) m_bFailed = TRUE;
}

// Returns FALSE just when nothing was left to read, so an empty line is still a line. The text
// "ab\r\n\r\ncd" gives ab, an empty line and cd, and then FALSE.
BOOL CArchive::ReadString(CString& line) {
    std::string text;
    char c;
    bool any = false;
    while (Read(&c, 1) == 1) {
        any = true;
        if (c == '\n') break;
        text += c;
    }
    if (!text.empty() && text.back() == '\r') text.pop_back();
    line = text;
    return any;
}

void CArchive::WriteString(const char* text) {
    // Neither a line end nor the terminating zero is written.
    Write(text, static_cast<UINT>(std::strlen(text)));
}

namespace {

// A file whose bytes live in memory: documents are read whole and saved
// whole, through the base library.
class CMemoryFile : public CFile {
  public:
    explicit CMemoryFile(const char* path) : m_path(path) {}
    UINT Read(void* buffer, UINT count) override {
        // m_pos grows by no more than what is left, so the subtraction does not wrap. At the end n
        // is 0, which is how ReadString learns to stop.
        size_t n = std::min<size_t>(count, m_bytes.size() - m_pos);
        std::memcpy(buffer, m_bytes.data() + m_pos, n);
        m_pos += n;
        return static_cast<UINT>(n);
    }
    BOOL Write(const void* buffer, UINT count) override {
        // Writing appends and ignores m_pos. It reports success each time, so disk errors show up
        // later, when the bytes are saved.
        m_bytes.append(static_cast<const char*>(buffer), count);
        return TRUE;
    }
    CString GetFilePath() const override { return m_path; }
    std::string m_bytes;
    size_t m_pos = 0;
    CString m_path;
};

}  // namespace

// ---- CDocument -------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::~CDocument() {
    // Views that outlive the document must not call RemoveView on it from their destructor.
    for (CView* v : m_views) v->m_pDocument = nullptr;
    if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(const char* title) {
    m_strTitle = title;
    // The title is part of the frame captions, so they are refreshed.
    UpdateFrameCounts();
}

void CDocument::SetPathName(const char* path, BOOL addToMRU) {
    char full[MAX_PATH] = {};
    // If the full path cannot be worked out, the path is taken as given.
    if (!::GetFullPathNameA(path, MAX_PATH, full, nullptr)) lstrcpynA(full, path, MAX_PATH);
    m_strPathName = full;
    int slash = std::max(m_strPathName.ReverseFind('\\'), m_strPathName.ReverseFind('/'));
    // The title is the file name with its extension: C:\a\b.skl gives b.skl.
    SetTitle(m_strPathName.Mid(slash + 1));
    if (addToMRU && AfxGetApp()) AfxGetApp()->AddToRecentFileList(m_strPathName);
}

void CDocument::AddView(CView* view) {
    // A view can be offered twice, from CView::OnCreate and from CFormView::Create, and is listed
    // once.
    if (std::find(m_views.begin(), m_views.end(), view) != m_views.end()) return;
    m_views.push_back(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view) {
    auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it == m_views.end()) return;
    m_views.erase(it);
    view->m_pDocument = nullptr;
    UpdateFrameCounts();
    // Removing the last view closes the document, which may delete it. After this call the
    // document must not be used unless m_bAutoDelete is known to be off.
    if (m_views.empty() && m_bAutoDelete) OnCloseDocument();
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
    // A copy, since an OnUpdate may add or remove views. The sender is passed over because it made
    // the change.
    std::vector<CView*> views = m_views;
    for (CView* v : views)
        if (v != sender) v->OnUpdate(sender, hint, hintObject);
}

namespace {

// The distinct frames that show a document, in view order.
std::vector<CFrameWnd*> FramesOf(const std::vector<CView*>& views) {
    std::vector<CFrameWnd*> frames;
    for (CView* v : views) {
        // A view without a window has no frame to report. Two views in one splitter frame give
        // that frame once.
        CFrameWnd* f = v->m_hWnd ? v->GetParentFrame() : nullptr;
        if (f && std::find(frames.begin(), frames.end(), f) == frames.end()) frames.push_back(f);
    }
    return frames;
}

}  // namespace

// Numbers the frames of one document for their captions: two frames become 1 and 2, while a single
// frame gets 0.
void CDocument::UpdateFrameCounts() {
    std::vector<CFrameWnd*> frames = FramesOf(m_views);
    int n = static_cast<int>(frames.size());
    int number = 1;
    for (CFrameWnd* f : frames) {
        f->m_nWindow = n > 1 ? number++ : 0;
        f->OnUpdateFrameTitle(TRUE);
    }
}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const char* path) {
    std::string bytes;
    // The file is read before the old contents go, so a failed read leaves the document as it was.
    base::ReadResult read = base::ReadWholeFile(path, bytes);
    if (!read) {
        AfxMessageBox(AfxLibraryString(AFX_IDP_FAILED_TO_OPEN_DOC), MB_ICONEXCLAMATION);
        return FALSE;
    }
    DeleteContents();
    // The document counts as modified while Serialize runs. The flag is cleared once the load has
    // come to its end, so it stays set if an exception breaks it off.
    SetModifiedFlag(TRUE);
    CMemoryFile file(path);
    file.m_bytes = std::move(bytes);
    CArchive ar(&file, CArchive::load);
    Serialize(ar);
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const char* path) {
    CMemoryFile file(path);
    CArchive ar(&file, CArchive::store);
    // Everything is written to memory first. If the archive failed, the test below stops before
    // the file on disk is touched.
    Serialize(ar);
    std::string error;
    if (ar.m_bFailed || !base::SaveBytes(path, file.m_bytes, &error)) {
        AfxMessageBox(AfxLibraryString(AFX_IDP_FAILED_TO_SAVE_DOC), MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Reached after a successful save; on a failure the document stays modified.
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument() {
    BOOL autoDelete = m_bAutoDelete;
    // Destroying a frame destroys its views, and the last RemoveView would call this method again
    // and delete the document in the middle of the loop. The flag is held down until the frames
    // are gone.
    m_bAutoDelete = FALSE;
    for (CFrameWnd* f : FramesOf(m_views)) {
        PreCloseFrame(f);
        f->DestroyWindow();
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    // The object may be gone after this, so callers must not use it once OnCloseDocument returns.
    if (m_bAutoDelete) delete this;
}

// TRUE means the caller may go on, either because there is nothing to save, the save worked, or
// the user answered No.
BOOL CDocument::SaveModified() {
    if (!IsModified()) return TRUE;
    CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
    if (name.IsEmpty()) name = "Untitled";
    CString prompt = AfxLibraryString(AFX_IDP_ASK_TO_SAVE);
    std::string text = prompt.Str();
    // The first %1 in the prompt is replaced by the path, or the title if there is no path.
    size_t at = text.find("%1");
    if (at != std::string::npos) text.replace(at, 2, name.Str());
    switch (AfxMessageBox(text.c_str(), MB_YESNOCANCEL)) {
    case IDCANCEL: return FALSE;
    // A save that fails or is cancelled counts as a refusal, so the changes are not lost.
    case IDYES: return DoFileSave();
    default: return TRUE;
    }
}

BOOL CDocument::CanCloseFrame(CFrameWnd* frame) {
    // While another frame still shows the document, closing this one loses nothing and the user is
    // not asked.
    for (CFrameWnd* f : FramesOf(m_views))
        if (f != frame) return TRUE;
    return SaveModified();
}

// A document without a path, or whose file is read-only, asks for a name. A file that has
// disappeared has no attributes and is written again at its old path.
BOOL CDocument::DoFileSave() {
    DWORD attributes = m_strPathName.IsEmpty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesA(m_strPathName);
    if (m_strPathName.IsEmpty() || (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)))
        return DoSave(nullptr);
    return DoSave(m_strPathName);
}

// An empty path asks the user for a name. With replace the document takes over the new name after
// the save; without it a copy is written and path and title stay.
BOOL CDocument::DoSave(const char* path, BOOL replace) {
    CString newName = path;
    if (newName.IsEmpty()) {
        newName = m_strPathName;
        if (replace && newName.IsEmpty()) {
            // The title Plan #2 is cut at the space to Plan, and with the template's extension
            // .skl the suggested name is Plan.skl.
            newName = m_strTitle;
            // A title is no file name: cut at the first character a file name cannot hold.
            static const char kBad[] = " #%;/\\";
            for (int i = 0; i < newName.GetLength(); ++i) {
                if (std::strchr(kBad, newName[i])) {
                    newName = newName.Left(i);
                    break;
                }
            }
            CString ext;
            if (m_pDocTemplate && m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty())
                newName += ext;
        }
        // newName goes in as the suggestion and comes back as the choice. A cancel ends the save
        // with FALSE.
        if (!AfxGetApp() ||
            !AfxGetApp()->DoPromptFileName(newName, 0, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE, m_pDocTemplate))
            return FALSE;
    }
    CWaitCursor wait;
    if (!OnSaveDocument(newName)) return FALSE;
    // Done after the save, so a failure keeps the old path and title.
    if (replace) SetPathName(newName);
    return TRUE;
}

void CDocument::OnFileClose() {
    if (!SaveModified()) return;
    OnCloseDocument();
}

void CDocument::OnFileSave() {
    DoFileSave();
}

void CDocument::OnFileSaveAs() {
    DoSave(nullptr);
}

BOOL CDocument::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) {
    // The document's own handlers win over the template's.
    if (CCmdTarget::OnCmdMsg(id, code, extra, info)) return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(id, code, extra, info);
}

// ---- CView -----------------------------------------------------------------

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_PAINT()
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrintDirect)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

CView::~CView() {
    // Leaving the document here can close and delete it, if this was its last view.
    if (m_pDocument) m_pDocument->RemoveView(this);
}

void CView::PostNcDestroy() {
    // The view lives on the heap and ends with its window, so it must be made with new and not
    // touched after its window is destroyed.
    delete this;
}

BOOL CView::PreCreateWindow(CREATESTRUCTA& cs) {
    // A class name set by a derived class, as in CCtrlView, is kept.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    // A bordered view has a sunken edge instead.
    if (cs.style & WS_BORDER) {
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
        cs.style &= ~static_cast<LONG>(WS_BORDER);
    }
    return TRUE;
}

BOOL CView::Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                   CCreateContext* context) {
    // OnCreate runs inside the call below and finds the context here. It is cleared afterwards
    // because it belongs to the caller.
    m_pCreatingContext = context;
    BOOL ok = CWnd::Create(className, windowName, style, rect, parent, id, context);
    m_pCreatingContext = nullptr;
    return ok;
}

int CView::OnCreate(LPCREATESTRUCTA) {
    // A failed creation stops before the view joins the document.
    if (Default() == -1) return -1;
    if (m_pCreatingContext && m_pCreatingContext->m_pCurrentDoc) m_pCreatingContext->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy() {
    CFrameWnd* frame = GetParentFrame();
    // The frame must not keep a pointer to a view that is about to be deleted.
    if (frame && frame->GetActiveView() == this) frame->SetActiveView(nullptr, FALSE);
    Default();
}

void CView::OnSetFocus(CWnd*) {
    Default();
    // Taking the focus is what makes a view the active one of its frame.
    if (CFrameWnd* frame = GetParentFrame()) frame->SetActiveView(this, FALSE);
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
    OnInitialUpdate();
    return 0;
}

BOOL CView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) {
    if (CWnd::OnCmdMsg(id, code, extra, info)) return TRUE;
    // Reached when the view has no handler; the document in turn asks its template.
    return m_pDocument && m_pDocument->OnCmdMsg(id, code, extra, info);
}

void CView::OnUpdate(CView*, LPARAM, CObject*) {
    // By default the hints are ignored and the whole view is drawn again.
    Invalidate(TRUE);
}

void CView::OnPaint() {
    CPaintDC dc(this);
    // Comes before OnDraw here and before OnPrint when printing, so an override can set up the
    // mapping for screen and paper in one place.
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

void CView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
    (void)dc;
    // There is no info when painting the screen. An override can clear the flag to end the
    // printing at a page it finds out late.
    if (info) info->m_bContinuePrinting = info->m_nCurPage <= info->m_nMaxPage;
}

void CView::OnPrint(CDC* dc, CPrintInfo*) {
    // Unless overridden, each page shows the same drawing.
    OnDraw(dc);
}

void CView::OnActivateView(BOOL activate, CView* activateView, CView*) {
    // OnSetFocus activates the view in turn, so a view that already has the focus does not take it
    // again.
    if (activate && activateView == this && m_hWnd && ::GetFocus() != m_hWnd) SetFocus();
}

BOOL CView::OnPreparePrinting(CPrintInfo* info) {
    return DoPreparePrinting(info);
}

// Gets a printer DC into m_pPD, by the dialog or, for a preview or a direct print, from the
// default printer. TRUE means that hDC is ready to draw on.
BOOL CView::DoPreparePrinting(CPrintInfo* info) {
    CWinApp* app = AfxGetApp();
    if (!app || !info->m_pPD) return FALSE;
    info->m_pPD->Flags |= PD_RETURNDC;
    info->m_pPD->nMinPage = static_cast<WORD>(info->m_nMinPage);
    info->m_pPD->nMaxPage = static_cast<WORD>(info->m_nMaxPage);
    info->m_pPD->nFromPage = static_cast<WORD>(info->m_nMinPage);
    info->m_pPD->nToPage = static_cast<WORD>(info->m_nMaxPage);
    // Remembered before the flag is cleared. With PD_RETURNDEFAULT still set, the print dialog
    // below would come back without showing itself.
    bool direct = (info->m_pPD->Flags & PD_RETURNDEFAULT) != 0;
    info->m_pPD->Flags &= ~static_cast<DWORD>(PD_RETURNDEFAULT);
    if (info->m_bPreview || direct) {
        // A preview or a print without the dialog needs a printer: without one
        // the print dialog tells the user so.
        if (!app->GetPrinterDeviceDefaults(info->m_pPD) && app->DoPrintDialog(info->m_pPD) != IDOK) return FALSE;
        // The defaults may bring names and settings but no DC, so one is made from them.
        if (!info->m_pPD->hDC) {
            DEVNAMES* names = static_cast<DEVNAMES*>(::GlobalLock(info->m_pPD->hDevNames));
            DEVMODEA* mode = static_cast<DEVMODEA*>(::GlobalLock(info->m_pPD->hDevMode));
            if (names) {
                const char* base = reinterpret_cast<const char*>(names);
                // DEVNAMES holds offsets from its own start, counted in characters, which are
                // bytes in the ANSI version.
                info->m_pPD->hDC = ::CreateDCA(base + names->wDriverOffset, base + names->wDeviceOffset,
                                               base + names->wOutputOffset, mode);
            }
            if (names) ::GlobalUnlock(info->m_pPD->hDevNames);
            if (mode) ::GlobalUnlock(info->m_pPD->hDevMode);
        }
        return info->m_pPD->hDC != nullptr;
    }
    return app->DoPrintDialog(info->m_pPD) == IDOK && info->m_pPD->hDC != nullptr;
}

void CView::OnFilePrintDirect() {
    // OnFilePrint is a command handler without arguments, so the choice is passed in a member and
    // reset afterwards.
    m_bDirectPrint = true;
    OnFilePrint();
    m_bDirectPrint = false;
}

void CView::OnFilePrint() {
    PRINTDLGA pd{};
    pd.lStructSize = sizeof pd;
    pd.Flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION | PD_HIDEPRINTTOFILE;
    if (m_bDirectPrint) pd.Flags |= PD_RETURNDEFAULT;
    CPrintInfo info;
    info.m_pPD = &pd;
    // The user cancelled or there is no printer. Nothing has been started yet.
    if (!OnPreparePrinting(&info)) return;
    CDC dc;
    dc.m_hDC = pd.hDC;
    dc.m_bPrinting = TRUE;
    CString title = m_pDocument ? m_pDocument->GetTitle() : CString();
    DOCINFOA doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = title;
    if (::StartDocA(dc.m_hDC, &doc) > 0) {
        // The drawing area is the printable part of the page in device pixels.
        info.m_rectDraw = CRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        for (info.m_nCurPage = info.m_nMinPage; info.m_nCurPage <= info.m_nMaxPage; ++info.m_nCurPage) {
            // Asked before StartPage, so stopping here leaves no blank sheet behind. With pages 1
            // to 3 the loop prepares and prints 1, 2 and 3; an override that clears the flag at 2
            // ends it after one page.
            OnPrepareDC(&dc, &info);
            if (!info.m_bContinuePrinting) break;
            if (::StartPage(dc.m_hDC) <= 0) break;
            OnPrint(&dc, &info);
            if (::EndPage(dc.m_hDC) <= 0) break;
        }
        ::EndDoc(dc.m_hDC);
    }
    ::DeleteDC(dc.m_hDC);
    // The handle is deleted, so dc must not go on holding it.
    dc.m_hDC = nullptr;
}

void CView::OnFilePrintPreview() {
    PRINTDLGA pd{};
    pd.lStructSize = sizeof pd;
    CPrintInfo info;
    info.m_pPD = &pd;
    info.m_bPreview = TRUE;
    if (!OnPreparePrinting(&info)) return;
    // Just the DC is passed on; pd and info end with this method.
    AfxShowPrintPreview(this, pd.hDC);
}

// ---- CCtrlView -------------------------------------------------------------

IMPLEMENT_DYNAMIC(CCtrlView, CView)

BEGIN_MESSAGE_MAP(CCtrlView, CView)
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CCtrlView::PreCreateWindow(CREATESTRUCTA& cs) {
    // Has to be set before the base class runs, which registers a class of its own when none is
    // named.
    cs.lpszClass = m_strClass;
    cs.style |= m_dwDefaultStyle;
    return CView::PreCreateWindow(cs);
}

IMPLEMENT_DYNAMIC(CTreeView, CCtrlView)

// ---- document templates ----------------------------------------------------

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass,
                           CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass) {}

CDocTemplate::~CDocTemplate() {
    // Documents that outlive the template must not call RemoveDocument on it from their
    // destructor.
    for (CDocument* d : m_docs) d->m_pDocTemplate = nullptr;
    if (m_hMenuShared) ::DestroyMenu(m_hMenuShared);
}

// Strings, menu and accelerators share one resource id. What is loaded already is kept, so
// repeated calls do no harm.
void CDocTemplate::LoadTemplate() {
    if (m_strDocStrings.IsEmpty()) m_strDocStrings.LoadString(m_nIDResource);
    if (!m_hMenuShared) m_hMenuShared = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nIDResource));
    if (!m_hAccelTable) m_hAccelTable = ::LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nIDResource));
}

// Returns one part of the string that the resource divides by line feeds. In "App\nDoc\n\nText"
// index 1 gives Doc, index 2 an empty text with TRUE, and index 4 gives FALSE because there is no
// such part.
BOOL CDocTemplate::GetDocString(CString& text, DocStringIndex index) const {
    const std::string& all = m_strDocStrings.Str();
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        size_t nl = all.find('\n', start);
        if (nl == std::string::npos) {
            text.Empty();
            return FALSE;
        }
        start = nl + 1;
    }
    size_t end = all.find('\n', start);
    text = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return TRUE;
}

void CDocTemplate::AddDocument(CDocument* doc) {
    m_docs.push_back(doc);
    doc->m_pDocTemplate = this;
}

// Undoes both sides of AddDocument. The document's destructor calls it, so deleting a document
// also takes it off the list.
void CDocTemplate::RemoveDocument(CDocument* doc) {
    auto it = std::find(m_docs.begin(), m_docs.end(), doc);
    if (it != m_docs.end()) m_docs.erase(it);
    doc->m_pDocTemplate = nullptr;
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(const char* path, CDocument*& match) {
    match = nullptr;
    for (CDocument* d : m_docs) {
        // Compared without regard to case but otherwise letter by letter. Open documents hold the
        // full path from SetPathName, so a relative path would not be found.
        if (d->GetPathName().CompareNoCase(path) == 0) {
            match = d;
            return yesAlreadyOpen;
        }
    }
    CString ext;
    if (GetDocString(ext, filterExt) && !ext.IsEmpty()) {
        CString p(path);
        // Compares the end of the path with the extension, dot included: .skl matches A.SKL. The
        // length is tested so that a shorter path cannot match.
        if (p.GetLength() >= ext.GetLength() && p.Right(ext.GetLength()).CompareNoCase(ext) == 0)
            return yesAttemptNative;
    }
    // No path is turned down: what does not match is still offered as foreign.
    return yesAttemptForeign;
}

CDocument* CDocTemplate::CreateNewDocument() {
    CObject* obj = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    if (!obj) return nullptr;
    auto* doc = static_cast<CDocument*>(obj);
    // Already listed here, so a caller that gives the document up just deletes it, and the
    // destructor takes it off the list.
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other) {
    // Carries document and view class through LoadFrame to the view that is created with the
    // frame. It lives on the stack, so it is valid during that call alone.
    CCreateContext context;
    context.m_pCurrentFrame = other;
    context.m_pCurrentDoc = doc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CObject* obj = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    if (!obj) return nullptr;
    auto* frame = static_cast<CFrameWnd*>(obj);
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible) {
    frame->InitialUpdateFrame(doc, makeVisible);
}

void CDocTemplate::SetDefaultTitle(CDocument* doc) {
    CString title;
    if (!GetDocString(title, docName) || title.IsEmpty()) title = "Untitled";
    doc->SetTitle(title);
}

void CDocTemplate::CloseAllDocuments(BOOL) {
    // A copy, because closing a document can delete it and so take it out of m_docs.
    std::vector<CDocument*> docs = m_docs;
    for (CDocument* d : docs) d->OnCloseDocument();
}

BOOL CDocTemplate::SaveAllModified() {
    std::vector<CDocument*> docs = m_docs;
    // The first refusal ends the round. Documents saved before it stay saved.
    for (CDocument* d : docs)
        if (!d->SaveModified()) return FALSE;
    return TRUE;
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* doc) {
    CString title;
    if (!GetDocString(title, docName) || title.IsEmpty()) title = "Untitled";
    char number[16];
    // With the document name Sheet and two new documents so far, the title is Sheet3. The count
    // goes up in OpenDocumentFile after OnNewDocument succeeds, so a failed one uses up no number.
    std::snprintf(number, sizeof number, "%u", m_nUntitledCount + 1);
    doc->SetTitle(title + number);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const char* path, BOOL makeVisible) {
    CDocument* doc = CreateNewDocument();
    if (!doc) return nullptr;
    BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;  // the frame's failure must not take the document along
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        delete doc;
        return nullptr;
    }
    if (!path) {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            // The frame takes its view along, and with m_bAutoDelete set the last view takes the
            // document, so there is no delete here.
            frame->DestroyWindow();
            return nullptr;
        }
        ++m_nUntitledCount;
    } else {
        CWaitCursor wait;
        if (!doc->OnOpenDocument(path)) {
            frame->DestroyWindow();
            return nullptr;
        }
        // The path is set after the load, so a failed open does not reach the recent files.
        doc->SetPathName(path);
    }
    // The views get their first update when the document is complete.
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}

// Keeps a single document: the first one is filled again in its old frame, and document and frame
// are created just when there is none. A null result means that the user refused, the creation
// failed or the load failed.
CDocument* CSingleDocTemplate::OpenDocumentFile(const char* path, BOOL makeVisible) {
    CDocument* doc = m_docs.empty() ? nullptr : m_docs.front();
    CFrameWnd* frame = nullptr;
    bool created = false;
    if (doc) {
        // The old contents are about to be replaced, so the user is asked first.
        if (!doc->SaveModified()) return nullptr;
        if (!doc->Views().empty()) frame = doc->Views().front()->GetParentFrame();
    } else {
        doc = CreateNewDocument();
        if (!doc) return nullptr;
        created = true;
        BOOL autoDelete = doc->m_bAutoDelete;
        // Held down so that a failing frame, losing its view, does not delete the document before
        // the delete below.
        doc->m_bAutoDelete = FALSE;
        frame = CreateNewFrame(doc, nullptr);
        doc->m_bAutoDelete = autoDelete;
        if (!frame) {
            delete doc;
            return nullptr;
        }
    }
    if (!path) {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            // Just a frame made in this call is destroyed. A frame that was there before stays
            // open with its document.
            if (created) frame->DestroyWindow();
            return nullptr;
        }
    } else {
        if (!doc->OnOpenDocument(path)) {
            if (created) frame->DestroyWindow();
            return nullptr;
        }
        doc->SetPathName(path);
    }
    CWinApp* app = AfxGetApp();
    // Set before the first update, so code that runs then finds the main window. One that is set
    // already is kept.
    if (created && app && !app->m_pMainWnd) app->m_pMainWnd = frame;
    // A reused document without views has no frame.
    if (frame) InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}
