#pragma once
// The record of the signed-in user, handed out by value.

#include <string>

// How the user signed in (UserInfo::loginType); 0 when nobody is signed in.
constexpr int LOGIN_TYPE_PHONE = 1;
constexpr int LOGIN_TYPE_WECHAT = 2;
constexpr int LOGIN_TYPE_QQ = 3;
constexpr int LOGIN_TYPE_TOKEN = 4;

struct UserInfo {
    std::string token;  // sent as "Access-Token"
    int loginType = 0;
    std::string userId;    // empty: nobody is signed in
    std::string nickname;  // ANSI code page
    std::string avatar;    // picture address as the server sent it
};
