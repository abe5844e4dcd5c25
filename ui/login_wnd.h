#pragma once
// LoginWnd: the one window in which a user signs in, by phone number and SMS
// code, by QQ or by WeChat. It only checks the input and hands the request to
// the account manager; the outcome comes back as the manager's listener
// messages. Closing it by its button only hides it.
//
// The SMS countdown runs on timer 1 of this window; other timers are the
// paint manager's.

#include <string>

#include "ui/common_wnd.h"
#include "utils/sm_singleton.h"

class LoginWnd : public CommonWnd, public sm::Singleton<LoginWnd> {
  public:
    static constexpr UINT_PTR kCountdownTimer = 1;
    static constexpr int kCountdownSeconds = 60;

    LPCWSTR GetWindowClassName() const override { return L"sunmere_login_wnd"; }
    void Notify(DuiLib::TNotifyUI& msg) override;
    // Hides the window, then closes it with `code` (shut-down).
    void Close(UINT code);

  protected:
    LPCWSTR GetSkinFile() const override { return L"login/ui.xml"; }
    std::string GetSkinFailureText() const override { return "create login window failed"; }
    void InitWindow() override;
    bool HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) override;

  private:
    bool Init();
    void OnGenCode();
    void OnLoginPhone();
    void OnLoginQQ();
    void OnLoginWechat();
    void OnAgree(int linkIndex);
    void OnTimer();
    void OnRequestCode(WPARAM wParam, LPARAM lParam);
    void OnLogin(WPARAM wParam);
    void OnLogout();
    void ResetControls();

    // Stops timer 1; false (logged) when it was not running.
    bool StopCountdown();
    // Enables "phone" and "gencode" and restores the button's caption.
    void EndCountdownControls();
    void SetAllEnabled(bool enabled);
    std::string PhoneText() const;
    void ShowBox(const std::wstring& message);

    DuiLib::CEditUI* phone_ = nullptr;
    DuiLib::CEditUI* code_ = nullptr;
    DuiLib::CButtonUI* gencode_ = nullptr;
    DuiLib::CButtonUI* login_ = nullptr;
    DuiLib::COptionUI* agree_ = nullptr;
    DuiLib::CButtonUI* wechat_ = nullptr;
    DuiLib::CButtonUI* qq_ = nullptr;
    int countdown_ = 0;
};
