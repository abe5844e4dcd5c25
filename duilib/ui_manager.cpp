/*
 * Implements the paint manager that ties a window to its tree of controls: it owns the root
 * control, fonts, images and timers, tracks the focus, hover and click targets, and relays
 * notifications to registered listeners. Init must supply the window first, since timers, layout,
 * invalidation and focus each check the window handle before acting. Layout is deferred:
 * NeedUpdate posts one registered message, and LayoutNow places the root in the client area. When
 * a control goes away, ReapObjects clears every pointer to it or its descendants, along with its
 * timers and option group entries.
 */
#include "duilib/ui_manager.h"

#include <algorithm>

#include "duilib/ui_control.h"
#include "utils/sm_log.h"
#include "utils/sm_string.h"

namespace DuiLib {

namespace {

// Process-wide and shared by every manager.
HINSTANCE g_instance = nullptr;
std::wstring g_resourcePath;

// Yields the control whose name equals the wide string passed as data, and null otherwise.
CControlUI* CALLBACK FindByName(CControlUI* control, LPVOID data) {
    return control->GetName() == static_cast<LPCWSTR>(data) ? control : nullptr;
}

CControlUI* CALLBACK FindAny(CControlUI* control, LPVOID) { return control; }

// Always returns null, adding each control that takes keyboard input and is enabled and visible to
// the list in data, in the order the search visits them.
CControlUI* CALLBACK FindKeyboardTarget(CControlUI* control, LPVOID data) {
    auto* list = static_cast<std::vector<CControlUI*>*>(data);
    if (control->IsKeyboardEnabled() && control->IsEnabled() && control->IsVisible()) list->push_back(control);
    return nullptr;
}

// Walks up the parent chain from control; true when ancestor is control itself or one of its
// parents. A null control gives false.
bool IsAncestorOrSelf(CControlUI* ancestor, CControlUI* control) {
    for (CControlUI* p = control; p; p = p->GetParent()) {
        if (p == ancestor) return true;
    }
    return false;
}

}  // namespace

// Orders by face, then size, then style bits, so two requests that differ only in boldness get
// separate cache entries.
bool CPaintManagerUI::FontKey::operator<(const FontKey& o) const {
    if (face != o.face) return face < o.face;
    if (size != o.size) return size < o.size;
    return flags < o.flags;
}

// The memory DC only measures the text metrics of new fonts. The default font is made here, so
// GetDefaultFontInfo normally has one.
CPaintManagerUI::CPaintManagerUI() : m_measureDc(::CreateCompatibleDC(nullptr)), m_gdiMeasure(this) {
    m_defaultFont = MakeFont(L"Microsoft YaHei UI", 12, false, false, false);
}

// Timers are killed while the window handle is still set. m_pRoot is cleared before the delete, so
// the manager reports no root during teardown.
CPaintManagerUI::~CPaintManagerUI() {
    for (const Timer& timer : m_timers) {
        if (m_hWndPaint) ::KillTimer(m_hWndPaint, timer.winId);
    }
    m_timers.clear();
    CControlUI* root = m_pRoot;
    m_pRoot = nullptr;
    delete root;
}

void CPaintManagerUI::SetInstance(HINSTANCE hInst) { g_instance = hInst; }

// Falls back to the executable's module when no instance was set.
HINSTANCE CPaintManagerUI::GetInstance() { return g_instance ? g_instance : ::GetModuleHandleW(nullptr); }

CDuiString CPaintManagerUI::GetInstancePath() {
    wchar_t path[MAX_PATH + 1] = {0};
    DWORD length = ::GetModuleFileNameW(GetInstance(), path, MAX_PATH);
    // Zero means failure, and MAX_PATH means the name was cut short; both give an empty string.
    if (length == 0 || length >= MAX_PATH) {
        SM_LOG_ERROR("GetModuleFileName failed, last error {}", ::GetLastError());
        return CDuiString();
    }
    std::wstring text(path, length);
    // Keeps the trailing separator. When there is none, npos + 1 wraps to 0 and the result is
    // empty.
    size_t slash = text.find_last_of(L"\\/");
    return CDuiString(text.substr(0, slash + 1));
}

void CPaintManagerUI::SetResourcePath(LPCWSTR pStrPath) {
    g_resourcePath = pStrPath ? pStrPath : L"";
    // Appends a backslash so GetImageEx can join a relative name directly; e.g. res becomes res\.
    if (!g_resourcePath.empty() && g_resourcePath.back() != L'\\' && g_resourcePath.back() != L'/') {
        g_resourcePath += L'\\';
    }
}

CDuiString CPaintManagerUI::GetResourcePath() { return CDuiString(g_resourcePath); }

void CPaintManagerUI::MessageLoop() {
    MSG msg;
    // GetMessage returns 0 on WM_QUIT and -1 on error; both end the loop.
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

void CPaintManagerUI::Init(HWND hWnd) {
    m_hWndPaint = hWnd;
    EnsureGdiplus();
}

// Replacing the root deletes the old tree only after clearing the focus, hover and click pointers
// into it. Attaching the same root again keeps it. Layout runs at once if a window exists;
// otherwise NeedUpdate's flag waits for one.
bool CPaintManagerUI::AttachDialog(CControlUI* pControl) {
    if (!pControl) return false;
    if (m_pRoot && m_pRoot != pControl) {
        CControlUI* old = m_pRoot;
        m_pRoot = nullptr;
        m_pFocus = m_pEventHover = m_pEventClick = nullptr;
        delete old;
    }
    m_pRoot = pControl;
    m_pRoot->SetManager(this, nullptr);
    NeedUpdate();
    if (m_hWndPaint) UpdateLayout();
    return true;
}

bool CPaintManagerUI::AddNotifier(INotifyUI* pNotifier) {
    // Null and duplicate notifiers are refused, so each listener is called at most once per
    // message.
    if (!pNotifier || std::find(m_notifiers.begin(), m_notifiers.end(), pNotifier) != m_notifiers.end()) return false;
    m_notifiers.push_back(pNotifier);
    return true;
}

bool CPaintManagerUI::RemoveNotifier(INotifyUI* pNotifier) {
    auto it = std::find(m_notifiers.begin(), m_notifiers.end(), pNotifier);
    if (it == m_notifiers.end()) return false;
    m_notifiers.erase(it);
    return true;
}

void CPaintManagerUI::SendNotify(CControlUI* pControl, LPCWSTR pstrMessage, WPARAM wParam, LPARAM lParam) {
    TNotifyUI msg;
    msg.sType = pstrMessage;
    msg.pSender = pControl;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.dwTimestamp = ::GetTickCount();
    if (m_hWndPaint) {
        ::GetCursorPos(&msg.ptMouse);
        ::ScreenToClient(m_hWndPaint, &msg.ptMouse);
    }
    // A notifier may remove itself (or others) while handling.
    std::vector<INotifyUI*> notifiers = m_notifiers;
    // Iterates a copy and rechecks membership, so a notifier removed by an earlier one during this
    // message is skipped. One added during it is not called until the next message.
    for (INotifyUI* notifier : notifiers) {
        if (std::find(m_notifiers.begin(), m_notifiers.end(), notifier) != m_notifiers.end()) notifier->Notify(msg);
    }
}

CControlUI* CPaintManagerUI::FindControl(LPCWSTR pstrName) const {
    // Null or empty names never match.
    if (!m_pRoot || !pstrName || !*pstrName) return nullptr;
    return m_pRoot->FindControl(FindByName, const_cast<LPWSTR>(pstrName), UIFIND_ALL);
}

CControlUI* CPaintManagerUI::FindSubControlByName(CControlUI* pParent, LPCWSTR pstrName) const {
    if (!pParent || !pstrName || !*pstrName) return nullptr;
    return pParent->FindControl(FindByName, const_cast<LPWSTR>(pstrName), UIFIND_ALL);
}

CControlUI* CPaintManagerUI::FindControl(POINT pt) const {
    if (!m_pRoot) return nullptr;
    // Hit-tests pt among visible controls, topmost first.
    return m_pRoot->FindControl(FindAny, &pt, UIFIND_VISIBLE | UIFIND_HITTEST | UIFIND_TOP_FIRST);
}

void CPaintManagerUI::SetInitSize(int cx, int cy) {
    m_szInitWindowSize = SIZE{cx, cy};
    // The size is stored even without a window. Only a positive size resizes an existing window,
    // leaving its position and z-order alone.
    if (m_hWndPaint && cx > 0 && cy > 0) {
        ::SetWindowPos(m_hWndPaint, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    }
}

GdiFont CPaintManagerUI::MakeFontHandle(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic) {
    LOGFONTW lf{};
    // A negative height asks GDI for a character height of nSize pixels rather than a cell height.
    lf.lfHeight = -nSize;
    lf.lfWeight = bBold ? FW_BOLD : FW_NORMAL;
    lf.lfUnderline = bUnderline;
    lf.lfItalic = bItalic;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = ANTIALIASED_QUALITY;
    // Copies at most LF_FACESIZE - 1 characters; the zero-initialised struct supplies the
    // terminator.
    wcsncpy(lf.lfFaceName, pStrFontName ? pStrFontName : L"", LF_FACESIZE - 1);
    GdiFont font(::CreateFontIndirectW(&lf));
    if (!font) {
        SM_LOG_ERROR("CreateFontIndirect failed for {} {}, last error {}", sm::ToUtf8(std::wstring(lf.lfFaceName)),
                     nSize, ::GetLastError());
    }
    return font;
}

// The OwnedFont owns the GDI handle, and info.hFont only borrows it. Text metrics are read while
// SelectInDc keeps the font selected in the measuring DC for that scope.
std::unique_ptr<CPaintManagerUI::OwnedFont> CPaintManagerUI::MakeFont(LPCWSTR face, int size, bool bold, bool underline,
                                                                      bool italic) {
    GdiFont font = MakeFontHandle(face, size, bold, underline, italic);
    if (!font) return nullptr;
    auto owned = std::make_unique<OwnedFont>();
    owned->info.hFont = font.get();
    owned->font = std::move(font);
    owned->info.sFontName = std::wstring(face ? face : L"").substr(0, LF_FACESIZE - 1);  // as in the LOGFONT
    owned->info.iSize = size;
    owned->info.bBold = bold;
    owned->info.bUnderline = underline;
    owned->info.bItalic = italic;
    if (m_measureDc) {
        SelectInDc select(m_measureDc.get(), owned->info.hFont);
        ::GetTextMetricsW(m_measureDc.get(), &owned->info.tm);
    }
    return owned;
}

// The last parameter is ignored. A new font replaces any font at the same id, freeing the old one.
// On failure the result is null and the existing entry stays.
HFONT CPaintManagerUI::AddFont(int id, LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic,
                               bool) {
    std::unique_ptr<OwnedFont> font = MakeFont(pStrFontName, nSize, bBold, bUnderline, bItalic);
    if (!font) return nullptr;
    HFONT handle = font->info.hFont;
    m_fonts[id] = std::move(font);
    return handle;
}

// An unknown id yields the default font's handle, since GetFontInfo never returns null.
HFONT CPaintManagerUI::GetFont(int id) { return GetFontInfo(id)->hFont; }

TFontInfo* CPaintManagerUI::GetFontInfo(int id) {
    auto it = m_fonts.find(id);
    if (it != m_fonts.end()) return &it->second->info;
    return GetDefaultFontInfo();
}

// Cached by face, size and style bits. If creation fails, the default font is returned without
// caching, so the next call tries again.
HFONT CPaintManagerUI::GetFont(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic) {
    FontKey key{pStrFontName ? pStrFontName : L"", nSize, (bBold ? 1 : 0) | (bUnderline ? 2 : 0) | (bItalic ? 4 : 0)};
    auto it = m_namedFonts.find(key);
    if (it != m_namedFonts.end()) return it->second->info.hFont;
    std::unique_ptr<OwnedFont> font = MakeFont(pStrFontName, nSize, bBold, bUnderline, bItalic);
    if (!font) return GetDefaultFontInfo()->hFont;
    HFONT handle = font->info.hFont;
    m_namedFonts[key] = std::move(font);
    return handle;
}

// The previous default font is kept if the new one cannot be made.
void CPaintManagerUI::SetDefaultFont(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic) {
    std::unique_ptr<OwnedFont> font = MakeFont(pStrFontName, nSize, bBold, bUnderline, bItalic);
    if (font) m_defaultFont = std::move(font);
}

TFontInfo* CPaintManagerUI::GetDefaultFontInfo() {
    if (!m_defaultFont) {
        // Only when even the first default font could not be made.
        static TFontInfo stock;
        stock.hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
        stock.iSize = 12;
        return &stock;
    }
    return &m_defaultFont->info;
}

const TImageInfo* CPaintManagerUI::AddImage(LPCWSTR pStrImage, HBITMAP hBitmap, int iWidth, int iHeight, bool bAlpha) {
    if (!pStrImage || !*pStrImage) return nullptr;
    // Adding an image repaints the whole window.
    const TImageInfo* image = m_images.Add(pStrImage, hBitmap, iWidth, iHeight, bAlpha);
    if (image && m_hWndPaint) ::InvalidateRect(m_hWndPaint, nullptr, FALSE);
    return image;
}

bool CPaintManagerUI::RemoveImage(LPCWSTR pStrImage) { return pStrImage && m_images.Remove(pStrImage); }

const TImageInfo* CPaintManagerUI::GetImage(LPCWSTR pStrImage) const {
    return pStrImage ? m_images.Find(pStrImage) : nullptr;
}

const TImageInfo* CPaintManagerUI::GetImageEx(LPCWSTR pStrImage) {
    const TImageInfo* image = GetImage(pStrImage);
    if (image || !pStrImage || !*pStrImage) return image;
    std::wstring path = pStrImage;
    // A name counts as absolute when it has a drive colon as its second character or starts with
    // two backslashes; e.g. C:\a.png is used as is, while a.png gets the resource path in front.
    // Load receives both the name as given and the resolved path.
    bool absolute = path.size() > 1 && (path[1] == L':' || (path[0] == L'\\' && path[1] == L'\\'));
    if (!absolute) path = g_resourcePath + path;
    return m_images.Load(pStrImage, path);
}

// Each control's own timer id is mapped to a window-wide id from a counter. Restarting an existing
// control and id pair reuses its window id with the new interval. Nothing is recorded if the
// window SetTimer call fails.
bool CPaintManagerUI::SetTimer(CControlUI* pControl, UINT nTimerID, UINT uElapse) {
    if (!m_hWndPaint || !pControl) return false;
    for (Timer& timer : m_timers) {
        if (timer.control == pControl && timer.localId == nTimerID) {
            return ::SetTimer(m_hWndPaint, timer.winId, uElapse, nullptr) != 0;
        }
    }
    UINT_PTR winId = m_nextTimerId++;
    if (!::SetTimer(m_hWndPaint, winId, uElapse, nullptr)) return false;
    m_timers.push_back(Timer{pControl, nTimerID, winId});
    return true;
}

// The record is dropped even without a window; the window timer is killed only when one exists.
bool CPaintManagerUI::KillTimer(CControlUI* pControl, UINT nTimerID) {
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        if (it->control == pControl && it->localId == nTimerID) {
            if (m_hWndPaint) ::KillTimer(m_hWndPaint, it->winId);
            m_timers.erase(it);
            return true;
        }
    }
    return false;
}

// Removes every timer of the control, taking the next position from erase.
void CPaintManagerUI::KillTimer(CControlUI* pControl) {
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (it->control == pControl) {
            if (m_hWndPaint) ::KillTimer(m_hWndPaint, it->winId);
            it = m_timers.erase(it);
        } else {
            ++it;
        }
    }
}

void CPaintManagerUI::SendEvent(CControlUI* pControl, int type, POINT pt, WPARAM wParam, LPARAM lParam) {
    if (!pControl) return;
    TEventUI event;
    event.Type = type;
    event.pSender = pControl;
    event.dwTimestamp = ::GetTickCount();
    event.ptMouse = pt;
    event.wParam = wParam;
    event.lParam = lParam;
    // chKey holds the low 16 bits of wParam.
    event.chKey = static_cast<wchar_t>(wParam);
    pControl->Event(event);
}

// First brings keyboard focus to the window unless the window or one of its children already has
// it.
void CPaintManagerUI::SetFocus(CControlUI* pControl) {
    if (pControl == m_pFocus) return;
    if (m_hWndPaint && pControl && ::GetFocus() != m_hWndPaint && !::IsChild(m_hWndPaint, ::GetFocus())) {
        ::SetFocus(m_hWndPaint);
    }
    CControlUI* old = m_pFocus;
    // Focus is cleared before the killfocus event, so that handler sees no focused control. Each
    // event's wParam carries the other control.
    m_pFocus = nullptr;
    if (old) SendEvent(old, UIEVENT_KILLFOCUS, POINT{0, 0}, reinterpret_cast<WPARAM>(pControl));
    // A handler of "killfocus" may have moved the focus already.
    if (m_pFocus) return;
    m_pFocus = pControl;
    if (pControl) SendEvent(pControl, UIEVENT_SETFOCUS, POINT{0, 0}, reinterpret_cast<WPARAM>(old));
}

// Tab order is the order in which the search visits controls. With no current focus, forward picks
// the first target and backward the last. Both directions wrap; e.g. backward from index 0 with 4
// targets gives (0 + 4 - 1) % 4 = 3.
bool CPaintManagerUI::SetNextTabControl(bool bForward) {
    if (!m_pRoot) return false;
    std::vector<CControlUI*> list;
    m_pRoot->FindControl(FindKeyboardTarget, &list, UIFIND_VISIBLE | UIFIND_ENABLED);
    if (list.empty()) return false;
    auto it = std::find(list.begin(), list.end(), m_pFocus);
    size_t index = 0;
    if (it != list.end()) {
        size_t current = static_cast<size_t>(it - list.begin());
        index = bForward ? (current + 1) % list.size() : (current + list.size() - 1) % list.size();
    } else if (!bForward) {
        index = list.size() - 1;
    }
    SetFocus(list[index]);
    return true;
}

void CPaintManagerUI::AddOptionGroup(LPCWSTR pStrGroupName, CControlUI* pControl) {
    if (!pStrGroupName || !*pStrGroupName || !pControl) return;
    // operator[] creates the group on first use, and a control already in it is not added again.
    std::vector<CControlUI*>& group = m_optionGroups[pStrGroupName];
    if (std::find(group.begin(), group.end(), pControl) == group.end()) group.push_back(pControl);
}

const std::vector<CControlUI*>* CPaintManagerUI::GetOptionGroup(LPCWSTR pStrGroupName) const {
    if (!pStrGroupName) return nullptr;
    auto it = m_optionGroups.find(pStrGroupName);
    return it == m_optionGroups.end() ? nullptr : &it->second;
}

void CPaintManagerUI::RemoveOptionGroup(LPCWSTR pStrGroupName, CControlUI* pControl) {
    if (!pStrGroupName) return;
    auto it = m_optionGroups.find(pStrGroupName);
    if (it == m_optionGroups.end()) return;
    auto& group = it->second;
    group.erase(std::remove(group.begin(), group.end(), pControl), group.end());
    // Removing the last member drops the group, so GetOptionGroup then returns null for that name.
    if (group.empty()) m_optionGroups.erase(it);
}

UINT CPaintManagerUI::LayoutMessage() {
    // Posted to the window to run one layout pass for any number of changes.
    static const UINT message = ::RegisterWindowMessageW(L"DuiLib.Layout");
    return message;
}

void CPaintManagerUI::NeedUpdate() {
    m_bUpdateNeeded = true;
    // At most one layout message is kept pending. If posting fails, m_bLayoutPosted stays false
    // and the next call tries again.
    if (m_hWndPaint && !m_bLayoutPosted) {
        m_bLayoutPosted = ::PostMessageW(m_hWndPaint, LayoutMessage(), 0, 0) != FALSE;
    }
}

// Forces a pass now, whatever the flag held.
void CPaintManagerUI::UpdateLayout() {
    m_bUpdateNeeded = true;
    LayoutNow();
}

void CPaintManagerUI::LayoutNow() {
    if (!m_bUpdateNeeded || !m_pRoot || !m_hWndPaint) return;
    m_bUpdateNeeded = false;
    RECT client;
    ::GetClientRect(m_hWndPaint, &client);
    // The flag is already cleared here, so an empty client area, as when minimised, drops this
    // pass until the next NeedUpdate or UpdateLayout.
    if (client.right <= client.left || client.bottom <= client.top) return;
    m_pRoot->SetPos(client, true);
}

void CPaintManagerUI::Invalidate(const RECT& rcItem) {
    // Empty or inverted rectangles are ignored, and the background is not erased.
    if (m_hWndPaint && rcItem.right > rcItem.left && rcItem.bottom > rcItem.top) {
        ::InvalidateRect(m_hWndPaint, &rcItem, FALSE);
    }
}

void CPaintManagerUI::ReapObjects(CControlUI* pControl) {
    if (!pControl) return;
    // Clears every pointer that targets pControl or one of its descendants. Mouse capture is
    // released only when the click target was among them.
    if (IsAncestorOrSelf(pControl, m_pFocus)) m_pFocus = nullptr;
    if (IsAncestorOrSelf(pControl, m_pEventHover)) m_pEventHover = nullptr;
    if (IsAncestorOrSelf(pControl, m_pEventClick)) {
        m_pEventClick = nullptr;
        if (m_hWndPaint && ::GetCapture() == m_hWndPaint) ::ReleaseCapture();
    }
    KillTimer(pControl);
    for (auto it = m_optionGroups.begin(); it != m_optionGroups.end();) {
        auto& group = it->second;
        group.erase(std::remove(group.begin(), group.end(), pControl), group.end());
        // Empties groups left without members, taking the next position from erase.
        it = group.empty() ? m_optionGroups.erase(it) : std::next(it);
    }
    // The root pointer is cleared only when the reaped control is the root itself.
    if (m_pRoot == pControl) m_pRoot = nullptr;
}

void CPaintManagerUI::ReleaseCapture() {
    // The click target is cleared even when the window does not hold capture.
    m_pEventClick = nullptr;
    if (m_hWndPaint && ::GetCapture() == m_hWndPaint) ::ReleaseCapture();
}

}  // namespace DuiLib
