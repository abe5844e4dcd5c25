/*
 * A one-line text box that hands editing to a native EDIT child window only while it has the
 * focus. On focus, EnsureNative creates that window on first use and BeginEdit fills it from
 * m_sText and shows it. Losing the focus, being disabled or being hidden runs EndEdit, which
 * copies the text back and hides the window. m_bEditing decides where the current text lives: in
 * the native window while it is true, in m_sText otherwise, and both GetText and PaintText follow
 * it. NativeProc subclasses the window, finds the control through a window property, turns Tab and
 * Enter into tab moves and notifications, and forgets the handle when the window is destroyed with
 * its parent.
 */
#include "duilib/ui_edit.h"

#include <string>

#include "duilib/ui_attr.h"
#include "duilib/ui_manager.h"
#include "duilib/ui_render.h"
#include "utils/sm_log.h"

namespace DuiLib {

namespace {
// The mask character, used both by the native box (EM_SETPASSWORDCHAR) and by PaintText, so masked
// text looks alike whether or not it is being edited.
const wchar_t kPasswordChar = L'\x25CF';
}  // namespace

CEditUI::CEditUI() {
    // Single line and vertically centred, as PlaceNative also centres the native box vertically in
    // the same text rectangle.
    m_uTextStyle = DT_SINGLELINE | DT_VCENTER;
    m_rcTextPadding = RECT{8, 0, 8, 0};
    m_bKeyboardEnabled = true;
}

CEditUI::~CEditUI() {
    // The property is removed first, so while DestroyWindow runs, NativeProc finds no control,
    // passes every message to DefWindowProcW and no longer touches this object.
    if (m_hNative) {
        ::RemovePropW(m_hNative, kControlProperty);
        ::DestroyWindow(m_hNative);
    }
}

CDuiString CEditUI::GetText() const {
    // Before the box exists, or when not editing, m_sText holds the text. While editing, the
    // native window holds the live text, which can differ from m_sText until EndEdit copies it
    // back.
    if (!m_hNative || !m_bEditing) return m_sText;
    int length = ::GetWindowTextLengthW(m_hNative);
    // One extra slot for the terminating null that GetWindowTextW writes. For "abc": length 3,
    // buffer 4, got 3, resized to 3.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    int got = ::GetWindowTextW(m_hNative, &text[0], length + 1);
    // Keeps only the characters actually copied; a failed read (0) gives an empty string.
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return CDuiString(text);
}

void CEditUI::SetText(LPCWSTR pstrText) {
    CLabelUI::SetText(pstrText);
    // Uses m_sText after the base call, so the box gets the stored text even when it is hidden and
    // not being edited.
    if (m_hNative) ::SetWindowTextW(m_hNative, m_sText.GetData());
}

void CEditUI::SetMaxChar(UINT uMax) {
    m_uMaxChar = uMax;
    // EnsureNative sends m_uMaxChar again when it creates the box, so a limit set before that is
    // not lost.
    if (m_hNative) ::SendMessageW(m_hNative, EM_LIMITTEXT, m_uMaxChar, 0);
}

void CEditUI::SetPasswordMode(bool bPassword) {
    m_bPassword = bPassword;
    // A mask character of 0 turns masking off. Invalidate repaints the self-drawn text with or
    // without the mask.
    if (m_hNative) ::SendMessageW(m_hNative, EM_SETPASSWORDCHAR, m_bPassword ? kPasswordChar : 0, 0);
    Invalidate();
}

void CEditUI::SetReadOnly(bool bReadOnly) {
    m_bReadOnly = bReadOnly;
    // EnsureNative also applies this through ES_READONLY in NativeStyle when it creates the box.
    if (m_hNative) ::SendMessageW(m_hNative, EM_SETREADONLY, m_bReadOnly, 0);
}

void CEditUI::SetNumberOnly(bool bNumberOnly) {
    m_bNumberOnly = bNumberOnly;
    if (m_hNative) {
        LONG_PTR style = ::GetWindowLongPtrW(m_hNative, GWL_STYLE);
        // Toggles only the ES_NUMBER bit and keeps every other style bit of the box.
        style = bNumberOnly ? (style | ES_NUMBER) : (style & ~static_cast<LONG_PTR>(ES_NUMBER));
        ::SetWindowLongPtrW(m_hNative, GWL_STYLE, style);
    }
}

void CEditUI::SetPromptText(LPCWSTR pstrText) {
    m_sPrompt = pstrText;
    Invalidate();
}

void CEditUI::SetEnabled(bool bEnable) {
    // Ends editing before the base call, so the typed text is copied back and the focus leaves the
    // box before the control becomes disabled.
    if (!bEnable && m_bEditing) EndEdit();
    CLabelUI::SetEnabled(bEnable);
    // Keeps the native box's enabled state in step with the control.
    if (m_hNative) ::EnableWindow(m_hNative, bEnable);
}

void CEditUI::SetVisible(bool bVisible) {
    // Hiding while editing also hides the native box and saves its text.
    if (!bVisible && m_bEditing) EndEdit();
    CLabelUI::SetVisible(bVisible);
}

void CEditUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CLabelUI::SetPos(rc, bNeedInvalidate);
    // The box follows the control's text area whenever the control moves or is resized.
    if (m_hNative) PlaceNative();
}

