/*
 * A label control. Each setter stores its value and repaints. Text, padding and autocalcwidth can
 * also ask the parent to lay out again, because they change the width EstimateSize reports.
 * SetAttribute maps mark-up names to setters or text-style bits and passes the rest to CControlUI.
 * PaintText picks a colour with PaintColor and draws the text as plain, HTML or effect text inside
 * the padded rectangle.
 */
#include "duilib/ui_label.h"

#include <cwchar>

#include "duilib/ui_attr.h"
#include "duilib/ui_manager.h"
#include "duilib/ui_render.h"

namespace DuiLib {

void CLabelUI::SetText(LPCWSTR pstrText) {
    // The same text returns early, with no repaint and no relayout.
    if (m_sText == pstrText) return;
    CControlUI::SetText(pstrText);
    // With autocalcwidth the width depends on the text, so the parent must lay out again.
    if (m_bAutoCalcWidth) NeedParentUpdate();
}

void CLabelUI::SetFont(int index) {
    m_iFont = index;
    Invalidate();
}

void CLabelUI::SetTextColor(DWORD dwTextColor) {
    m_dwTextColor = dwTextColor;
    Invalidate();
}

void CLabelUI::SetDisabledTextColor(DWORD dwTextColor) {
    m_dwDisabledTextColor = dwTextColor;
    Invalidate();
}

void CLabelUI::SetTextStyle(UINT uStyle) {
    m_uTextStyle = uStyle;
    Invalidate();
}

void CLabelUI::SetTextPadding(RECT rc) {
    m_rcTextPadding = rc;
    if (m_bAutoCalcWidth) NeedParentUpdate();
    Invalidate();
}

void CLabelUI::SetMultiLine(bool bMultiLine) {
    // DT_SINGLELINE and DT_WORDBREAK are swapped together, so exactly one of them is set.
    if (bMultiLine) {
        m_uTextStyle &= ~DT_SINGLELINE;
        m_uTextStyle |= DT_WORDBREAK;
    } else {
        m_uTextStyle |= DT_SINGLELINE;
        m_uTextStyle &= ~DT_WORDBREAK;
    }
    Invalidate();
}

void CLabelUI::SetShowHtml(bool bShowHtml) {
    m_bShowHtml = bShowHtml;
    Invalidate();
}

void CLabelUI::SetAutoCalcWidth(bool bAuto) {
    m_bAutoCalcWidth = bAuto;
    // A relayout is needed either way: turning the option off restores the fixed width.
    NeedParentUpdate();
}

void CLabelUI::SetEnabledEffect(bool bEnable) {
    m_bEnableEffect = bEnable;
    Invalidate();
}

void CLabelUI::SetTextColor1(DWORD dwColor) {
    m_dwTextColor1 = dwColor;
    Invalidate();
}

void CLabelUI::SetGradientLength(int length) {
    m_iGradientLength = length;
    Invalidate();
}

void CLabelUI::SetGradientAngle(int angle) {
    m_iGradientAngle = angle;
    Invalidate();
}

void CLabelUI::SetEnabledLuminous(bool bEnable) {
    m_bEnableLuminous = bEnable;
    Invalidate();
}

void CLabelUI::SetLuminousFuzzy(float fFuzzy) {
    // Clamped to a small positive minimum: 0 or -1 become 0.0001.
    if (fFuzzy < 0.0001f) fFuzzy = 0.0001f;
    m_fLuminousFuzzy = fFuzzy;
    Invalidate();
}

void CLabelUI::SetEnabledStroke(bool bEnable) {
    m_bEnableStroke = bEnable;
    Invalidate();
}

void CLabelUI::SetStrokeColor(DWORD dwColor) {
    m_dwStrokeColor = dwColor;
    Invalidate();
}

void CLabelUI::SetEnabledShadow(bool bEnable) {
    m_bEnableShadow = bEnable;
    Invalidate();
}

void CLabelUI::SetShadowOffset(int x, int y) {
    m_ptShadowOffset = POINT{x, y};
    Invalidate();
}

void CLabelUI::SetShadowColor(DWORD dwColor) {
    m_dwShadowColor = dwColor;
    Invalidate();
}

void CLabelUI::SetShadowColor1(DWORD dwColor) {
    m_dwShadowColor1 = dwColor;
    Invalidate();
}

SIZE CLabelUI::EstimateSize(SIZE szAvailable) {
    SIZE size = m_cxyFixed;
    if (m_bAutoCalcWidth) {
        // Measured on one line whatever the style; only the width changes and the height stays
        // fixed. Text 60 wide with padding 8 and 8 gives 76; with 50 available it gives 50; an
        // available width of 0 sets no cap.
        SIZE text = Measure().Measure(m_sText.GetData(), m_iFont, m_uTextStyle | DT_SINGLELINE, 0);
        size.cx = text.cx + m_rcTextPadding.left + m_rcTextPadding.right;
        if (size.cx > szAvailable.cx && szAvailable.cx > 0) size.cx = szAvailable.cx;
    }
    return size;
}

void CLabelUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) {
    std::wstring name = pstrName;
    if (name == L"align") {
        // DT_LEFT is 0, so "left" or any unknown value leaves the text left-aligned.
        m_uTextStyle &= ~(DT_LEFT | DT_CENTER | DT_RIGHT);
        if (wcscmp(pstrValue, L"center") == 0) m_uTextStyle |= DT_CENTER;
        if (wcscmp(pstrValue, L"right") == 0) m_uTextStyle |= DT_RIGHT;
        Invalidate();
    } else if (name == L"valign") {
        m_uTextStyle &= ~(DT_TOP | DT_VCENTER | DT_BOTTOM);
        // DT_TOP is 0, so any value other than vcenter, center or bottom aligns to the top.
        if (wcscmp(pstrValue, L"vcenter") == 0 || wcscmp(pstrValue, L"center") == 0) m_uTextStyle |= DT_VCENTER;
        if (wcscmp(pstrValue, L"bottom") == 0) m_uTextStyle |= DT_BOTTOM;
        Invalidate();
    } else if (name == L"endellipsis") {
        if (ParseBool(pstrValue)) {
            m_uTextStyle |= DT_END_ELLIPSIS;
        } else {
            m_uTextStyle &= ~DT_END_ELLIPSIS;
        }
    } else if (name == L"multiline" || name == L"wordbreak") {
        SetMultiLine(ParseBool(pstrValue));
    } else if (name == L"font") {
        SetFont(ParseInt(pstrValue));
    } else if (name == L"textcolor") {
        SetTextColor(ParseColor(pstrValue));
    } else if (name == L"disabledtextcolor") {
        SetDisabledTextColor(ParseColor(pstrValue));
    } else if (name == L"textpadding") {
        SetTextPadding(ParseRect(pstrValue));
    } else if (name == L"showhtml") {
        SetShowHtml(ParseBool(pstrValue));
    } else if (name == L"autocalcwidth") {
        SetAutoCalcWidth(ParseBool(pstrValue));
    } else if (name == L"enabledeffect") {
        SetEnabledEffect(ParseBool(pstrValue));
    } else if (name == L"textcolor1") {
        SetTextColor1(ParseColor(pstrValue));
    } else if (name == L"gradientlength") {
        SetGradientLength(ParseInt(pstrValue));
    } else if (name == L"gradientangle") {
        SetGradientAngle(ParseInt(pstrValue));
    } else if (name == L"enabledluminous") {
        SetEnabledLuminous(ParseBool(pstrValue));
    } else if (name == L"luminousfuzzy") {
        // Text that is not a number gives 0, which SetLuminousFuzzy raises to its minimum.
        SetLuminousFuzzy(static_cast<float>(_wtof(pstrValue)));
    } else if (name == L"enabledstroke") {
        SetEnabledStroke(ParseBool(pstrValue));
    } else if (name == L"strokecolor") {
        SetStrokeColor(ParseColor(pstrValue));
    } else if (name == L"enabledshadow") {
        SetEnabledShadow(ParseBool(pstrValue));
    } else if (name == L"shadowoffset") {
        SIZE offset = ParseSize(pstrValue);
        SetShadowOffset(offset.cx, offset.cy);
    } else if (name == L"shadowcolor") {
        SetShadowColor(ParseColor(pstrValue));
    } else if (name == L"shadowcolor1") {
        SetShadowColor1(ParseColor(pstrValue));
    } else {
        CControlUI::SetAttribute(pstrName, pstrValue);
    }
}

