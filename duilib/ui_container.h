#pragma once
// CContainerUI: a control that owns child controls. Children fill the inner
// rectangle (the control less its "inset") unless they have a fixed size, and
// floating children sit at their fixed offset. Derived layouts stack them.

#include <vector>

#include "duilib/ui_control.h"
#include "duilib/ui_layout.h"

namespace DuiLib {

class CContainerUI : public CControlUI {
  public:
    CContainerUI() = default;
    ~CContainerUI() override;

    LPCWSTR GetClass() const override { return L"Container"; }

    int GetCount() const { return static_cast<int>(m_items.size()); }
    // Null beyond the end.
    CControlUI* GetItemAt(int iIndex) const;
    int GetItemIndex(CControlUI* pControl) const;
    // The container owns what it holds (unless SetAutoDestroy(false)).
    virtual bool Add(CControlUI* pControl);
    virtual bool AddAt(CControlUI* pControl, int iIndex);
    virtual bool Remove(CControlUI* pControl, bool bDoNotDestroy = false);
    virtual bool RemoveAt(int iIndex, bool bDoNotDestroy = false);
    virtual void RemoveAll();
    void SetAutoDestroy(bool bAuto) { m_bAutoDestroy = bAuto; }

    RECT GetInset() const { return m_rcInset; }
    void SetInset(RECT rcInset);
    int GetChildPadding() const { return m_iChildPadding; }
    void SetChildPadding(int iPadding);
    bool IsMouseChildEnabled() const { return m_bMouseChildEnabled; }
    void SetMouseChildEnabled(bool bEnable = true) { m_bMouseChildEnabled = bEnable; }

    void SetManager(CPaintManagerUI* pManager, CControlUI* pParent) override;
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    CControlUI* FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags) override;
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;

  protected:
    // Places the visible children that do not float inside `inner`.
    virtual void ArrangeChildren(const RECT& inner, bool bNeedInvalidate);
    // Stacks the children that take part in layout along one axis.
    void ArrangeStacked(const RECT& inner, bool bNeedInvalidate, bool bVertical);
    void SetFloatPos(CControlUI* pControl, bool bNeedInvalidate);
    RECT InnerRect() const;
    StackItem ItemOf(CControlUI* pControl, SIZE available);
    // The visible children that take part in layout.
    std::vector<CControlUI*> FlowChildren() const;

    std::vector<CControlUI*> m_items;
    RECT m_rcInset = {0, 0, 0, 0};
    int m_iChildPadding = 0;
    bool m_bAutoDestroy = true;
    bool m_bMouseChildEnabled = true;
};

}  // namespace DuiLib
