#include "duilib/ui_option.h"

#include <string>
#include <vector>

#include "duilib/ui_attr.h"
#include "duilib/ui_manager.h"
#include "duilib/ui_render.h"

namespace DuiLib {

COptionUI::~COptionUI() {
    if (m_pManager && !m_sGroupName.IsEmpty()) m_pManager->RemoveOptionGroup(m_sGroupName, this);
}

void COptionUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent) {
    if (m_pManager && m_pManager != pManager && !m_sGroupName.IsEmpty()) {
        m_pManager->RemoveOptionGroup(m_sGroupName, this);
    }
    CButtonUI::SetManager(pManager, pParent);
    if (m_pManager && !m_sGroupName.IsEmpty()) m_pManager->AddOptionGroup(m_sGroupName, this);
}

void COptionUI::SetGroup(LPCWSTR pStrGroupName) {
    if (m_sGroupName == pStrGroupName) return;
    if (m_pManager && !m_sGroupName.IsEmpty()) m_pManager->RemoveOptionGroup(m_sGroupName, this);
    m_sGroupName = pStrGroupName;
    if (m_pManager && !m_sGroupName.IsEmpty()) m_pManager->AddOptionGroup(m_sGroupName, this);
}

void COptionUI::Selected(bool bSelected, bool bTriggerEvent) {
    if (m_bSelected == bSelected) return;
    m_bSelected = bSelected;
    Invalidate();
    if (bSelected && m_pManager && !m_sGroupName.IsEmpty()) {
        const std::vector<CControlUI*>* group = m_pManager->GetOptionGroup(m_sGroupName);
        // A copy: a handler may change the group.
        std::vector<CControlUI*> others = group ? *group : std::vector<CControlUI*>();
        for (CControlUI* other : others) {
            auto* option = dynamic_cast<COptionUI*>(other);
            if (option && option != this) option->Selected(false, bTriggerEvent);
        }
    }
    if (bTriggerEvent && m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_SELECTCHANGED, m_bSelected ? 1 : 0);
}

bool COptionUI::Activate() {
    if (!CButtonUI::Activate()) return false;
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

void COptionUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) {
    std::wstring name = pstrName;
    if (name == L"group") {
        SetGroup(pstrValue);
    } else if (name == L"selected") {
        Selected(ParseBool(pstrValue), false);
    } else if (name == L"selectedimage") {
        SetSelectedImage(pstrValue);
    } else if (name == L"selectedbkcolor") {
        SetSelectedBkColor(ParseColor(pstrValue));
    } else if (name == L"selectedtextcolor") {
        SetSelectedTextColor(ParseColor(pstrValue));
    } else {
        CButtonUI::SetAttribute(pstrName, pstrValue);
    }
}

void COptionUI::PaintBkColor(HDC hDC) {
    if (m_bSelected && m_dwSelectedBkColor) {
        CRenderEngine::DrawColor(hDC, m_rcPaint, m_dwSelectedBkColor);
        return;
    }
    CButtonUI::PaintBkColor(hDC);
}

void COptionUI::PaintStatusImage(HDC hDC) {
    if (m_bSelected && !m_sSelectedImage.IsEmpty() && IsEnabled()) {
        DrawImage(hDC, m_sSelectedImage);
        return;
    }
    CButtonUI::PaintStatusImage(hDC);
}

void COptionUI::PaintText(HDC hDC) {
    if (!m_bSelected || !m_dwSelectedTextColor || !IsEnabled()) {
        CButtonUI::PaintText(hDC);
        return;
    }
    DWORD saved = m_dwTextColor;
    m_dwTextColor = m_dwSelectedTextColor;
    CLabelUI::PaintText(hDC);
    m_dwTextColor = saved;
}

}  // namespace DuiLib
