/*
 * Implements the base control: setters store a value and then either repaint the control's own
 * rectangle through Invalidate (appearance) or ask for a new layout through NeedParentUpdate (size
 * and placement). Both requests go through the paint manager, so without a manager a setter only
 * changes the field. DoPaint clips the dirty rectangle once into m_rcPaint, and the five Paint
 * steps then draw from it in a fixed order. Events the control does not handle travel up the
 * parent chain. Skin attributes arrive as name/value strings in SetAttribute, which maps each
 * known name onto a setter.
 */
#include "duilib/ui_control.h"

#include <string>

#include "duilib/ui_attr.h"
#include "duilib/ui_manager.h"
#include "duilib/ui_render.h"

namespace DuiLib {

namespace {

// Measure used while a control has no manager: every text measures 0 by 0, so a tree laid out
// without a window gives its text no room.
class ZeroMeasure : public ITextMeasure {
  public:
    SIZE Measure(LPCWSTR, int, UINT, int) const override { return SIZE{0, 0}; }
};

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

// Tells the manager through ReapObjects that this control is going away, while the object is still
// whole.
CControlUI::~CControlUI() {
    if (m_pManager) m_pManager->ReapObjects(this);
}

void CControlUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent) {
    // ReapObjects runs only when the control moves to a different manager; reattaching under the
    // same manager with a new parent keeps what that manager holds.
    if (m_pManager && m_pManager != pManager) m_pManager->ReapObjects(this);
    m_pManager = pManager;
    m_pParent = pParent;
}

const ITextMeasure& CControlUI::Measure() const {
    static const ZeroMeasure zero;
    // The cast gives both branches of the conditional the one interface type, so the result binds
    // as a reference to either object.
    return m_pManager ? m_pManager->GetTextMeasure() : static_cast<const ITextMeasure&>(zero);
}

void CControlUI::SetText(LPCWSTR pstrText) {
    // Setting the same text again skips the repaint.
    if (m_sText == pstrText) return;
    m_sText = pstrText;
    Invalidate();
}

void CControlUI::SetBkColor(DWORD dwBackColor) {
    if (m_dwBackColor == dwBackColor) return;
    m_dwBackColor = dwBackColor;
    Invalidate();
}

void CControlUI::SetBkImage(LPCWSTR pStrImage) {
    if (m_sBkImage == pStrImage) return;
    m_sBkImage = pStrImage;
    Invalidate();
}

void CControlUI::SetBorderColor(DWORD dwBorderColor) {
    // Unlike the colour and image setters, the border setters repaint even when the value is
    // unchanged.
    m_dwBorderColor = dwBorderColor;
    Invalidate();
}

void CControlUI::SetFocusBorderColor(DWORD dwBorderColor) {
    m_dwFocusBorderColor = dwBorderColor;
    Invalidate();
}

void CControlUI::SetBorderSize(int nSize) {
    m_nBorderSize = nSize;
    Invalidate();
}

void CControlUI::SetBorderRound(int radius) {
    // A negative radius is clamped, e.g. -3 becomes 0, which means square corners.
    m_nBorderRound = radius < 0 ? 0 : radius;
    Invalidate();
}

void CControlUI::SetPos(RECT rc, bool bNeedInvalidate) {
    // An inverted rectangle collapses to zero size, e.g. {10,10,5,20} becomes {10,10,10,20}.
    if (rc.right < rc.left) rc.right = rc.left;
    if (rc.bottom < rc.top) rc.bottom = rc.top;
    // The control is being placed now, so its pending layout request is cleared before the early
    // return below.
    m_bUpdateNeeded = false;
    // A floating control records its place relative to its parent, e.g. parent at (100,50) and rc
    // {120,60,220,90} give offset {20,10} and fixed size {100,30}; this runs even when the
    // rectangle is unchanged.
    if (m_bFloat && m_pParent) {
        const RECT& parent = m_pParent->GetPos();
        m_cXY = SIZE{rc.left - parent.left, rc.top - parent.top};
        m_cxyFixed = SIZE{rc.right - rc.left, rc.bottom - rc.top};
    }
    if (SameRect(rc, m_rcItem)) return;
    // Invalidating before and after the move repaints both the area the control leaves and the
    // area it takes.
    if (bNeedInvalidate) Invalidate();
    m_rcItem = rc;
    if (bNeedInvalidate) Invalidate();
}

void CControlUI::SetPadding(RECT rcPadding) {
    m_rcPadding = rcPadding;
    NeedParentUpdate();
}

void CControlUI::SetFixedXY(SIZE szXY) {
    m_cXY = szXY;
    NeedParentUpdate();
}

void CControlUI::SetFixedWidth(int cx) {
    // Negative widths are ignored and the old value stays; 0 is accepted and means the container
    // decides the width.
    if (cx < 0) return;
    m_cxyFixed.cx = cx;
    NeedParentUpdate();
}

void CControlUI::SetFixedHeight(int cy) {
    if (cy < 0) return;
    m_cxyFixed.cy = cy;
    NeedParentUpdate();
}

void CControlUI::SetMinWidth(int cx) {
    if (cx < 0) return;
    m_cxyMin.cx = cx;
    NeedParentUpdate();
}

void CControlUI::SetMaxWidth(int cx) {
    if (cx < 0) return;
    m_cxyMax.cx = cx;
    NeedParentUpdate();
}

void CControlUI::SetMinHeight(int cy) {
    if (cy < 0) return;
    m_cxyMin.cy = cy;
    NeedParentUpdate();
}

void CControlUI::SetMaxHeight(int cy) {
    if (cy < 0) return;
    m_cxyMax.cy = cy;
    NeedParentUpdate();
}

void CControlUI::SetFloat(bool bFloat) {
    if (m_bFloat == bFloat) return;
    m_bFloat = bFloat;
    NeedParentUpdate();
}

// The base estimate ignores the available space and returns the fixed size, whose 0 dimensions ask
// to stretch.
SIZE CControlUI::EstimateSize(SIZE) { return m_cxyFixed; }

void CControlUI::SetVisible(bool bVisible) {
    if (m_bVisible == bVisible) return;
    // Invalidate does nothing for a hidden control, so the area is marked before the flag turns
    // off.
    if (!bVisible) Invalidate();
    m_bVisible = bVisible;
    if (!bVisible && m_pManager) {
        CControlUI* focus = m_pManager->GetFocus();
        // Walks up from the focused control; if it is this control or one of its descendants, the
        // focus is cleared so that no hidden control keeps the keyboard.
        for (CControlUI* p = focus; p; p = p->GetParent()) {
            if (p == this) {
                m_pManager->SetFocus(nullptr);
                break;
            }
        }
    }
    NeedParentUpdate();
    // Only a visible control can invalidate, so showing repaints after the flag is set.
    if (bVisible) Invalidate();
}

void CControlUI::SetEnabled(bool bEnable) {
    if (m_bEnabled == bEnable) return;
    m_bEnabled = bEnable;
    Invalidate();
}

void CControlUI::SetFocus() {
    if (m_pManager) m_pManager->SetFocus(this);
}

bool CControlUI::SetTimer(UINT nTimerID, UINT uElapse) {
    // Without a manager there is no timer, and the result is false.
    return m_pManager && m_pManager->SetTimer(this, nTimerID, uElapse);
}

bool CControlUI::KillTimer(UINT nTimerID) { return m_pManager && m_pManager->KillTimer(this, nTimerID); }

CControlUI* CControlUI::FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags) {
    // The filters are checked in order, and each one that fails returns null before Proc is
    // called.
    if ((uFlags & UIFIND_VISIBLE) && !IsVisible()) return nullptr;
    if ((uFlags & UIFIND_ENABLED) && !IsEnabled()) return nullptr;
    if (uFlags & UIFIND_HITTEST) {
        // With UIFIND_HITTEST, pData must point to a POINT; controls that ignore the mouse never
        // match.
        if (!m_bMouseEnabled || !::PtInRect(&m_rcItem, *static_cast<POINT*>(pData))) return nullptr;
    }
    return Proc(this, pData);
}

