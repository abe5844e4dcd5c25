#pragma once
// MainNoUpdateWnd: tells that the running version is the newest and shows it.

#include "ui/common_wnd.h"

class MainNoUpdateWnd : public CommonWnd {
  public:
    LPCWSTR GetWindowClassName() const override { return L"sunmere_main_noupdate_wnd"; }
    void Notify(DuiLib::TNotifyUI& msg) override;

  protected:
    LPCWSTR GetSkinFile() const override { return L"main/noupdate.xml"; }
    void InitWindow() override;
};
