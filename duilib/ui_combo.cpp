/*
 * Implements the combo control's own side. It keeps the items as container children and tracks the
 * chosen index in m_iCurSel, shifting that index as items come and go. SyncItemStates mirrors the
 * index into each CListLabelElementUI. Clicks and keys open the list through Activate, which hands
 * the items to a CComboWnd; that window calls SelectItem when an item is clicked and
 * OnDropDownGone when it is gone. Layout, hit testing and painting cover only the combo's face,
 * since the items are placed and drawn in the drop-down.
 */
#include "duilib/ui_combo.h"

#include <string>

#include "duilib/ui_attr.h"
#include "duilib/ui_combo_wnd.h"
#include "duilib/ui_list_label_element.h"
#include "duilib/ui_manager.h"
#include "duilib/ui_render.h"
#include "utils/sm_log.h"

namespace DuiLib {

// Mouse hit tests stop at the combo rather than its items, and keyboard input is accepted so the
// arrow, Enter, Escape, F4 and Space keys reach DoEvent.
CComboUI::CComboUI() {
    m_bMouseChildEnabled = false;
    m_bKeyboardEnabled = true;
}

CComboUI::~CComboUI() {
    // At once: the list gives the items back to this combo while it still exists.
    if (m_pWindow) ::DestroyWindow(m_pWindow->GetHWND());
}

CDuiString CComboUI::GetText() const {
    CControlUI* item = GetItemAt(m_iCurSel);
    // With m_iCurSel at -1, GetItemAt gives null and the combo's own m_sText is shown instead.
    return item ? item->GetText() : m_sText;
}

bool CComboUI::AddAt(CControlUI* pControl, int iIndex) {
    if (!CContainerUI::AddAt(pControl, iIndex)) return false;
    // Items that are list label elements learn this combo as their owner; other controls are held
    // but never marked selected.
    auto* element = dynamic_cast<CListLabelElementUI*>(pControl);
    if (element) element->SetOwner(this);
    // An insertion at or before the chosen index moves that item down one slot, so the index
    // follows it: with 2 chosen, an insert at 1 makes it 3. With nothing chosen (-1), it stays -1.
    if (m_iCurSel >= iIndex) ++m_iCurSel;
    // A "selectedid" that named an item not yet present takes effect here: selectedid 2 applies
    // when the third item makes the count 3, provided nothing was chosen first.
    if (m_iCurSel < 0 && m_iInitialSel >= 0 && m_iInitialSel < GetCount()) m_iCurSel = m_iInitialSel;
    SyncItemStates();
    return true;
}

bool CComboUI::RemoveAt(int iIndex, bool bDoNotDestroy) {
    // The open list shows these same items, so it is closed before one of them leaves.
    CloseDropDown();
    if (!CContainerUI::RemoveAt(iIndex, bDoNotDestroy)) return false;
    // Removing the chosen item leaves nothing chosen, and no itemselect is sent. Removing one
    // above it shifts the index back: with 3 chosen, removing 1 makes it 2.
    if (iIndex == m_iCurSel) {
        m_iCurSel = -1;
    } else if (iIndex < m_iCurSel) {
        --m_iCurSel;
    }
    SyncItemStates();
    Invalidate();
    return true;
}

void CComboUI::RemoveAll() {
    CloseDropDown();
    m_iCurSel = -1;
    CContainerUI::RemoveAll();
}

void CComboUI::SyncItemStates() {
    for (int i = 0; i < GetCount(); ++i) {
        auto* element = dynamic_cast<CListLabelElementUI*>(GetItemAt(i));
        if (element) element->SetSelectedState(i == m_iCurSel);
    }
}

bool CComboUI::SelectItem(int iIndex, bool bTakeFocus, bool bTriggerEvent) {
    // Focus is taken before the index is checked, so even a rejected index moves focus to the
    // combo.
    if (bTakeFocus) SetFocus();
    if (iIndex < -1 || iIndex >= GetCount()) return false;
    // Choosing the current index again succeeds without repainting or notifying.
    if (iIndex == m_iCurSel) return true;
    int old = m_iCurSel;
    m_iCurSel = iIndex;
    SyncItemStates();
    Invalidate();
    if (bTriggerEvent && m_pManager) {
        m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMSELECT, static_cast<WPARAM>(iIndex), static_cast<LPARAM>(old));
    }
    return true;
}

bool CComboUI::Activate() {
    // Refused when the base Activate refuses, when a list is already open, or when there is no
    // manager or paint window for the popup to belong to.
    if (!CContainerUI::Activate() || m_pWindow || !m_pManager || !m_pManager->GetPaintWindow()) return false;
    m_pWindow = CComboWnd::Open(this);
    if (!m_pWindow) return false;
    // The repaint shows the pushed face, which PaintStatusImage uses while m_pWindow is set.
    m_pManager->SendNotify(this, DUI_MSGTYPE_DROPDOWN);
    Invalidate();
    return true;
}

void CComboUI::CloseDropDown() {
    if (m_pWindow) m_pWindow->Close();
}

void CComboUI::SetPos(RECT rc, bool bNeedInvalidate) {
    // The items are laid out in the drop-down window, not here.
    CControlUI::SetPos(rc, bNeedInvalidate);
}

CControlUI* CComboUI::FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags) {
    // Searches by name reach the items; the mouse finds the combo itself.
    if (uFlags & UIFIND_HITTEST) return CControlUI::FindControl(Proc, pData, uFlags);
    return CContainerUI::FindControl(Proc, pData, uFlags);
}

void CComboUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
        case UIEVENT_BUTTONDOWN:
        case UIEVENT_DBLCLICK:
            // A press on a disabled combo is not recorded, so its release cannot open the list.
            if (IsEnabled()) m_bPushed = true;
            Invalidate();
            return;
        case UIEVENT_BUTTONUP: {
            bool pushed = m_bPushed;
            m_bPushed = false;
            Invalidate();
            // The list opens only for a release that ends a press begun here and lands inside the
            // combo.
            if (pushed && IsEnabled() && ::PtInRect(&m_rcItem, event.ptMouse)) Activate();
            return;
        }
        case UIEVENT_CAPTURELOST:
            m_bPushed = false;
            Invalidate();
            return;
        case UIEVENT_MOUSEENTER:
        case UIEVENT_MOUSELEAVE:
            m_bHot = event.Type == UIEVENT_MOUSEENTER;
            Invalidate();
            return;
        case UIEVENT_KEYDOWN:
            switch (event.chKey) {
                // Arrow keys move the choice one step, with itemselect, and do not wrap: Up at 0
                // does nothing, Down with nothing chosen (-1) picks 0, and Down on the last item
                // does nothing.
                case VK_UP:
                    if (m_iCurSel > 0) SelectItem(m_iCurSel - 1);
                    return;
                case VK_DOWN:
                    if (m_iCurSel + 1 < GetCount()) SelectItem(m_iCurSel + 1);
                    return;
                case VK_RETURN:
                case VK_ESCAPE:
                    CloseDropDown();
                    return;
                case VK_F4:
                case VK_SPACE:
                    // Key events never reach the base class; every key case returns here.
                    if (!m_pWindow) Activate();
                    return;
                default:
                    return;
            }
        case UIEVENT_KILLFOCUS:
            // Focus leaving the combo closes its list before the base class sees the event.
            CloseDropDown();
            CContainerUI::DoEvent(event);
            return;
        case UIEVENT_SETCURSOR:
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
            return;
        default:
            CContainerUI::DoEvent(event);
    }
}

void CComboUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) {
    std::wstring name = pstrName;
    if (name == L"dropboxsize") {
        m_szDropBox = ParseSize(pstrValue);
    } else if (name == L"textpadding") {
        m_rcTextPadding = ParseRect(pstrValue);
    } else if (name == L"textcolor") {
        m_dwTextColor = ParseColor(pstrValue);
    } else if (name == L"font") {
        m_iFont = ParseInt(pstrValue);
    } else if (name == L"itemhotbkcolor") {
        m_dwItemHotBkColor = ParseColor(pstrValue);
    } else if (name == L"itemselectedbkcolor") {
        m_dwItemSelectedBkColor = ParseColor(pstrValue);
    } else if (name == L"arrowcolor") {
        m_dwArrowColor = ParseColor(pstrValue);
    } else if (name == L"normalimage") {
        m_sNormalImage = pstrValue;
    } else if (name == L"hotimage") {
        m_sHotImage = pstrValue;
    } else if (name == L"pushedimage") {
        m_sPushedImage = pstrValue;
    } else if (name == L"disabledimage") {
        m_sDisabledImage = pstrValue;
    } else if (name == L"selectedid") {
        // The index is also kept in m_iInitialSel. When that item does not exist yet, SelectItem
        // fails, the states are synced and AddAt chooses it later; no notification is sent either
        // way.
        m_iInitialSel = ParseInt(pstrValue);
        if (!SelectItem(m_iInitialSel, false, false)) SyncItemStates();
    } else {
        CContainerUI::SetAttribute(pstrName, pstrValue);
    }
}

void CComboUI::DoPaint(HDC hDC, const RECT& rcPaint) {
    // Only the combo's own face: the items are painted in the drop-down.
    CControlUI::DoPaint(hDC, rcPaint);
}

void CComboUI::PaintStatusImage(HDC hDC) {
    // Image priority is disabled, then pushed or open, then hot, then normal; a state with an
    // empty image falls back to normal.
    const CDuiString* image = &m_sNormalImage;
    if (!IsEnabled() && !m_sDisabledImage.IsEmpty()) {
        image = &m_sDisabledImage;
    } else if ((m_bPushed || m_pWindow) && !m_sPushedImage.IsEmpty()) {
        image = &m_sPushedImage;
    } else if (m_bHot && !m_sHotImage.IsEmpty()) {
        image = &m_sHotImage;
    }
    if (!image->IsEmpty()) DrawImage(hDC, *image);
    // The drop-down arrow: a small triangle at the right.
    int cx = m_rcItem.right - 16, cy = (m_rcItem.top + m_rcItem.bottom) / 2;
    for (int row = 0; row < 4; ++row) {
        // Rows are one pixel high, two pixels narrower each and one pixel lower each: widths 9, 7,
        // 5 and 3, spanning 20 to 11 pixels left of the right edge, which the default right text
        // padding of 28 clears.
        RECT line = {cx - 4 + row, cy - 2 + row, cx + 5 - row, cy - 1 + row};
        CRenderEngine::DrawColor(hDC, line, IsEnabled() ? m_dwArrowColor : m_pManager->GetDefaultDisabledColor());
    }
}

void CComboUI::PaintText(HDC hDC) {
    CDuiString text = GetText();
    if (text.IsEmpty() || !m_pManager) return;
    RECT rc = {m_rcItem.left + m_rcTextPadding.left, m_rcItem.top + m_rcTextPadding.top,
               m_rcItem.right - m_rcTextPadding.right, m_rcItem.bottom - m_rcTextPadding.bottom};
    // A text colour of 0 means unset and takes the manager's default font colour.
    DWORD color = IsEnabled() ? (m_dwTextColor ? m_dwTextColor : m_pManager->GetDefaultFontColor())
                              : m_pManager->GetDefaultDisabledColor();
    CRenderEngine::DrawText(hDC, m_pManager, rc, text.GetData(), color, m_iFont,
                            DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

}  // namespace DuiLib
