#pragma once
// CComboUI: a choice from a list. It holds its items (CListLabelElementUI) as
// a container, shows the chosen one's text, and on a click opens the items in
// a drop-down window below itself. Choosing an item there (or with the arrow
// keys) sends "itemselect" with the new index in wParam and the old one in
// lParam; SelectItem from code can choose without a notification.

#include "duilib/ui_container.h"

namespace DuiLib {

class CComboWnd;

class CComboUI : public CContainerUI {
  public:
    CComboUI();
    ~CComboUI() override;
    LPCWSTR GetClass() const override { return L"Combo"; }

    int GetCurSel() const { return m_iCurSel; }
    // -1 chooses nothing. False for an index beyond the items.
    bool SelectItem(int iIndex, bool bTakeFocus = false, bool bTriggerEvent = true);
    bool IsDropped() const { return m_pWindow != nullptr; }
    // Opens the drop-down list (sends "dropdown").
    bool Activate() override;
    // Closes the drop-down list when it is open.
    void CloseDropDown();

    CDuiString GetText() const override;
    bool AddAt(CControlUI* pControl, int iIndex) override;
    bool RemoveAt(int iIndex, bool bDoNotDestroy = false) override;
    void RemoveAll() override;

    SIZE GetDropBoxSize() const { return m_szDropBox; }
    DWORD GetItemHotBkColor() const { return m_dwItemHotBkColor; }
    DWORD GetItemSelectedBkColor() const { return m_dwItemSelectedBkColor; }
    RECT GetTextPadding() const { return m_rcTextPadding; }

    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    CControlUI* FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags) override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;
    void PaintText(HDC hDC) override;
    void PaintStatusImage(HDC hDC) override;

  private:
    friend class CComboWnd;
    void OnDropDownGone() { m_pWindow = nullptr; }
    void SyncItemStates();

    int m_iCurSel = -1;
    int m_iInitialSel = -1;  // "selectedid" of the skin, chosen when that item arrives
    CComboWnd* m_pWindow = nullptr;
    bool m_bPushed = false;
    bool m_bHot = false;
    SIZE m_szDropBox = {0, 0};  // 0 = the combo's width / the items' height
    RECT m_rcTextPadding = {12, 0, 28, 0};
    DWORD m_dwTextColor = 0;
    int m_iFont = -1;
    DWORD m_dwItemHotBkColor = 0xFFF5F7FA;
    DWORD m_dwItemSelectedBkColor = 0;
    DWORD m_dwArrowColor = 0xFF646A73;
    CDuiString m_sNormalImage;
    CDuiString m_sHotImage;
    CDuiString m_sPushedImage;
    CDuiString m_sDisabledImage;
};

}  // namespace DuiLib