DWORD CLabelUI::PaintColor() const {
    if (IsEnabled()) {
        // A colour of 0 means unset and falls back to the manager's default, or to opaque black
        // with no manager; a colour of exactly 0 cannot be chosen.
        if (m_dwTextColor) return m_dwTextColor;
        return m_pManager ? m_pManager->GetDefaultFontColor() : 0xFF000000;
    }
    // The disabled colour falls back the same way, to the manager's disabled default or to opaque
    // grey.
    if (m_dwDisabledTextColor) return m_dwDisabledTextColor;
    return m_pManager ? m_pManager->GetDefaultDisabledColor() : 0xFF808080;
}

RECT CLabelUI::TextRectOf(const RECT& rcItem) const {
    // Inset by the padding: item {0,0,100,30} with padding {8,0,8,0} gives {8,0,92,30}.
    return RECT{rcItem.left + m_rcTextPadding.left, rcItem.top + m_rcTextPadding.top,
                rcItem.right - m_rcTextPadding.right, rcItem.bottom - m_rcTextPadding.bottom};
}

RECT CLabelUI::CalcTextRect(HDC hDC, HFONT hFont, const RECT& rcItem) const {
    RECT rc = TextRectOf(rcItem);
    // Empty text gives an empty rectangle at the top-left of the text area, without touching the
    // DC.
    if (m_sText.IsEmpty()) return RECT{rc.left, rc.top, rc.left, rc.top};
    // DT_CALCRECT asks for measurement instead of drawing; rc comes back as the bounds the text
    // needs, and the colour is not used.
    CRenderEngine::DrawTextInFont(hDC, hFont, rc, m_sText.GetData(), 0, m_uTextStyle | DT_CALCRECT);
    return rc;
}

void CLabelUI::PaintText(HDC hDC) {
    // Nothing is drawn without text, or without a manager to supply fonts and default colours.
    if (m_sText.IsEmpty() || !m_pManager) return;
    RECT rc = TextRect();
    if (m_bEnableEffect) {
        PaintEffectText(hDC, rc, PaintColor());
    } else {
        PaintPlainText(hDC, rc, PaintColor());
    }
}

void CLabelUI::PaintPlainText(HDC hDC, RECT rc, DWORD color) {
    // HTML mark-up is drawn with no link-rectangle output (nullptr).
    if (m_bShowHtml) {
        CRenderEngine::DrawHtmlText(hDC, m_pManager, rc, m_sText.GetData(), color, nullptr, m_iFont, m_uTextStyle);
    } else {
        CRenderEngine::DrawText(hDC, m_pManager, rc, m_sText.GetData(), color, m_iFont, m_uTextStyle);
    }
}

}  // namespace DuiLib
