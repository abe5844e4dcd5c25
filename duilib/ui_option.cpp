/*
 * Implements an option: a button with a selected state, an optional group kept by the paint
 * manager, and painting for the selected state. SetManager, SetGroup and the destructor register
 * and unregister the option with its manager's group of that name as the manager or the name
 * changes. Selected stores the state, unselects the other members when a grouped option is
 * selected, then notifies. The paint overrides use the selected colour, image and text colour when
 * they are set and otherwise fall back to the button's painting, and they draw a round or square
 * mark before the text.
 */
#include "duilib/ui_option.h"

#include <cwchar>
#include <string>
#include <vector>

#include "duilib/ui_attr.h"
#include "duilib/ui_manager.h"
#include "duilib/ui_render.h"

namespace DuiLib {

namespace {
const int kMarkSize = 16;
const int kMarkGap = 8;
}  // namespace

COptionUI::~COptionUI() {
    if (m_pManager && !m_sGroupName.IsEmpty()) m_pManager->RemoveOptionGroup(m_sGroupName, this);
}

void COptionUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent) {
    // Only a change of manager removes the option from the old manager's group; the base class
    // then switches managers.
    if (m_pManager && m_pManager != pManager && !m_sGroupName.IsEmpty()) {
        m_pManager->RemoveOptionGroup(m_sGroupName, this);
    }
    CButtonUI::SetManager(pManager, pParent);
    if (m_pManager && !m_sGroupName.IsEmpty()) m_pManager->AddOptionGroup(m_sGroupName, this);
}

void COptionUI::SetGroup(LPCWSTR pStrGroupName) {
    // Setting the same name again does nothing, so the option is not registered twice.
    if (m_sGroupName == pStrGroupName) return;
    if (m_pManager && !m_sGroupName.IsEmpty()) m_pManager->RemoveOptionGroup(m_sGroupName, this);
    m_sGroupName = pStrGroupName;
    if (m_pManager && !m_sGroupName.IsEmpty()) m_pManager->AddOptionGroup(m_sGroupName, this);
}

void COptionUI::Selected(bool bSelected, bool bTriggerEvent) {
    // Setting the state it already has sends no notification.
    if (m_bSelected == bSelected) return;
    m_bSelected = bSelected;
    Invalidate();
    // Only selecting touches the others, so unselecting a grouped option can leave its group with
    // none selected.
    if (bSelected && m_pManager && !m_sGroupName.IsEmpty()) {
        const std::vector<CControlUI*>* group = m_pManager->GetOptionGroup(m_sGroupName);
        // A copy: a handler may change the group.
        std::vector<CControlUI*> others = group ? *group : std::vector<CControlUI*>();
        for (CControlUI* other : others) {
            auto* option = dynamic_cast<COptionUI*>(other);
            // Each other member is unselected through Selected, so with bTriggerEvent set each one
            // sends its own "selectchanged" with 0 before this option sends 1.
            if (option && option != this) option->Selected(false, bTriggerEvent);
        }
    }
    if (bTriggerEvent && m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_SELECTCHANGED, m_bSelected ? 1 : 0);
}

bool COptionUI::Activate() {
    if (!CButtonUI::Activate()) return false;
    // A grouped option is selected by a click and never unselected by one.
    Selected(m_sGroupName.IsEmpty() ? !m_bSelected : true);
    return true;
}

void COptionUI::SetSelectedImage(LPCWSTR image) {
    m_sSelectedImage = image;
    Invalidate();
}

void COptionUI::SetSelectedBkColor(DWORD color) {
    m_dwSelectedBkColor = color;
    Invalidate();
}

void COptionUI::SetSelectedTextColor(DWORD color) {
    m_dwSelectedTextColor = color;
    Invalidate();
}

void COptionUI::SetMark(LPCWSTR mark) {
    Mark next = Mark::kNone;
    if (mark && wcscmp(mark, L"round") == 0) next = Mark::kRound;
    if (mark && wcscmp(mark, L"square") == 0) next = Mark::kSquare;
    if (next == m_mark) return;
    m_mark = next;
    // A mark forces left alignment, since the text rectangle then starts just after the mark.
    if (m_mark != Mark::kNone) m_uTextStyle = (m_uTextStyle & ~(DT_CENTER | DT_RIGHT)) | DT_LEFT;
    Invalidate();
}

RECT COptionUI::TextRectOf(const RECT& rcItem) const {
    RECT rc = CButtonUI::TextRectOf(rcItem);
    // With a mark the text starts 24 pixels further right: 16 for the mark and 8 for the gap.
    if (m_mark != Mark::kNone) rc.left += kMarkSize + kMarkGap;
    return rc;
}

void COptionUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) {
    std::wstring name = pstrName;
    if (name == L"group") {
        SetGroup(pstrValue);
    } else if (name == L"selected") {
        // The skin's "selected" sets the state without notifying.
        Selected(ParseBool(pstrValue), false);
    } else if (name == L"selectedimage") {
        SetSelectedImage(pstrValue);
    } else if (name == L"selectedbkcolor") {
        SetSelectedBkColor(ParseColor(pstrValue));
    } else if (name == L"selectedtextcolor") {
        SetSelectedTextColor(ParseColor(pstrValue));
    } else if (name == L"mark") {
        SetMark(pstrValue);
    } else if (name == L"markcolor") {
        m_dwMarkColor = ParseColor(pstrValue);
    } else if (name == L"markframecolor") {
        m_dwMarkFrameColor = ParseColor(pstrValue);
    } else {
        CButtonUI::SetAttribute(pstrName, pstrValue);
    }
}

void COptionUI::PaintBkColor(HDC hDC) {
    // A selected background colour of 0 counts as unset, so the button's own background is
    // painted.
    if (m_bSelected && m_dwSelectedBkColor) {
        PaintFill(hDC, m_dwSelectedBkColor);
        return;
    }
    CButtonUI::PaintBkColor(hDC);
}

void COptionUI::PaintStatusImage(HDC hDC) {
    if (m_bSelected && !m_sSelectedImage.IsEmpty() && IsEnabled()) {
        DrawImage(hDC, m_sSelectedImage);
    } else {
        CButtonUI::PaintStatusImage(hDC);
    }
    if (m_mark == Mark::kNone || !m_pManager) return;
    int left = m_rcItem.left + m_rcTextPadding.left;
    // The mark is centred vertically: for an item from 10 to 40, top is (50 - 16) / 2 = 17, so the
    // mark spans 17 to 33.
    int top = (m_rcItem.top + m_rcItem.bottom - kMarkSize) / 2;
    // A disabled mark uses the disabled colour for both fill and frame.
    DWORD color = !IsEnabled()    ? m_pManager->GetDefaultDisabledColor()
                  : m_dwMarkColor ? m_dwMarkColor
                                  : m_pManager->GetDefaultLinkFontColor();
    CRenderEngine::DrawOptionMark(hDC, RECT{left, top, left + kMarkSize, top + kMarkSize}, m_mark == Mark::kRound,
                                  m_bSelected, color, IsEnabled() ? m_dwMarkFrameColor : color);
}

void COptionUI::PaintText(HDC hDC) {
    if (!m_bSelected || !m_dwSelectedTextColor || !IsEnabled()) {
        CButtonUI::PaintText(hDC);
        return;
    }
    DWORD saved = m_dwTextColor;
    m_dwTextColor = m_dwSelectedTextColor;
    // The text colour is swapped for the selected one around a call to CLabelUI's PaintText, which
    // passes over CButtonUI's own text painting, and is put back afterwards.
    CLabelUI::PaintText(hDC);
    m_dwTextColor = saved;
}

}  // namespace DuiLib
