#pragma once
// MainUserWnd: the signed-in user's nickname and id, as they were when the
// page opened, and the way to log out (confirmed on MainLogoutWnd).

#include "logic/user_info.h"
#include "ui/common_wnd.h"

class MainUserWnd : public CommonWnd {
  public:
    LPCWSTR GetWindowClassName() const override { return L"sunmere_main_user_wnd"; }
    void Notify(DuiLib::TNotifyUI& msg) override;

  protected:
    LPCWSTR GetSkinFile() const override { return L"main/user.xml"; }
    void InitWindow() override { Init(); }

  private:
    // Finds the controls and shows the current user; false (warned) when a
    // control is missing.
    bool Init();
    void ShowUserInfo(const UserInfo& user);
    // Hides this page while the logout page asks; closes it when the user
    // logged out, shows it again otherwise.
    void ConfirmLogout();

    DuiLib::CLabelUI* nick_ = nullptr;
    DuiLib::CLabelUI* id_ = nullptr;
    DuiLib::CButtonUI* logout_ = nullptr;
};
