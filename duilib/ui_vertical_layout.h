#pragma once
// CVerticalLayoutUI: a container that stacks its children top to bottom,
// "childpadding" pixels apart; children without a fixed height share the rest.

#include "duilib/ui_container.h"

namespace DuiLib {

class CVerticalLayoutUI : public CContainerUI {
  public:
    LPCWSTR GetClass() const override { return L"VerticalLayout"; }

  protected:
    void ArrangeChildren(const RECT& inner, bool bNeedInvalidate) override;
};

}  // namespace DuiLib
