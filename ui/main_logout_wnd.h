#pragma once
// MainLogoutWnd: asks whether to log out. "ok" ends the run with code 0 and
// then queues the logout; "cancel" and the close button end it with 1.

#include "ui/common_wnd.h"

class MainLogoutWnd : public CommonWnd {
  public:
    LPCWSTR GetWindowClassName() const override { return L"sunmere_main_logout_wnd"; }
    void Notify(DuiLib::TNotifyUI& msg) override;

  protected:
    LPCWSTR GetSkinFile() const override { return L"main/logout.xml"; }
};
