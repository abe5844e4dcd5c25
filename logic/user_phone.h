#pragma once
// Sign-in with a phone number and an SMS code: one request asks the server to
// send the code, a second one trades number and code for an access token.
// Only the account thread uses this object, so it keeps no lock. The error
// texts are meant for the user.

#include <string>

#include "logic/iuser.h"
#include "utils/sm_singleton.h"

class UserPhone : public IUser, public sm::Singleton<UserPhone> {
  public:
    bool RequestCode(const std::string& phone, std::wstring& error);
    // True when a token was received and is now held.
    bool Login(const std::string& phone, const std::string& code, std::wstring& error);
    void Reset();

    bool IsLoggedIn() override;
    std::string GetToken() override;

    static bool ParseRequestCode(const std::string& reply, std::wstring& error);
    static bool ParseAccessToken(const std::string& reply, std::string& token, std::wstring& error);

  private:
    friend class sm::Singleton<UserPhone>;
    UserPhone() = default;

    std::string token_;
};
