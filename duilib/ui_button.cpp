/*
 * Implements a clickable label. Mouse and key events in DoEvent move the kHot, kPushed and
 * kCaptured state bits, every state change repaints, and a press that ends inside the button sends
 * a click notification through the paint manager. The painting overrides pick a background colour,
 * status image and text colour from the state, treating a colour of 0 and an empty image as unset.
 * The setters store a value and repaint; SetAttribute maps skin attribute names onto them and
 * passes the rest to the label.
 */
#include "duilib/ui_button.h"

#include <string>

#include "duilib/ui_attr.h"
#include "duilib/ui_manager.h"
#include "duilib/ui_render.h"

namespace DuiLib {

CButtonUI::CButtonUI() {
    m_uTextStyle = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    // Lets the button receive the key events that DoEvent turns into a click.
    m_bKeyboardEnabled = true;
}

void CButtonUI::SetState(UINT state) {
    // Repeating the current state skips the repaint.
    if (state == m_uButtonState) return;
    m_uButtonState = state;
    Invalidate();
}

bool CButtonUI::Activate() {
    // No click is sent when the label refuses to activate.
    if (!CLabelUI::Activate()) return false;
    if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_CLICK);
    return true;
}

void CButtonUI::SetEnabled(bool bEnable) {
    // Clearing all state bits first keeps a disabled button from being drawn hot or pushed.
    if (!bEnable) SetState(0);
    CLabelUI::SetEnabled(bEnable);
}

void CButtonUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
        case UIEVENT_BUTTONDOWN:
        case UIEVENT_DBLCLICK:
            // Capture marks that the press began on this button; only then can a release click it.
            if (IsEnabled() && ::PtInRect(&m_rcItem, event.ptMouse)) SetState(m_uButtonState | kPushed | kCaptured);
            return;
        case UIEVENT_MOUSEMOVE:
            if (m_uButtonState & kCaptured) {
                bool inside = ::PtInRect(&m_rcItem, event.ptMouse) != FALSE;
                // While captured, pushed follows the pointer, so dragging out and back in shows
                // the press again.
                SetState(inside ? (m_uButtonState | kPushed) : (m_uButtonState & ~kPushed));
            }
            return;
        case UIEVENT_BUTTONUP: {
            // Read before the state is cleared so the click test below still knows it.
            bool wasCaptured = (m_uButtonState & kCaptured) != 0;
            SetState(m_uButtonState & ~(kPushed | kCaptured));
            // Activate last: a "click" handler may destroy this button.
            if (wasCaptured && IsEnabled() && ::PtInRect(&m_rcItem, event.ptMouse)) Activate();
            return;
        }
        case UIEVENT_CAPTURELOST:
            // Losing capture cancels the press without a click.
            SetState(m_uButtonState & ~(kPushed | kCaptured));
            return;
        case UIEVENT_MOUSEENTER:
            if (IsEnabled()) SetState(m_uButtonState | kHot);
            return;
        case UIEVENT_MOUSELEAVE:
            // Hot is set only when enabled, but it is always cleared.
            SetState(m_uButtonState & ~kHot);
            return;
        case UIEVENT_KEYDOWN:
            // Space or Return clicks the button directly, without any pressed state.
            if (event.chKey == VK_SPACE || event.chKey == VK_RETURN) Activate();
            return;
        case UIEVENT_SETCURSOR:
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
            return;
        default:
            // Every other event falls through to the label.
            CLabelUI::DoEvent(event);
    }
}

void CButtonUI::SetNormalImage(LPCWSTR image) {
    m_sNormalImage = image;
    Invalidate();
}
void CButtonUI::SetHotImage(LPCWSTR image) {
    m_sHotImage = image;
    Invalidate();
}
void CButtonUI::SetPushedImage(LPCWSTR image) {
    m_sPushedImage = image;
    Invalidate();
}
void CButtonUI::SetFocusedImage(LPCWSTR image) {
    m_sFocusedImage = image;
    Invalidate();
}
void CButtonUI::SetDisabledImage(LPCWSTR image) {
    m_sDisabledImage = image;
    Invalidate();
}
void CButtonUI::SetHotBkColor(DWORD color) {
    m_dwHotBkColor = color;
    Invalidate();
}
void CButtonUI::SetPushedBkColor(DWORD color) {
    m_dwPushedBkColor = color;
    Invalidate();
}
void CButtonUI::SetDisabledBkColor(DWORD color) {
    m_dwDisabledBkColor = color;
    Invalidate();
}
void CButtonUI::SetHotTextColor(DWORD color) {
    m_dwHotTextColor = color;
    Invalidate();
}
void CButtonUI::SetPushedTextColor(DWORD color) {
    m_dwPushedTextColor = color;
    Invalidate();
}
void CButtonUI::SetFocusedTextColor(DWORD color) {
    m_dwFocusedTextColor = color;
    Invalidate();
}