// No WS_VISIBLE: the box is created hidden and only BeginEdit shows it. The password, read-only
// and number flags apply the current fields at creation; later changes go through the setters.
DWORD CEditUI::NativeStyle() const {
    DWORD style = WS_CHILD | ES_AUTOHSCROLL | ES_LEFT;
    if (m_bNumberOnly) style |= ES_NUMBER;
    if (m_bReadOnly) style |= ES_READONLY;
    if (m_bPassword) style |= ES_PASSWORD;
    return style;
}

// True when the box exists or has just been made. False when there is no manager or paint window
// yet, or CreateWindowExW fails; BeginEdit then leaves m_bEditing false.
bool CEditUI::EnsureNative() {
    if (m_hNative) return true;
    HWND parent = m_pManager ? m_pManager->GetPaintWindow() : nullptr;
    if (!parent) return false;
    // The library paints the window in one piece: keep it off the box.
    LONG_PTR parentStyle = ::GetWindowLongPtrW(parent, GWL_STYLE);
    // The style bit is set only when missing, and the parent's other bits are kept.
    if (!(parentStyle & WS_CLIPCHILDREN)) ::SetWindowLongPtrW(parent, GWL_STYLE, parentStyle | WS_CLIPCHILDREN);
    // Made with zero size; PlaceNative sizes it at the end of this method.
    m_hNative = ::CreateWindowExW(0, L"EDIT", m_sText.GetData(), NativeStyle(), 0, 0, 0, 0, parent, nullptr,
                                  CPaintManagerUI::GetInstance(), nullptr);
    if (!m_hNative) {
        SM_LOG_ERROR("CreateWindowEx failed for the edit box, last error {}", ::GetLastError());
        return false;
    }
    ::SetPropW(m_hNative, kControlProperty, this);
    // The property is set before subclassing, so NativeProc can find the control from the first
    // message it handles. The old procedure is kept for chaining and for restoring at
    // WM_NCDESTROY.
    m_oldProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(m_hNative, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CEditUI::NativeProc)));
    ::SendMessageW(m_hNative, WM_SETFONT, reinterpret_cast<WPARAM>(m_pManager->GetFont(m_iFont)), FALSE);
    ::SendMessageW(m_hNative, EM_LIMITTEXT, m_uMaxChar, 0);
    // Uses the same mask character that PaintText draws.
    if (m_bPassword) ::SendMessageW(m_hNative, EM_SETPASSWORDCHAR, kPasswordChar, 0);
    PlaceNative();
    return true;
}

