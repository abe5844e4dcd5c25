#pragma once
// MainUpdateWnd: a newer version, its name and description, and the button
// that opens its download address in the browser (the page stays open).

#include <string>

#include "ui/common_wnd.h"

class MainUpdateWnd : public CommonWnd {
  public:
    // The three texts are ANSI; they are shown when the window is created.
    MainUpdateWnd(std::string versionName, std::string desc, std::string downloadUrl);

    LPCWSTR GetWindowClassName() const override { return L"sunmere_main_update_wnd"; }
    void Notify(DuiLib::TNotifyUI& msg) override;

  protected:
    LPCWSTR GetSkinFile() const override { return L"main/update.xml"; }
    void InitWindow() override;

  private:
    std::string versionName_;
    std::string desc_;
    std::string downloadUrl_;
};
