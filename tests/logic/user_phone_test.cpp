// Phone sign-in: the reply parsers, and the whole flow through the account
// manager with the user-facing texts the listeners receive.
#include "logic/user_phone.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/account_test.h"
#include "tests/support/standin.h"
#include "tests/support/standin_accounts.h"
#include "utils/sm_singleton.h"
#include "utils/sm_string.h"

namespace {

using nlohmann::json;
using sm_test::AccountLog;
using sm_test::AccountMessage;

// The same number appears in the request bodies and in the token the test server issues.
const char kPhone[] = "13800000000";

// A text as a box shows it: unchanged where the ANSI code page has Chinese
// (936, 65001), else with the code page's stand-ins for what it lacks.
std::wstring Shown(const std::wstring& text) {
    // Other code pages go through a narrow round trip, where characters the page lacks become its
    // replacement characters.
    return GetACP() == 936 || GetACP() == CP_UTF8 ? text : sm::ToWString(sm::ToString(text));
}

TEST(UserPhoneParse, RequestCodeReplies) {
    AccountLog();
    struct Case {
        std::string reply;
        bool ok;
        std::wstring error;
    };
    // An empty reply fails with no text. Unparsable JSON gets the text ending in 101. A parsed
    // reply missing msg, or with code as the string "0", gets the shorter service-error text, so
    // the field types are checked exactly.
    const std::vector<Case> cases = {
        {R"({"code":0,"msg":""})", true, L""},
        {"", false, L""},
        {R"({"code":10003,"msg":"发送太频繁"})", false, Shown(L"发送太频繁")},
        {"not json", false, L"获取验证码失败，服务错误，101"},
        {R"({"code":0})", false, L"获取验证码失败，服务错误"},
        {R"({"code":"0","msg":""})", false, L"获取验证码失败，服务错误"},
    };
    for (const Case& c : cases) {
        std::wstring error;
        EXPECT_EQ(UserPhone::ParseRequestCode(c.reply, error), c.ok) << c.reply;
        EXPECT_EQ(error, c.error) << c.reply;
    }
    // Clears what the cases logged, so the count below sees only the next call.
    AccountLog().Clear();
    std::wstring error;
    UserPhone::ParseRequestCode(R"({"code":10003,"msg":"发送太频繁"})", error);
    // The server's own text, whatever the ANSI code page.
    EXPECT_EQ(AccountLog().Count("request code refused, code 10003, msg 发送太频繁"), 1);
}

TEST(UserPhoneParse, AccessTokenReplies) {
    AccountLog();
    struct Case {
        std::string reply;
        bool ok;
        std::string token;
        std::wstring error;
    };
    // Code 0 with an empty accessToken still fails, with no text, and the token output stays empty
    // on every failure.
    const std::vector<Case> cases = {
        {R"({"code":0,"msg":"ok","data":{"accessToken":"tk-1"}})", true, "tk-1", L""},
        {R"({"code":0,"msg":"","data":{"accessToken":""}})", false, "", L""},
        {"", false, "", L""},
        {R"({"code":10002,"msg":"验证码错误"})", false, "", Shown(L"验证码错误")},
        {"{\"code\":", false, "", L"登录失败，服务错误，101"},
        {R"({"code":0,"msg":"ok"})", false, "", L"登录失败，服务错误"},
    };
    for (const Case& c : cases) {
        std::string token;
        std::wstring error;
        // token is checked even on failure, to show a failed parse never fills it.
        EXPECT_EQ(UserPhone::ParseAccessToken(c.reply, token, error), c.ok) << c.reply;
        EXPECT_EQ(token, c.token) << c.reply;
        EXPECT_EQ(error, c.error) << c.reply;
    }
    AccountLog().Clear();
    std::string token;
    std::wstring error;
    UserPhone::ParseAccessToken(R"({"code":10002,"msg":"验证码错误"})", token, error);
    // The server's own text, whatever the ANSI code page; the text itself goes
    // on in the ANSI code page.
    EXPECT_EQ(AccountLog().Count("parse access token failed, code 10002, msg 验证码错误"), 1);
}

// Last assumes at least one message has arrived, so it is read only after WaitForCount succeeds.
class PhoneLogin : public sm_test::AccountTest {
  protected:
    AccountMessage Last() const { return listener.Messages().back(); }
    size_t Count() const { return listener.Messages().size(); }
};

TEST_F(PhoneLogin, CodeRequestSentAndRefused) {
    ASSERT_TRUE(Manager().RequestPhoneCode(kPhone));
    ASSERT_TRUE(listener.WaitForCount(1));
    EXPECT_EQ(Last().message, WM_USER_PHONE_CODE);
    // wParam 1 marks a sent code and comes with no text; failures below carry wParam 0 and a text.
    EXPECT_EQ(Last().wParam, 1u);
    EXPECT_TRUE(Last().nullPayload);

    const json requests = sm_test::StandInRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["method"], "POST");
    EXPECT_EQ(requests[0]["path"], "/sms/send/code");
    EXPECT_EQ(requests[0]["body"], R"({"phone":"13800000000"})");
    std::vector<std::string> headers;
    for (const auto& h : requests[0]["headers"]) {
        const std::string name = h[0];
        if (name == "Access-Token" || name == "Content-Type") headers.push_back(name + "=" + h[1].get<std::string>());
    }
    // Not signed in, the request still carries an Access-Token header with an empty value.
    EXPECT_EQ(headers, (std::vector<std::string>{"Access-Token=", "Content-Type=application/json"}));