void CEditUI::PlaceNative() {
    RECT rc = TextRect();
    // The box is one font line tall plus 2 pixels. A height of 2 or less (no usable tmHeight) or
    // taller than the rectangle fills the rectangle. Example: rect top 10, bottom 40, tmHeight 16
    // gives height 18 and top 10 + (30 - 18) / 2 = 16.
    int height = m_pManager->GetFontInfo(m_iFont)->tm.tmHeight + 2;
    if (height <= 2 || height > rc.bottom - rc.top) height = rc.bottom - rc.top;
    int top = rc.top + (rc.bottom - rc.top - height) / 2;
    ::SetWindowPos(m_hNative, nullptr, rc.left, top, rc.right - rc.left, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CEditUI::BeginEdit() {
    // A disabled control, or one with no box, keeps painting its own text and does not start
    // editing.
    if (!IsEnabled() || !EnsureNative()) return;
    m_bEditing = true;
    ::SetWindowTextW(m_hNative, m_sText.GetData());
    int length = ::GetWindowTextLengthW(m_hNative);
    ::SendMessageW(m_hNative, EM_SETSEL, length, length);
    ::ShowWindow(m_hNative, SW_SHOW);
    ::SetFocus(m_hNative);
    // Repaints so PaintText stops drawing the text under the box.
    Invalidate();
}

void CEditUI::EndEdit() {
    // Calling it again is harmless: it returns at once when not editing.
    if (!m_bEditing) return;
    // Must run while m_bEditing is still true, so GetText reads the box; swapping the two lines
    // would keep the old m_sText.
    m_sText = GetText();
    m_bEditing = false;
    if (m_hNative) {
        // The focus goes back to the paint window only if the box holds it, so the focus is not
        // pulled back when it has already moved elsewhere.
        if (::GetFocus() == m_hNative && m_pManager) ::SetFocus(m_pManager->GetPaintWindow());
        ::ShowWindow(m_hNative, SW_HIDE);
    }
    Invalidate();
}

LRESULT CALLBACK CEditUI::NativeProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // Messages that arrive before the property is set, or after it is removed, go to
    // DefWindowProcW.
    auto* self = static_cast<CEditUI*>(::GetPropW(hWnd, kControlProperty));
    if (!self) return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
    WNDPROC next = self->m_oldProc;
    // WM_NCDESTROY is the window's last message: the control saves the text, detaches itself and
    // restores the original procedure before passing the message on.
    if (uMsg == WM_NCDESTROY) {
        // The parent window is going: the box goes with it, its text stays.
        if (self->m_bEditing) self->m_sText = self->GetText();
        ::RemovePropW(hWnd, kControlProperty);
        // Clears the handle, so the destructor and the setters skip the dead window and
        // EnsureNative makes a new one on the next focus.
        self->m_hNative = nullptr;
        self->m_bEditing = false;
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(next));
        return ::CallWindowProcW(next, hWnd, uMsg, wParam, lParam);
    }
    if (uMsg == WM_KEYDOWN && wParam == VK_TAB && self->m_pManager) {
        // GetKeyState is negative while Shift is held, so the call passes true with Shift up and
        // false with Shift held. Returning 0 keeps the key from the native box.
        self->m_pManager->SetNextTabControl(::GetKeyState(VK_SHIFT) >= 0);
        return 0;
    }
    if (uMsg == WM_KEYDOWN && wParam == VK_RETURN && self->m_pManager) {
        // Enter becomes a DUI_MSGTYPE_RETURN notification from the control instead of going to the
        // box.
        self->m_pManager->SendNotify(self, DUI_MSGTYPE_RETURN);
        return 0;
    }
    // The WM_CHAR that follows Tab or Enter is swallowed too, so these keys never reach the box as
    // characters.
    if (uMsg == WM_CHAR && (wParam == L'\t' || wParam == L'\r')) return 0;
    return ::CallWindowProcW(next, hWnd, uMsg, wParam, lParam);
}

void CEditUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
        case UIEVENT_SETFOCUS:
            // Gaining the focus starts native editing, and losing it ends editing; the label still
            // sees both events.
            BeginEdit();
            CLabelUI::DoEvent(event);
            return;
        case UIEVENT_KILLFOCUS:
            EndEdit();
            CLabelUI::DoEvent(event);
            return;
        case UIEVENT_SETCURSOR:
            ::SetCursor(::LoadCursorW(nullptr, IsEnabled() ? IDC_IBEAM : IDC_ARROW));
            return;
        case UIEVENT_BUTTONDOWN:
        // Mouse button events stop here and do not reach CLabelUI::DoEvent.
        case UIEVENT_BUTTONUP:
        case UIEVENT_DBLCLICK:
            return;
        default:
            CLabelUI::DoEvent(event);
    }
}

void CEditUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) {
    std::wstring name = pstrName;
    // Edit-only mark-up names; every other name goes on to CLabelUI::SetAttribute.
    if (name == L"maxchar") {
        SetMaxChar(static_cast<UINT>(ParseInt(pstrValue)));
    } else if (name == L"password") {
        SetPasswordMode(ParseBool(pstrValue));
    } else if (name == L"readonly") {
        SetReadOnly(ParseBool(pstrValue));
    } else if (name == L"numberonly") {
        SetNumberOnly(ParseBool(pstrValue));
    } else if (name == L"prompt") {
        SetPromptText(pstrValue);
    } else if (name == L"prompttextcolor") {
        m_dwPromptColor = ParseColor(pstrValue);
    } else {
        CLabelUI::SetAttribute(pstrName, pstrValue);
    }
}

void CEditUI::PaintText(HDC hDC) {
    // While editing, the native box covers the text area, so nothing is painted here.
    if (m_bEditing || !m_pManager) return;  // the native box shows the text
    RECT rc = TextRect();
    // An empty text shows the prompt in m_dwPromptColor; the prompt is never masked.
    if (m_sText.IsEmpty()) {
        if (!m_sPrompt.IsEmpty()) {
            CRenderEngine::DrawText(hDC, m_pManager, rc, m_sPrompt.GetData(), m_dwPromptColor, m_iFont, m_uTextStyle);
        }
        return;
    }
    // In password mode each stored character is drawn as one mask character ("abc" shows three),
    // so the real text never reaches DrawText.
    std::wstring shown =
        m_bPassword ? std::wstring(static_cast<size_t>(m_sText.GetLength()), kPasswordChar) : m_sText.Str();
    CRenderEngine::DrawText(hDC, m_pManager, rc, shown.c_str(), PaintColor(), m_iFont, m_uTextStyle);
}

}  // namespace DuiLib
