#pragma once
// CLabelUI: a control that shows one text in a font and colour, aligned inside
// its rectangle less the text padding, as plain text or inline mark-up
// ("showhtml"). With effects on it draws through GDI+ (anti-aliased, with a
// gradient brush and optional glow, stroke and shadow).

#include "duilib/ui_control.h"

namespace DuiLib {

class CLabelUI : public CControlUI {
  public:
    LPCWSTR GetClass() const override { return L"Label"; }

    void SetText(LPCWSTR pstrText) override;
    int GetFont() const { return m_iFont; }
    void SetFont(int index);
    DWORD GetTextColor() const { return m_dwTextColor; }
    void SetTextColor(DWORD dwTextColor);
    DWORD GetDisabledTextColor() const { return m_dwDisabledTextColor; }
    void SetDisabledTextColor(DWORD dwTextColor);
    UINT GetTextStyle() const { return m_uTextStyle; }
    void SetTextStyle(UINT uStyle);
    RECT GetTextPadding() const { return m_rcTextPadding; }
    void SetTextPadding(RECT rc);
    bool IsMultiLine() const { return (m_uTextStyle & DT_SINGLELINE) == 0; }
    void SetMultiLine(bool bMultiLine = true);
    bool IsShowHtml() const { return m_bShowHtml; }
    void SetShowHtml(bool bShowHtml = true);
    bool IsAutoCalcWidth() const { return m_bAutoCalcWidth; }
    void SetAutoCalcWidth(bool bAuto);

    // Effects.
    bool IsEnabledEffect() const { return m_bEnableEffect; }
    void SetEnabledEffect(bool bEnable);
    // Second colour of the gradient text brush; (DWORD)-1 (the default) means
    // the text colour itself.
    DWORD GetTextColor1() const { return m_dwTextColor1; }
    void SetTextColor1(DWORD dwColor);
    // Length of the gradient, 0 = the text rectangle's height; angle in degrees.
    int GetGradientLength() const { return m_iGradientLength; }
    void SetGradientLength(int length);
    int GetGradientAngle() const { return m_iGradientAngle; }
    void SetGradientAngle(int angle);
    bool IsEnabledLuminous() const { return m_bEnableLuminous; }
    void SetEnabledLuminous(bool bEnable);
    float GetLuminousFuzzy() const { return m_fLuminousFuzzy; }
    void SetLuminousFuzzy(float fFuzzy);
    bool IsEnabledStroke() const { return m_bEnableStroke; }
    void SetEnabledStroke(bool bEnable);
    DWORD GetStrokeColor() const { return m_dwStrokeColor; }
    void SetStrokeColor(DWORD dwColor);
    bool IsEnabledShadow() const { return m_bEnableShadow; }
    void SetEnabledShadow(bool bEnable);
    POINT GetShadowOffset() const { return m_ptShadowOffset; }
    void SetShadowOffset(int x, int y);
    DWORD GetShadowColor() const { return m_dwShadowColor; }
    void SetShadowColor(DWORD dwColor);
    // Second shadow colour; (DWORD)-1 (the default) means the first.
    DWORD GetShadowColor1() const { return m_dwShadowColor1; }
    void SetShadowColor1(DWORD dwColor);

    SIZE EstimateSize(SIZE szAvailable) override;
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    void PaintText(HDC hDC) override;

    // Where the text goes when the label is placed at rcItem: rcItem less the
    // text padding.
    virtual RECT TextRectOf(const RECT& rcItem) const;
    // The rectangle the plain text (no mark-up, effects off) takes when the
    // label is placed at rcItem and drawn in hFont: the DT_CALCRECT of the very
    // call PaintText makes, its top-left at the text rectangle's; empty for no
    // text. For choosing a font before the label is laid out.
    RECT CalcTextRect(HDC hDC, HFONT hFont, const RECT& rcItem) const;

  protected:
    // The text colour to paint with: enabled or disabled, 0 replaced by the
    // paint manager's default.
    DWORD PaintColor() const;
    // Where the text goes now.
    RECT TextRect() const { return TextRectOf(m_rcItem); }
    // Plain or mark-up drawing (effects off).
    virtual void PaintPlainText(HDC hDC, RECT rc, DWORD color);
    // GDI+ drawing (effects on).
    void PaintEffectText(HDC hDC, const RECT& rc, DWORD color);

    int m_iFont = -1;
    DWORD m_dwTextColor = 0;
    DWORD m_dwDisabledTextColor = 0;
    UINT m_uTextStyle = DT_VCENTER | DT_SINGLELINE;
    RECT m_rcTextPadding = {0, 0, 0, 0};
    bool m_bShowHtml = false;
    bool m_bAutoCalcWidth = false;

    bool m_bEnableEffect = false;
    DWORD m_dwTextColor1 = static_cast<DWORD>(-1);
    int m_iGradientLength = 0;
    int m_iGradientAngle = 0;
    bool m_bEnableLuminous = false;
    float m_fLuminousFuzzy = 3.0f;
    bool m_bEnableStroke = false;
    DWORD m_dwStrokeColor = 0;
    bool m_bEnableShadow = false;
    POINT m_ptShadowOffset = {1, 1};
    DWORD m_dwShadowColor = 0;
    DWORD m_dwShadowColor1 = static_cast<DWORD>(-1);
};

}  // namespace DuiLib