    struct Case {
        json script;
        std::wstring text;
    };
    const std::vector<Case> cases = {
        {{{"status", 503}}, L"获取验证码失败，请检查网络"},
        {{{"json", {{"code", 10003}, {"msg", "发送太频繁"}}}}, L"发送太频繁"},
        {{{"body", "oops"}}, L"获取验证码失败，服务错误，101"},
    };
    for (const Case& c : cases) {
        json script = c.script;
        script["path"] = "/sms/send/code";
        // "times" 1 limits the script to the next request, so each case is scripted only for its
        // own call.
        script["times"] = 1;
        ASSERT_TRUE(sm_test::StandInScript(script));
        AccountLog().Clear();
        ASSERT_TRUE(Manager().RequestPhoneCode(kPhone));
        // Waits for one more message than have arrived so far, because the listener's list keeps
        // growing across cases.
        ASSERT_TRUE(listener.WaitForCount(Count() + 1));
        EXPECT_EQ(Last().message, WM_USER_PHONE_CODE);
        EXPECT_EQ(Last().wParam, 0u);
        EXPECT_EQ(sm::ToWString(Last().text), Shown(c.text));
        // Each failure is logged once, counted from the Clear above.
        EXPECT_EQ(AccountLog().Count("request code for phone 13800000000 failed"), 1);
    }
}

TEST_F(PhoneLogin, SignInWithTheRightCode) {
    // The test server accepts only this code, which the wrong-code case below relies on.
    ASSERT_TRUE(sm_test::StandInAccounts({{"sms_code", "2468"}}));
    ASSERT_TRUE(Manager().LoginPhone(kPhone, "2468"));
    ASSERT_TRUE(listener.WaitForCount(1));
    const AccountMessage m = Last();
    EXPECT_EQ(m.message, WM_USER_LOGIN);
    ASSERT_EQ(m.wParam, 1u);
    EXPECT_EQ(m.user.token, "smtk-phone-13800000000");
    EXPECT_EQ(m.user.loginType, LOGIN_TYPE_PHONE);
    // The nickname arrives in the narrow form, so it is compared after the same conversion.
    EXPECT_EQ(m.user.nickname, sm::ToString(L"用户0000"));
    EXPECT_FALSE(m.user.userId.empty());
    EXPECT_TRUE(sm::Singleton<UserPhone>::Instance()->IsLoggedIn());

    const json requests = sm_test::StandInRequests();
    // Sign-in takes two requests in this order: the code login, then the user info fetched with
    // the new token.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0]["path"], "/login/sms");
    EXPECT_EQ(requests[0]["body"], R"({"code":"2468","phone":"13800000000"})");
    EXPECT_EQ(requests[1]["path"], "/user/info");
}

TEST_F(PhoneLogin, FailuresCarryTheirTexts) {
    ASSERT_TRUE(sm_test::StandInAccounts({{"sms_code", "2468"}}));
    struct Case {
        std::string name;
        json loginScript;     // null: the stand-in's own answer
        json userInfoScript;  // null: the stand-in's own answer
        std::string code;
        std::wstring text;
    };
    // A null script leaves the test server's default answer for that path. The empty-token case
    // fails with no text, and a failed user-info fetch fails the whole sign-in.
    const std::vector<Case> cases = {
        {"wrong code", nullptr, nullptr, "1111", L"验证码错误"},
        {"network", {{"close", true}}, nullptr, "2468", L"登录失败，请检查网络"},
        {"not JSON", {{"body", "<html>"}}, nullptr, "2468", L"登录失败，服务错误，101"},
        {"no token key", {{"json", {{"code", 0}, {"msg", "ok"}}}}, nullptr, "2468", L"登录失败，服务错误"},
        {"empty token", {{"json", {{"code", 0}, {"msg", ""}, {"data", {{"accessToken", ""}}}}}}, nullptr, "2468", L""},
        {"no user info", nullptr, {{"status", 500}}, "2468", L"无法获取用户信息，请稍后再试"},
    };
    for (const Case& c : cases) {
        // Each case scripts only the paths it overrides, and each script is consumed by a single
        // request.
        for (const auto& [path, script] : {std::pair{"/login/sms", c.loginScript}, {"/user/info", c.userInfoScript}}) {
            if (script.is_null()) continue;
            json s = script;
            s["path"] = path;
            s["times"] = 1;
            ASSERT_TRUE(sm_test::StandInScript(s));
        }
        ASSERT_TRUE(Manager().LoginPhone(kPhone, c.code));
        ASSERT_TRUE(listener.WaitForCount(Count() + 1)) << c.name;
        EXPECT_EQ(Last().message, WM_USER_LOGIN) << c.name;
        EXPECT_EQ(Last().wParam, 0u) << c.name;
        EXPECT_FALSE(Last().nullPayload) << c.name;
        EXPECT_EQ(sm::ToWString(Last().text), Shown(c.text)) << c.name;
        // None of the cases may leave the phone login or the manager's user behind, so every case
        // starts signed out.
        EXPECT_FALSE(sm::Singleton<UserPhone>::Instance()->IsLoggedIn()) << c.name;
        EXPECT_EQ(Manager().GetUser().userId, "") << c.name;
    }
}

}  // namespace
