/*
 * Binds the shared QR sign-in template to WeChat's page and poll paths and a class name, as a
 * singleton with a private constructor.
 */
#pragma once
// WeChat sign-in with the QR page in the browser.

#include "logic/qr_login.h"
#include "utils/sm_singleton.h"

struct UserWechatNames {
    static constexpr const char* kClass = "UserWechat";
    static constexpr const char* kPagePath = "/login/wechat/qr-info";
    static constexpr const char* kPollPath = "/login/wechat/qr";
};

class UserWechat : public QrLogin<UserWechatNames>, public sm::Singleton<UserWechat> {
  private:
    friend class sm::Singleton<UserWechat>;
    UserWechat() = default;
};
