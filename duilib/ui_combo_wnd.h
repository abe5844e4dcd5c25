#pragma once
// CComboWnd: the drop-down list of a CComboUI, a popup window below the combo
// that shows the combo's items. It holds the mouse capture while open: a press
// outside it closes it, a click on an item chooses that item and closes it.
// It frees itself when its window is gone and gives the items back.

#include "duilib/ui_manager.h"
#include "duilib/ui_window.h"

namespace DuiLib {

class CComboUI;
class CVerticalLayoutUI;

class CComboWnd : public CWindowWnd {
  public:
    // Creates and shows the list for `owner`; null (logged) on failure.
    static CComboWnd* Open(CComboUI* owner);

    LPCWSTR GetWindowClassName() const override { return L"DuiLib.ComboDropDown"; }
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND hWnd) override;
    // Closes the list (the owner's item is kept).
    void Close() { CWindowWnd::Close(IDCANCEL); }

  private:
    explicit CComboWnd(CComboUI* owner) : m_pOwner(owner) {}
    RECT PlaceBelowOwner() const;
    void OnCreate();
    int ItemAt(POINT pt) const;

    CComboUI* m_pOwner;
    CPaintManagerUI m_pm;
    CVerticalLayoutUI* m_pLayout = nullptr;
    int m_iPressedItem = -1;
    bool m_bClosing = false;
};

}  // namespace DuiLib
