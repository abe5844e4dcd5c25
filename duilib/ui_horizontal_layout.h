#pragma once
// CHorizontalLayoutUI: a container that stacks its children left to right,
// "childpadding" pixels apart; children without a fixed width share the rest.

#include "duilib/ui_container.h"

namespace DuiLib {

class CHorizontalLayoutUI : public CContainerUI {
  public:
    LPCWSTR GetClass() const override { return L"HorizontalLayout"; }

  protected:
    void ArrangeChildren(const RECT& inner, bool bNeedInvalidate) override;
};

}  // namespace DuiLib
