// Handlers of the phone, QQ and WeChat sign-in commands.
#include "logic/user_manager.h"

#include "logic/user_phone.h"
#include "logic/user_qq.h"
#include "logic/user_wechat.h"
#include "utils/sm_log.h"
#include "utils/sm_string.h"

// Success carries no payload: wParam 1 and lParam 0.
void UserManager::ProcessCmdRequestPhoneCode(const UserManagerCommandRequestPhoneCode& cmd) {
    std::wstring error;
    if (phone_->RequestCode(cmd.phone, error)) {
        PostMessageToListeners(WM_USER_PHONE_CODE, 1, 0);
        return;
    }
    SM_LOG_WARN("request code for phone {} failed", cmd.phone);
    SendFailure(WM_USER_PHONE_CODE, error);
}

void UserManager::ProcessCmdLoginPhone(const UserManagerCommandLoginPhone& cmd) {
    std::wstring error;
    if (!phone_->Login(cmd.phone, cmd.code, error)) {
        SM_LOG_WARN("phone login failed, phone {}, code {}", cmd.phone, cmd.code);
        SendFailure(WM_USER_LOGIN, error);
        return;
    }
    // After a successful Login the phone object holds the token, which is read through the IUser
    // interface.
    const std::string token = static_cast<IUser*>(phone_)->GetToken();
    std::wstring infoError;
    if (GetUserInfo(token, LOGIN_TYPE_PHONE, infoError)) {
        SendUser(WM_USER_LOGIN);
        return;
    }
    SM_LOG_WARN("GetUserInfo failed");
    // The phone token is dropped, and the user gets a fixed text instead of the server's error.
    phone_->Reset();
    SendFailure(WM_USER_LOGIN, L"无法获取用户信息，请稍后再试");
}

void UserManager::ProcessCmdLoginWechat() {
    // On success the outcome comes later, from the idle step.
    if (wechat_->Login()) return;
    SM_LOG_WARN("wechat login failed");
    SendFailure(WM_USER_LOGIN, L"登录失败，请稍后再试");
}

void UserManager::ProcessCmdLoginQQ() {
    // Same pattern as WeChat: success only means the browser flow started, and the outcome arrives
    // later through ProcessIdle.
    if (qq_->Login()) return;
    SM_LOG_WARN("qq login failed");
    SendFailure(WM_USER_LOGIN, L"登录失败，请稍后再试");
}
