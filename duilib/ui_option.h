#pragma once
// COptionUI: a button that stays selected. Options that share a "group" form a
// choice of one: selecting one unselects the others. Each change of state sends
// "selectchanged" (unless made with bTriggerEvent false); a click on a grouped
// option selects it, on a lone option toggles it.

#include "duilib/ui_button.h"

namespace DuiLib {

class COptionUI : public CButtonUI {
  public:
    ~COptionUI() override;
    LPCWSTR GetClass() const override { return L"Option"; }

    bool IsSelected() const { return m_bSelected; }
    virtual void Selected(bool bSelected, bool bTriggerEvent = true);
    LPCWSTR GetGroup() const { return m_sGroupName.GetData(); }
    void SetGroup(LPCWSTR pStrGroupName);

    void SetSelectedImage(LPCWSTR image);
    void SetSelectedBkColor(DWORD color);
    void SetSelectedTextColor(DWORD color);
    // A drawn mark before the text: "round" (a choice of one), "square" (a
    // check) or "" (none); the text then starts after the mark, left-aligned.
    void SetMark(LPCWSTR mark);

    bool Activate() override;
    void SetManager(CPaintManagerUI* pManager, CControlUI* pParent) override;
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    void PaintBkColor(HDC hDC) override;
    void PaintStatusImage(HDC hDC) override;
    void PaintText(HDC hDC) override;
    RECT TextRectOf(const RECT& rcItem) const override;

  protected:
    bool m_bSelected = false;
    CDuiString m_sGroupName;
    CDuiString m_sSelectedImage;
    DWORD m_dwSelectedBkColor = 0;
    DWORD m_dwSelectedTextColor = 0;
    enum class Mark { kNone, kRound, kSquare };
    Mark m_mark = Mark::kNone;
    DWORD m_dwMarkColor = 0;  // 0: the manager's link (accent) colour
    DWORD m_dwMarkFrameColor = 0xFFC9CDD4;
};

}  // namespace DuiLib
