#include "afxwin.h"

namespace {

std::map<HWND, CWnd*>& PermanentMap() {
    static std::map<HWND, CWnd*> map;
    return map;
}

std::map<HWND, std::unique_ptr<CWnd>>& TemporaryMap() {
    static std::map<HWND, std::unique_ptr<CWnd>> map;
    return map;
}

int g_waitCount = 0;
HCURSOR g_cursorBeforeWait = nullptr;

}  // namespace

// ---- CCmdTarget ------------------------------------------------------------

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

bool CCmdTarget::DispatchMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    UINT code = 0, id = 0;
    if (message == WM_COMMAND) {
        code = HIWORD(wParam);
        id = LOWORD(wParam);
    } else if (message == WM_NOTIFY) {
        const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (!hdr) return false;
        code = hdr->code;
        id = static_cast<UINT>(hdr->idFrom);
    }
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
            if (e->nMessage != message) continue;
            if (message == WM_COMMAND || message == WM_NOTIFY) {
                if (e->nCode != code || id < e->nID || id > e->nLastID) continue;
            }
            *result = 0;
            if (e->pfn(this, wParam, lParam, result)) return true;
        }
    }
    return false;
}

void CCmdTarget::BeginWaitCursor() {
    if (g_waitCount++ == 0) g_cursorBeforeWait = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
}

void CCmdTarget::EndWaitCursor() {
    if (g_waitCount > 0 && --g_waitCount == 0)
        ::SetCursor(g_cursorBeforeWait ? g_cursorBeforeWait : ::LoadCursor(nullptr, IDC_ARROW));
}

void CCmdTarget::RestoreWaitCursor() {
    if (g_waitCount > 0) ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
}

CWaitCursor::CWaitCursor() {
    CCmdTarget().BeginWaitCursor();
}
CWaitCursor::~CWaitCursor() {
    CCmdTarget().EndWaitCursor();
}
void CWaitCursor::Restore() {
    CCmdTarget().RestoreWaitCursor();
}

// ---- GDI -------------------------------------------------------------------

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd->m_hWnd) {
    m_hDC = ::BeginPaint(m_hWnd, &m_ps);
}
CPaintDC::~CPaintDC() {
    ::EndPaint(m_hWnd, &m_ps);
}

// ---- CWnd ------------------------------------------------------------------

CWnd::~CWnd() {
    if (m_hWnd) Detach();
}

BOOL CWnd::Attach(HWND wnd) {
    if (!wnd || m_hWnd) return FALSE;
    m_hWnd = wnd;
    PermanentMap()[wnd] = this;
    TemporaryMap().erase(wnd);
    return TRUE;
}

HWND CWnd::Detach() {
    HWND wnd = m_hWnd;
    if (wnd) {
        auto it = PermanentMap().find(wnd);
        if (it != PermanentMap().end() && it->second == this) PermanentMap().erase(it);
    }
    m_hWnd = nullptr;
    return wnd;
}

CWnd* CWnd::FromHandle(HWND wnd) {
    if (!wnd) return nullptr;
    auto it = PermanentMap().find(wnd);
    if (it != PermanentMap().end()) return it->second;
    auto& temps = TemporaryMap();
    auto t = temps.find(wnd);
    if (t != temps.end()) {
        if (::IsWindow(wnd)) return t->second.get();
        t->second->m_hWnd = nullptr;
        temps.erase(t);
    }
    auto obj = std::make_unique<CWnd>();
    obj->m_hWnd = wnd;
    CWnd* raw = obj.get();
    temps[wnd] = std::move(obj);
    return raw;
}

CWnd* CWnd::GetDlgItem(int id) const {
    return FromHandle(::GetDlgItem(m_hWnd, id));
}

void CWnd::GetWindowText(CString& text) const {
    int n = ::GetWindowTextLengthA(m_hWnd);
    std::string buf(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
    int got = ::GetWindowTextA(m_hWnd, buf.data(), static_cast<int>(buf.size()));
    buf.resize(static_cast<size_t>(got > 0 ? got : 0));
    text = buf;
}

CMenu* CWnd::GetSystemMenu(BOOL revert) {
    m_sysMenu.m_hMenu = ::GetSystemMenu(m_hWnd, revert);
    return m_sysMenu.m_hMenu ? &m_sysMenu : nullptr;
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type) {
    if (!caption) caption = AfxGetApp() ? AfxGetApp()->m_pszAppName : "";
    return ::MessageBoxA(m_hWnd, text, caption, type);
}

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return !dx.m_bFailed;
}

void CWnd::DoDataExchange(CDataExchange*) {}

const AFX_MSGMAP* CWnd::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, entries};
    return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const {
    return GetThisMessageMap();
}

LRESULT CWnd::Default() {
    return DefWindowProc(m_curMsg, m_curWParam, m_curLParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    UINT savedMsg = m_curMsg;
    WPARAM savedW = m_curWParam;
    LPARAM savedL = m_curLParam;
    m_curMsg = message;
    m_curWParam = wParam;
    m_curLParam = lParam;
    LRESULT result = 0;
    if (!DispatchMessageMap(message, wParam, lParam, &result)) {
        if (message == WM_COMMAND && OnCommand(wParam, lParam))
            result = 0;
        else if (message == WM_NOTIFY && OnNotify(wParam, lParam, &result)) {
        } else
            result = DefWindowProc(message, wParam, lParam);
    }
    m_curMsg = savedMsg;
    m_curWParam = savedW;
    m_curLParam = savedL;
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM, LPARAM) {
    return FALSE;
}
BOOL CWnd::OnNotify(WPARAM, LPARAM, LRESULT*) {
    return FALSE;
}

// ---- data exchange ---------------------------------------------------------

HWND CDataExchange::PrepareCtrl(int id) {
    HWND ctrl = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    if (!ctrl) m_bFailed = TRUE;
    return ctrl;
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
    if (control.m_hWnd) return;
    HWND ctrl = pDX->PrepareCtrl(id);
    if (ctrl) control.Attach(ctrl);
}

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
    HWND ctrl = pDX->PrepareCtrl(id);
    if (!ctrl) return;
    if (pDX->m_bSaveAndValidate)
        CWnd::FromHandle(ctrl)->GetWindowText(value);
    else
        ::SetWindowTextA(ctrl, value);
}

void DDX_Text(CDataExchange* pDX, int id, int& value) {
    HWND ctrl = pDX->PrepareCtrl(id);
    if (!ctrl) return;
    if (pDX->m_bSaveAndValidate) {
        BOOL ok = FALSE;
        int v = static_cast<int>(::GetDlgItemInt(pDX->m_pDlgWnd->m_hWnd, id, &ok, TRUE));
        if (ok)
            value = v;
        else
            pDX->m_bFailed = TRUE;
    } else {
        ::SetDlgItemInt(pDX->m_pDlgWnd->m_hWnd, id, static_cast<UINT>(value), TRUE);
    }
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
    HWND ctrl = pDX->PrepareCtrl(id);
    if (!ctrl) return;
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageA(ctrl, BM_GETCHECK, 0, 0));
    else
        ::SendMessageA(ctrl, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index) {
    HWND ctrl = pDX->PrepareCtrl(id);
    if (!ctrl) return;
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageA(ctrl, CB_GETCURSEL, 0, 0));
    else
        ::SendMessageA(ctrl, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}
