#pragma once
// CButtonUI: a label that can be pressed. "click" is sent when the left button
// is pressed and released on the same enabled button, or when Space or Enter is
// pressed while it has the focus. Each state (normal, hot, pushed, focused,
// disabled) can have its own image, background and text colour.

#include "duilib/ui_label.h"

namespace DuiLib {

class CButtonUI : public CLabelUI {
  public:
    CButtonUI();
    LPCWSTR GetClass() const override { return L"Button"; }

    bool Activate() override;
    void SetEnabled(bool bEnable = true) override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    void PaintBkColor(HDC hDC) override;
    void PaintStatusImage(HDC hDC) override;
    void PaintText(HDC hDC) override;

    void SetNormalImage(LPCWSTR image);
    void SetHotImage(LPCWSTR image);
    void SetPushedImage(LPCWSTR image);
    void SetFocusedImage(LPCWSTR image);
    void SetDisabledImage(LPCWSTR image);
    void SetHotBkColor(DWORD color);
    void SetPushedBkColor(DWORD color);
    void SetDisabledBkColor(DWORD color);
    void SetHotTextColor(DWORD color);
    void SetPushedTextColor(DWORD color);
    void SetFocusedTextColor(DWORD color);

    bool IsHot() const { return (m_uButtonState & kHot) != 0; }
    bool IsPushed() const { return (m_uButtonState & kPushed) != 0; }

  protected:
    enum : UINT { kHot = 1, kPushed = 2, kCaptured = 4 };
    void SetState(UINT state);

    UINT m_uButtonState = 0;
    CDuiString m_sNormalImage;
    CDuiString m_sHotImage;
    CDuiString m_sPushedImage;
    CDuiString m_sFocusedImage;
    CDuiString m_sDisabledImage;
    DWORD m_dwHotBkColor = 0;
    DWORD m_dwPushedBkColor = 0;
    DWORD m_dwDisabledBkColor = 0;
    DWORD m_dwHotTextColor = 0;
    DWORD m_dwPushedTextColor = 0;
    DWORD m_dwFocusedTextColor = 0;
};

}  // namespace DuiLib