void CControlUI::Invalidate() {
    if (!m_pManager || !m_bVisible) return;
    RECT rc = m_rcItem;
    // Only the part inside every ancestor can show.
    for (CControlUI* p = m_pParent; p; p = p->GetParent()) {
        // An empty intersection means nothing of the control can show, so no area is invalidated;
        // e.g. {0,0,100,100} inside a parent at {50,50,200,200} becomes {50,50,100,100}.
        if (!::IntersectRect(&rc, &rc, &p->GetPos())) return;
    }
    m_pManager->Invalidate(rc);
}

void CControlUI::NeedUpdate() {
    m_bUpdateNeeded = true;
    // The flag marks this control, and the manager is told that a layout pass is due.
    if (m_pManager) m_pManager->NeedUpdate();
}

void CControlUI::NeedParentUpdate() {
    // A parent's layout decides where its children go, so size changes mark the parent; a root
    // control marks itself.
    if (m_pParent) {
        m_pParent->NeedUpdate();
    } else {
        NeedUpdate();
    }
}

// The base action succeeds only for a visible, enabled control.
bool CControlUI::Activate() { return IsVisible() && IsEnabled(); }

void CControlUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
        case UIEVENT_SETCURSOR:
            // A plain control shows its parent's cursor (a label on a button shows the hand).
            if (m_pParent) {
                m_pParent->DoEvent(event);
            } else {
                ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
            }
            return;
        case UIEVENT_SETFOCUS:
            // The flag is set before the repaint so that PaintBorder picks the focus border
            // colour.
            m_bFocused = true;
            Invalidate();
            if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_SETFOCUS);
            return;
        case UIEVENT_KILLFOCUS:
            m_bFocused = false;
            Invalidate();
            if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_KILLFOCUS);
            return;
        case UIEVENT_TIMER:
            // The timer id in wParam is passed on with the notification.
            if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_TIMER, event.wParam, event.lParam);
            return;
        default:
            // Events a control does not take go to its parent (a label inside a
            // button-like container, for example).
            if (m_pParent && event.Type != UIEVENT_MOUSEENTER && event.Type != UIEVENT_MOUSELEAVE) {
                // Enter and leave are not passed up, so a parent's own hover state does not change
                // when the mouse crosses a child's edge.
                m_pParent->DoEvent(event);
            }
            return;
    }
}

void CControlUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) {
    // A null name becomes empty and matches nothing; names are compared exactly, so case matters.
    std::wstring name = pstrName ? pstrName : L"";
    if (name == L"name") {
        SetName(pstrValue);
    } else if (name == L"text") {
        SetText(pstrValue);
    } else if (name == L"userdata") {
        SetUserData(pstrValue);
    } else if (name == L"pos") {
        // A parsed rectangle {10,20,110,50} gives offset {10,20}, width 100 and height 30; a right
        // edge not past the left leaves the old width in place.
        RECT rc = ParseRect(pstrValue);
        SetFixedXY(SIZE{rc.left, rc.top});
        if (rc.right > rc.left) SetFixedWidth(rc.right - rc.left);
        if (rc.bottom > rc.top) SetFixedHeight(rc.bottom - rc.top);
    } else if (name == L"padding") {
        SetPadding(ParseRect(pstrValue));
    } else if (name == L"bkcolor") {
        SetBkColor(ParseColor(pstrValue));
    } else if (name == L"bkimage") {
        SetBkImage(pstrValue);
    } else if (name == L"bordercolor") {
        SetBorderColor(ParseColor(pstrValue));
    } else if (name == L"focusbordercolor") {
        SetFocusBorderColor(ParseColor(pstrValue));
    } else if (name == L"bordersize") {
        // Parsed values go through the setters, so negative sizes are dropped there and negative
        // radii clamped.
        SetBorderSize(ParseInt(pstrValue));
    } else if (name == L"borderround") {
        SetBorderRound(ParseInt(pstrValue));
    } else if (name == L"width") {
        SetFixedWidth(ParseInt(pstrValue));
    } else if (name == L"height") {
        SetFixedHeight(ParseInt(pstrValue));
    } else if (name == L"minwidth") {
        SetMinWidth(ParseInt(pstrValue));
    } else if (name == L"minheight") {
        SetMinHeight(ParseInt(pstrValue));
    } else if (name == L"maxwidth") {
        SetMaxWidth(ParseInt(pstrValue));
    } else if (name == L"maxheight") {
        SetMaxHeight(ParseInt(pstrValue));
    } else if (name == L"float") {
        SetFloat(ParseBool(pstrValue));
    } else if (name == L"visible") {
        SetVisible(ParseBool(pstrValue));
    } else if (name == L"enabled") {
        SetEnabled(ParseBool(pstrValue));
    } else if (name == L"mouse") {
        SetMouseEnabled(ParseBool(pstrValue));
    } else if (name == L"keyboard") {
        SetKeyboardEnabled(ParseBool(pstrValue));
    }
}

