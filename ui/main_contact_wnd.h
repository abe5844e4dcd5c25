#pragma once
// MainContactWnd: the contact information its skin holds; "qq" and the close
// button end the run with code 1.

#include "ui/common_wnd.h"

class MainContactWnd : public CommonWnd {
  public:
    LPCWSTR GetWindowClassName() const override { return L"sunmere_main_contact_wnd"; }
    void Notify(DuiLib::TNotifyUI& msg) override;

  protected:
    LPCWSTR GetSkinFile() const override { return L"main/contact.xml"; }
};
