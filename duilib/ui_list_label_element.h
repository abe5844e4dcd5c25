#pragma once
// CListLabelElementUI: one item of a combo's drop-down list: a label (text,
// background image, user data) that shows whether it is hovered or chosen.

#include "duilib/ui_label.h"

namespace DuiLib {

class CComboUI;

class CListLabelElementUI : public CLabelUI {
  public:
    CListLabelElementUI();
    LPCWSTR GetClass() const override { return L"ListLabelElement"; }

    CComboUI* GetOwner() const { return m_pOwner; }
    void SetOwner(CComboUI* pOwner) { m_pOwner = pOwner; }
    bool IsSelected() const { return m_bSelected; }
    void SetSelectedState(bool bSelected);
    bool IsHot() const { return m_bHot; }

    SIZE EstimateSize(SIZE szAvailable) override;
    void DoEvent(TEventUI& event) override;
    void PaintBkColor(HDC hDC) override;
    void PaintBorder(HDC hDC) override;

  private:
    CComboUI* m_pOwner = nullptr;
    bool m_bSelected = false;
    bool m_bHot = false;
};

}  // namespace DuiLib
