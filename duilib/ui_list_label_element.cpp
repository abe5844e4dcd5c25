/*
 * Gives a drop-down list item its default look and state: single-line, vertically centred text
 * with 12 pixels of padding on the left and 8 on the right, and a 32-pixel height when the label
 * estimates none. Mouse enter and leave drive the hot flag. The background colour comes from the
 * owner combo's colours, and a selected item also gets a 3-pixel mark at its left edge.
 */
#include "duilib/ui_list_label_element.h"

#include "duilib/ui_combo.h"
#include "duilib/ui_manager.h"
#include "duilib/ui_render.h"

namespace DuiLib {

namespace {
const int kDefaultItemHeight = 32;
const int kMarkWidth = 3;
}  // namespace

CListLabelElementUI::CListLabelElementUI() {
    m_uTextStyle = DT_SINGLELINE | DT_VCENTER;
    m_rcTextPadding = RECT{12, 0, 8, 0};
}

void CListLabelElementUI::SetSelectedState(bool bSelected) {
    // Setting the state it already has does not repaint.
    if (m_bSelected == bSelected) return;
    m_bSelected = bSelected;
    Invalidate();
}

SIZE CListLabelElementUI::EstimateSize(SIZE szAvailable) {
    SIZE size = CLabelUI::EstimateSize(szAvailable);
    if (size.cy == 0) size.cy = kDefaultItemHeight;
    return size;
}

void CListLabelElementUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
        // Enter and leave are handled here only and do not reach CLabelUI.
        case UIEVENT_MOUSEENTER:
            m_bHot = true;
            Invalidate();
            return;
        case UIEVENT_MOUSELEAVE:
            m_bHot = false;
            Invalidate();
            return;
        default:
            CLabelUI::DoEvent(event);
    }
}

void CListLabelElementUI::PaintBkColor(HDC hDC) {
    DWORD color = m_dwBackColor;
    // The selected colour wins over the hot colour; a zero owner colour, or no owner, falls back
    // to the item's own background colour.
    if (m_pOwner && m_bSelected && m_pOwner->GetItemSelectedBkColor()) {
        color = m_pOwner->GetItemSelectedBkColor();
    } else if (m_pOwner && m_bHot && m_pOwner->GetItemHotBkColor()) {
        color = m_pOwner->GetItemHotBkColor();
    }
    PaintFill(hDC, color);
}

void CListLabelElementUI::PaintBorder(HDC hDC) {
    CLabelUI::PaintBorder(hDC);
    if (m_bSelected && m_pManager) {
        // The chosen item's accent mark at its left edge.
        RECT mark = {m_rcItem.left, m_rcItem.top + 6, m_rcItem.left + kMarkWidth, m_rcItem.bottom - 6};
        CRenderEngine::DrawColor(hDC, mark, m_pManager->GetDefaultLinkFontColor());
    }
}

}  // namespace DuiLib
