#pragma once
// QQ sign-in in the browser.

#include "logic/qr_login.h"
#include "utils/sm_singleton.h"

struct UserQQNames {
    static constexpr const char* kClass = "UserQQ";
    static constexpr const char* kPagePath = "/login/qq/oauth-info";
    static constexpr const char* kPollPath = "/login//qq/ouath";  // the server's path, double slash included
};

class UserQQ : public QrLogin<UserQQNames>, public sm::Singleton<UserQQ> {
  private:
    friend class sm::Singleton<UserQQ>;
    UserQQ() = default;
};
