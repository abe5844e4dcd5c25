#pragma once
// CEditUI: a one-line text box. While it has the focus a native EDIT child
// window sits over its text area, so caret, selection, clipboard and IME are
// the system's own; otherwise the control paints its text (or, when empty, its
// "prompt" hint) itself. Changes send "textchanged"; Enter sends "return".

#include "duilib/ui_label.h"

namespace DuiLib {

class CEditUI : public CLabelUI {
  public:
    CEditUI();
    ~CEditUI() override;
    LPCWSTR GetClass() const override { return L"Edit"; }

    CDuiString GetText() const override;
    void SetText(LPCWSTR pstrText) override;
    void SetMaxChar(UINT uMax);
    UINT GetMaxChar() const { return m_uMaxChar; }
    void SetPasswordMode(bool bPassword);
    bool IsPasswordMode() const { return m_bPassword; }
    void SetReadOnly(bool bReadOnly);
    bool IsReadOnly() const { return m_bReadOnly; }
    void SetNumberOnly(bool bNumberOnly);
    bool IsNumberOnly() const { return m_bNumberOnly; }
    void SetPromptText(LPCWSTR pstrText);
    LPCWSTR GetPromptText() const { return m_sPrompt.GetData(); }
    // The native box while it exists (the control has had the focus), else null.
    HWND GetNativeWindow() const override { return m_hNative; }

    void SetEnabled(bool bEnable = true) override;
    void SetVisible(bool bVisible = true) override;
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    void PaintText(HDC hDC) override;

  private:
    static LRESULT CALLBACK NativeProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    bool EnsureNative();
    void PlaceNative();
    void BeginEdit();
    void EndEdit();
    DWORD NativeStyle() const;

    HWND m_hNative = nullptr;
    WNDPROC m_oldProc = nullptr;
    bool m_bEditing = false;
    UINT m_uMaxChar = 255;
    bool m_bPassword = false;
    bool m_bReadOnly = false;
    bool m_bNumberOnly = false;
    CDuiString m_sPrompt;
    DWORD m_dwPromptColor = 0xFF646A73;
};

}  // namespace DuiLib
