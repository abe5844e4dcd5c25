#pragma once
// MainLoginWnd: the hint asking the user to log in before translating. It
// only answers: code 0 for "log in now", 1 for "later" or the close button.

#include "ui/common_wnd.h"

class MainLoginWnd : public CommonWnd {
  public:
    LPCWSTR GetWindowClassName() const override { return L"sunmere_main_login_wnd"; }
    void Notify(DuiLib::TNotifyUI& msg) override;

  protected:
    LPCWSTR GetSkinFile() const override { return L"main/login.xml"; }
};
