/*
 * Carries out phone sign-in against the API server. RequestCode and Login each POST a small JSON
 * body through PostJson and pass the reply to a static parser. The parser reads the shared reply
 * envelope and treats only code 0 as success. Login keeps the received access token in token_,
 * which IsLoggedIn and GetToken read and Reset clears. Failures log the raw reply. Network errors,
 * refusals and unreadable replies also set a wide error text meant for the user.
 */
#include "logic/user_phone.h"

#include <map>

#include <nlohmann/json.hpp>

#include "utils/sm_api_reply.h"
#include "utils/sm_env.h"
#include "utils/sm_http.h"
#include "utils/sm_log.h"
#include "utils/sm_log_text.h"
#include "utils/sm_string.h"

namespace {

// POSTs a JSON body to an API-server path with the client's default time-out.
bool PostJson(const std::string& path, const nlohmann::json& body, std::string& reply) {
    std::string text;
    try {
        // dump() throws on a string that is not valid UTF-8. A phone number passed in another
        // encoding therefore ends here as a logged failure, and no exception reaches the caller.
        text = body.dump();
    } catch (const nlohmann::json::exception& e) {
        SM_LOG_ERROR("serialize request body failed, {}", sm::LogText(e.what()));
        return false;
    }
    const std::map<std::string, std::string> headers = {{"Content-Type", "application/json"}, {"Access-Token", ""}};
    std::string error;
    int status = 0;
    // PostSync's own error text and status are dropped. The caller sees only the result and turns
    // false into its network message.
    return sm::Singleton<sm::Http>::Instance()->PostSync(error, status, reply, sm::ServerUrl(path), headers, text, -1,
                                                         true);
}

}  // namespace

bool UserPhone::RequestCode(const std::string& phone, std::wstring& error) {
    // An empty number fails before any request is made, and `error` is left as the caller passed
    // it.
    if (phone.empty()) {
        SM_LOG_WARN("phone is invalid");
        return false;
    }
    std::string reply;
    if (!PostJson("/sms/send/code", {{"phone", phone}}, reply)) {
        SM_LOG_WARN("request code failed");
        error = L"获取验证码失败，请检查网络";
        return false;
    }
    if (ParseRequestCode(reply, error)) return true;
    SM_LOG_INFO("request code failed, resp \r\n{}", sm::LogText(reply));
    return false;
}

bool UserPhone::ParseRequestCode(const std::string& reply, std::wstring& error) {
    if (reply.empty()) {
        SM_LOG_WARN("json is empty");
        return false;
    }
    try {
        const sm::ApiReply envelope = sm::ReadApiReply(reply);
        if (!envelope.code.Is(0)) {
            // The log takes the server's own text, the box the ANSI one.
            SM_LOG_WARN("request code refused, code {}, msg {}", envelope.code.Text(), sm::LogText(envelope.msg));
            error = sm::ToWString(sm::ToUnicode(envelope.msg));
            return false;
        }
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        SM_LOG_ERROR("parse json failed with exception, byte {}, id {}, {}, json is \r\n{}", e.byte, e.id,
                     sm::LogText(e.what()), sm::LogText(reply));
        // A syntax error appends the library's error id, for example 101 for a syntax error in the
        // reply, so that a parse failure can be told apart from other service errors.
        error = L"获取验证码失败，服务错误，" + std::to_wstring(e.id);
    } catch (const std::exception&) {
        // Every other failure gets the same text without an id, such as a non-numeric code
        // rejected by ReadApiReply.
        SM_LOG_ERROR("parse json failed with exception, json is \r\n{}", sm::LogText(reply));
        error = L"获取验证码失败，服务错误";
    }
    return false;
}

bool UserPhone::Login(const std::string& phone, const std::string& code, std::wstring& error) {
    if (phone.empty() || code.empty()) {
        SM_LOG_WARN("phone or code is invalid");
        error = L"手机号无效";
        return false;
    }
    std::string reply;
    if (!PostJson("/login/sms", {{"phone", phone}, {"code", code}}, reply)) {
        SM_LOG_WARN("request login failed");
        error = L"登录失败，请检查网络";
        return false;
    }
    // The parser writes straight into token_. A refusal or a throw leaves any earlier token in
    // place, while an empty accessToken clears it and still reports failure.
    if (ParseAccessToken(reply, token_, error)) return true;
    SM_LOG_INFO("get token failed, resp \r\n{}", sm::LogText(reply));
    return false;
}

bool UserPhone::ParseAccessToken(const std::string& reply, std::string& token, std::wstring& error) {
    if (reply.empty()) {
        SM_LOG_WARN("json is empty");
        return false;
    }
    try {
        const sm::ApiReply envelope = sm::ReadApiReply(reply);
        if (!envelope.code.Is(0)) {
            SM_LOG_WARN("parse access token failed, code {}, msg {}", envelope.code.Text(), sm::LogText(envelope.msg));
            error = sm::ToWString(sm::ToUnicode(envelope.msg));
            return false;
        }
        // A missing data or accessToken member throws out_of_range, and a non-string value throws
        // type_error. Both reach the generic handler below.
        token = envelope.json.at("data").at("accessToken").get<std::string>();
        return !token.empty();
    } catch (const nlohmann::json::parse_error& e) {
        SM_LOG_ERROR("parse json failed with exception, byte {}, id {}, {}, json is \r\n{}", e.byte, e.id,
                     sm::LogText(e.what()), sm::LogText(reply));
        error = L"登录失败，服务错误，" + std::to_wstring(e.id);
    } catch (const std::exception&) {
        SM_LOG_ERROR("parse json failed with exception, json is \r\n{}", sm::LogText(reply));
        error = L"登录失败，服务错误";
    }
    return false;
}

void UserPhone::Reset() { token_.clear(); }

// Signed in means only that a non-empty token is held. Nothing here asks the server whether that
// token is still valid.
bool UserPhone::IsLoggedIn() { return !token_.empty(); }

std::string UserPhone::GetToken() { return token_; }