// Colour attributes pass through ParseColor, so a malformed value becomes 0 and the button then
// falls back to its normal colour.
void CButtonUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) {
    std::wstring name = pstrName;
    if (name == L"normalimage") {
        SetNormalImage(pstrValue);
    } else if (name == L"hotimage") {
        SetHotImage(pstrValue);
    } else if (name == L"pushedimage") {
        SetPushedImage(pstrValue);
    } else if (name == L"focusedimage") {
        SetFocusedImage(pstrValue);
    } else if (name == L"disabledimage") {
        SetDisabledImage(pstrValue);
    } else if (name == L"hotbkcolor") {
        SetHotBkColor(ParseColor(pstrValue));
    } else if (name == L"pushedbkcolor") {
        SetPushedBkColor(ParseColor(pstrValue));
    } else if (name == L"disabledbkcolor") {
        SetDisabledBkColor(ParseColor(pstrValue));
    } else if (name == L"hottextcolor") {
        SetHotTextColor(ParseColor(pstrValue));
    } else if (name == L"pushedtextcolor") {
        SetPushedTextColor(ParseColor(pstrValue));
    } else if (name == L"focusedtextcolor") {
        SetFocusedTextColor(ParseColor(pstrValue));
    } else {
        CLabelUI::SetAttribute(pstrName, pstrValue);
    }
}

void CButtonUI::PaintBkColor(HDC hDC) {
    // Priority is disabled, then pushed, then hot; a state colour of 0 leaves m_dwBackColor.
    DWORD color = m_dwBackColor;
    if (!IsEnabled() && m_dwDisabledBkColor) {
        color = m_dwDisabledBkColor;
    } else if (IsEnabled() && IsPushed() && m_dwPushedBkColor) {
        color = m_dwPushedBkColor;
    } else if (IsEnabled() && IsHot() && m_dwHotBkColor) {
        color = m_dwHotBkColor;
    }
    PaintFill(hDC, color);
}

void CButtonUI::PaintStatusImage(HDC hDC) {
    // A disabled button with no disabled image draws the normal one; otherwise pushed beats hot,
    // which beats focused.
    const CDuiString* image = &m_sNormalImage;
    if (!IsEnabled()) {
        if (!m_sDisabledImage.IsEmpty()) image = &m_sDisabledImage;
    } else if (IsPushed() && !m_sPushedImage.IsEmpty()) {
        image = &m_sPushedImage;
    } else if (IsHot() && !m_sHotImage.IsEmpty()) {
        image = &m_sHotImage;
    } else if (IsFocused() && !m_sFocusedImage.IsEmpty()) {
        image = &m_sFocusedImage;
    }
    if (!image->IsEmpty()) DrawImage(hDC, *image);
}

void CButtonUI::PaintText(HDC hDC) {
    // The state colour is swapped into m_dwTextColor only for the label's PaintText and restored
    // afterwards, so later paints start from the normal colour.
    DWORD saved = m_dwTextColor;
    if (IsEnabled()) {
        if (IsPushed() && m_dwPushedTextColor) {
            m_dwTextColor = m_dwPushedTextColor;
        } else if (IsHot() && m_dwHotTextColor) {
            m_dwTextColor = m_dwHotTextColor;
        } else if (IsFocused() && m_dwFocusedTextColor) {
            m_dwTextColor = m_dwFocusedTextColor;
        }
    }
    CLabelUI::PaintText(hDC);
    m_dwTextColor = saved;
}

}  // namespace DuiLib
