// The signed-in user's record: fetching it for a token, refreshing it, and
// finishing the browser logins from the idle step.
#include "logic/user_manager.h"

#include <nlohmann/json.hpp>

#include "logic/user_phone.h"
#include "logic/user_qq.h"
#include "logic/user_wechat.h"
#include "utils/sm_api_reply.h"
#include "utils/sm_env.h"
#include "utils/sm_http.h"
#include "utils/sm_log.h"
#include "utils/sm_log_text.h"
#include "utils/sm_singleton.h"
#include "utils/sm_string.h"

namespace {

// Timeout of the blocking user-info request (20 s). While it runs, the worker handles no other
// command.
constexpr int kUserInfoTimeoutMs = 20000;

}  // namespace

UserInfo UserManager::GetUser() {
    std::lock_guard<std::mutex> lock(userLock_);
    return user_;
}

// The record is read under the lock and the lock is released for the request, so another thread
// may change the record in between. On success the refreshed record is read again.
UserInfo UserManager::UpdateSync() {
    UserInfo user = GetUser();
    std::wstring error;
    if (GetUserInfo(user.token, user.loginType, error)) {
        user = GetUser();
    } else {
        SM_LOG_WARN("GetUserInfo failed");
    }
    return user;
}

bool UserManager::GetUserInfo(const std::string& token, int loginType, std::wstring& error) {
    // An empty token signs nobody in: with nobody signed in, UpdateSync resets the record and
    // reports success.
    if (token.empty()) {
        SM_LOG_INFO("token is empty");
        std::lock_guard<std::mutex> lock(userLock_);
        user_ = UserInfo();
        return true;
    }
    std::string httpError;
    int status = 0;
    std::string reply;
    if (!sm::Singleton<sm::Http>::Instance()->GetSync(httpError, status, reply, sm::ServerUrl("/user/info"),
                                                      {{"Access-Token", token}}, kUserInfoTimeoutMs, true)) {
        SM_LOG_WARN("request user info failed");
        return false;
    }

    // The lock is held only for parsing and assignment, never during the network request.
    std::lock_guard<std::mutex> lock(userLock_);
    try {
        const sm::ApiReply envelope = sm::ReadApiReply(reply);
        if (!envelope.code.Is(0)) {
            SM_LOG_WARN("request user info failed, code {}, msg {}", envelope.code.Text(), sm::LogText(envelope.msg));
            // For 10505 the HTTP client has already told the windows.
            if (!envelope.code.Is(sm::kApiCodeSignedInElsewhere)) error = sm::ToWString(sm::ToUnicode(envelope.msg));
            return false;
        }
        const auto& json = envelope.json;
        // Every field is read before the record changes, so that a reply
        // missing one never leaves a record mixed from two accounts.
        const auto& data = json.at("data");
        const auto& id = data.at("userId");
        UserInfo fresh;
        // userId may arrive as a string or an integer; 12345 becomes "12345". Any other type fails
        // and leaves the record unchanged.
        if (id.is_string()) {
            fresh.userId = id.get<std::string>();
        } else if (id.is_number_integer()) {
            fresh.userId = std::to_string(id.get<int>());
        } else {
            SM_LOG_ERROR("parse json failed with exception, json is \r\n{}", sm::LogText(reply));
            return false;
        }
        fresh.nickname = sm::ToUnicode(data.at("nickname").get<std::string>());
        fresh.avatar = data.at("avatar").get<std::string>();
        fresh.token = token;
        fresh.loginType = loginType;
        user_ = fresh;
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        SM_LOG_ERROR("parse json failed with exception, byte {}, id {}, {}, json is \r\n {}", e.byte, e.id,
                     sm::LogText(e.what()), sm::LogText(reply));
    } catch (const std::exception&) {
        SM_LOG_ERROR("parse json failed with exception, json is \r\n{}", sm::LogText(reply));
    }
    return false;
}

void UserManager::ProcessCmdLoginToken(const UserManagerCommandLoginToken& cmd) {
    std::wstring error;
    if (GetUserInfo(cmd.token, LOGIN_TYPE_TOKEN, error)) {
        SendUser(WM_USER_LOGIN);
        return;
    }
    SM_LOG_WARN("GetUserInfo failed");
    qq_->Reset();
    SendFailure(WM_USER_LOGIN, error);
}

// Token and type are copied and the lock is released before GetUserInfo, which locks userLock_
// itself; std::mutex is not recursive, so holding it here would deadlock.
void UserManager::ProcessCmdUpdate() {
    std::string token;
    int loginType = 0;
    {
        std::lock_guard<std::mutex> lock(userLock_);
        token = user_.token;
        loginType = user_.loginType;
    }
    std::wstring error;
    if (GetUserInfo(token, loginType, error)) {
        SendUser(WM_USER_INFO);
        return;
    }
    SM_LOG_WARN("GetUserInfo failed");
    SendFailure(WM_USER_INFO, error);
}

// Runs only while nobody is signed in. WeChat is checked first, so when both browser logins hold a
// token, WeChat wins and the QQ login is reset.
void UserManager::ProcessIdle() {
    {
        std::lock_guard<std::mutex> lock(userLock_);
        if (!user_.userId.empty()) return;
    }
    // No user-info lock from here on: the login objects may join their workers.
    IUser* wechat = wechat_;
    IUser* qq = qq_;
    std::string token;
    int loginType = 0;
    if (wechat->IsLoggedIn()) {
        SM_LOG_INFO("wechat login ok");
        token = wechat->GetToken();
        loginType = LOGIN_TYPE_WECHAT;
        phone_->Reset();
        qq_->Reset();
    } else if (qq->IsLoggedIn()) {
        SM_LOG_INFO("qq login ok");
        token = qq->GetToken();
        loginType = LOGIN_TYPE_QQ;
        phone_->Reset();
        wechat_->Reset();
    } else {
        return;
    }
    std::wstring error;
    if (GetUserInfo(token, loginType, error)) {
        SendUser(WM_USER_LOGIN);
        return;
    }
    SM_LOG_WARN("GetUserInfo failed");
    SendFailure(WM_USER_LOGIN, error);
}