void CControlUI::ApplyAttributeList(LPCWSTR pstrList) {
    // Each pair is handled by SetAttribute, with the same rules as single attributes.
    ForEachAttribute(pstrList, [this](const std::wstring& name, const std::wstring& value) {
        SetAttribute(name.c_str(), value.c_str());
    });
}

void CControlUI::DoPaint(HDC hDC, const RECT& rcPaint) {
    // m_rcPaint keeps the visible part for the Paint steps; a control outside the dirty area
    // paints nothing.
    if (!::IntersectRect(&m_rcPaint, &rcPaint, &m_rcItem)) return;
    // The order puts the background at the bottom and the border on top of the text.
    PaintBkColor(hDC);
    PaintBkImage(hDC);
    PaintStatusImage(hDC);
    PaintText(hDC);
    PaintBorder(hDC);
}

void CControlUI::PaintBkColor(HDC hDC) { PaintFill(hDC, m_dwBackColor); }

void CControlUI::PaintFill(HDC hDC, DWORD color) {
    // Colour 0 means no fill.
    if (!color) return;
    // A rounded shape needs the whole control rectangle, while a square fill covers only the dirty
    // part.
    if (m_nBorderRound > 0) {
        CRenderEngine::DrawRoundColor(hDC, m_rcItem, m_nBorderRound, color);
    } else {
        CRenderEngine::DrawColor(hDC, m_rcPaint, color);
    }
}

void CControlUI::PaintBkImage(HDC hDC) {
    // An empty image description draws nothing.
    if (!m_sBkImage.IsEmpty()) DrawImage(hDC, m_sBkImage);
}

void CControlUI::PaintStatusImage(HDC) {}

void CControlUI::PaintText(HDC) {}

void CControlUI::PaintBorder(HDC hDC) {
    // The focus colour is used only while the control is focused and that colour is set; otherwise
    // the normal border colour applies.
    DWORD color = m_bFocused && m_dwFocusBorderColor ? m_dwFocusBorderColor : m_dwBorderColor;
    // A border needs both a positive size and a colour.
    if (m_nBorderSize <= 0 || !color) return;
    if (m_nBorderRound > 0) {
        CRenderEngine::DrawRoundRect(hDC, m_rcItem, m_nBorderRound, m_nBorderSize, color);
    } else {
        CRenderEngine::DrawRect(hDC, m_rcItem, m_nBorderSize, color);
    }
}

bool CControlUI::DrawImage(HDC hDC, LPCWSTR pStrImage) {
    // The image is laid out over the whole control and clipped to the dirty part.
    return CRenderEngine::DrawImageString(hDC, m_pManager, m_rcItem, m_rcPaint, pStrImage);
}

}  // namespace DuiLib
