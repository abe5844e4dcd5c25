// Token login, refresh and the user record, against the stand-in's "/user/info".
#include "logic/user_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/account_test.h"
#include "tests/support/standin.h"
#include "tests/support/standin_accounts.h"
#include "utils/sm_string.h"

namespace {

using nlohmann::json;
using sm_test::AccountLog;
using sm_test::AccountMessage;

// Helpers for scripting "/user/info" replies and reading the listener's messages. Messages
// accumulate within a test, so waits use Count() + 1.
class UserInfoTest : public sm_test::AccountTest {
  protected:
    // Answers the next "/user/info" with `reply` (a JSON value) or a raw `body`.
    static void ScriptUserInfo(const json& script) {
        // The method, the path and a single use are forced, so a script answers only the next
        // "/user/info" and does not affect later requests.
        json s = script;
        s["method"] = "GET";
        s["path"] = "/user/info";
        s["times"] = 1;
        ASSERT_TRUE(sm_test::StandInScript(s));
    }
    // userId is taken as any JSON value, so tests can send a number, a string, or a type the
    // parser must refuse.
    static json Data(const json& userId, const std::string& nickname) {
        return {{"userId", userId}, {"nickname", nickname}, {"avatar", "http://127.0.0.1/a.png"}};
    }
    static json Ok(const json& data) { return {{"code", 0}, {"msg", "ok"}, {"data", data}}; }
    size_t Count() const { return listener.Messages().size(); }
    // Lines with this text logged by `function`.
    static int Logged(const std::string& function, const std::string& text) {
        int n = 0;
        for (const auto& line : AccountLog().Lines()) n += line.function == function && line.text == text;
        return n;
    }
    AccountMessage Last() const { return listener.Messages().back(); }
};

// A numeric userId 12345 comes back as "12345", and a string "abc" comes back as itself. The
// token, avatar and nickname pass through, and the login type is LOGIN_TYPE_TOKEN.
TEST_F(UserInfoTest, TokenLoginTakesTheAccountOfTheToken) {
    struct Case {
        json userId;
        std::string expected;
    };
    for (const Case& c : std::vector<Case>{{12345, "12345"}, {"abc", "abc"}}) {
        ScriptUserInfo({{"json", Ok(Data(c.userId, "小明"))}});
        ASSERT_TRUE(Manager().LoginToken("tk-" + c.expected));
        ASSERT_TRUE(listener.WaitForCount(Count() + 1));
        const AccountMessage m = Last();
        EXPECT_EQ(m.message, WM_USER_LOGIN);
        EXPECT_EQ(m.wParam, 1u);
        EXPECT_EQ(m.user.userId, c.expected);
        EXPECT_EQ(m.user.nickname, sm::ToString(L"小明"));
        EXPECT_EQ(m.user.avatar, "http://127.0.0.1/a.png");
        EXPECT_EQ(m.user.token, "tk-" + c.expected);
        EXPECT_EQ(m.user.loginType, LOGIN_TYPE_TOKEN);
        EXPECT_EQ(Manager().GetUser().userId, c.expected);
    }
    const json requests = sm_test::StandInRequests();
    // One request per case. The second is checked for a single Access-Token equal to its token and
    // for no Content-Type.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1]["method"], "GET");
    EXPECT_EQ(requests[1]["path"], "/user/info");
    int tokenHeaders = 0;
    for (const auto& header : requests[1]["headers"]) {
        EXPECT_NE(header[0], "Content-Type") << "\"/user/info\" sends the token alone";
        if (header[0] == "Access-Token") {
            ++tokenHeaders;
            EXPECT_EQ(header[1], "tk-abc");
        }
    }
    EXPECT_EQ(tokenHeaders, 1);
}

// Each failing token login sends WM_USER_LOGIN with wParam 0 and a non-null payload. It logs one
// detailed line from GetUserInfo and one "GetUserInfo failed", and leaves the signed-in record
// untouched.
TEST_F(UserInfoTest, FailedTokenLoginTellsWhyAndKeepsTheRecord) {
    ASSERT_TRUE(SignIn("tk-old", Data(7, "old")));
    ASSERT_TRUE(sm_test::StandInAccounts({{"revoke", {"smtk-phone-1"}}}));
    struct Case {
        std::string name;
        json script;  // null: the stand-in's own answer
        std::string token;
        std::string text;  // ANSI
        std::string log;
    };
    // The text is the server's msg when a parsed reply carries a failure code; HTTP failures and
    // parse errors give an empty text. For the wide code, 4294977801 is 4294967296 plus 10505.
    const std::vector<Case> cases = {
        {"server refuses", nullptr, "smtk-phone-1", sm::ToString(L"登录已失效，请重新登录"),
         "request user info failed, code 10401, msg 登录已失效，请重新登录"},
        {"HTTP failure", {{"status", 500}, {"body", "down"}}, "tk-1", "", "request user info failed"},
        {"not JSON",
         {{"body", "<html>"}},
         "tk-1",
         "",
         "parse json failed with exception, byte 1, id 101, "
         "[json.exception.parse_error.101] parse error at line 1, column 1: syntax error while parsing value - "
         "invalid literal; last read: '<', json is \r\n <html>"},
        {"no nickname",
         {{"json", {{"code", 0}, {"msg", "ok"}, {"data", {{"userId", 8}, {"avatar", ""}}}}}},
         "tk-1",
         "",
         "parse json failed with exception, json is "
         "\r\n{\"code\":0,\"data\":{\"avatar\":\"\",\"userId\":8},\"msg\":\"ok\"}"},
        // A code beyond 32 bits is not 10505, whatever its low bits: the text comes.
        {"code 2^32 + 10505",
         {{"body", R"({"code":4294977801,"msg":"busy"})"}},
         "tk-1",
         "busy",
         "request user info failed, code 4294977801, msg busy"},
        {"boolean code",
         {{"body", R"({"code":true,"msg":"x"})"}},
         "tk-1",
         "",
         "parse json failed with exception, json is \r\n{\"code\":true,\"msg\":\"x\"}"},
        {"user id of another type",
         {{"json", Ok(Data(1.5, "n"))}},
         "tk-1",
         "",
         "parse json failed with exception, json is \r\n"
         "{\"code\":0,\"data\":{\"avatar\":\"http://127.0.0.1/"
         "a.png\",\"nickname\":\"n\",\"userId\":1.5},\"msg\":\"ok\"}"},
    };
    const UserInfo before = Manager().GetUser();
    for (const Case& c : cases) {
        if (!c.script.is_null()) ScriptUserInfo(c.script);
        AccountLog().Clear();
        ASSERT_TRUE(Manager().LoginToken(c.token));
        ASSERT_TRUE(listener.WaitForCount(Count() + 1)) << c.name;
        const AccountMessage m = Last();
        EXPECT_EQ(m.message, WM_USER_LOGIN) << c.name;
        EXPECT_EQ(m.wParam, 0u) << c.name;
        // Failure notices carry a payload even when the text is empty, unlike the need-login
        // notice in the next test.
        EXPECT_FALSE(m.nullPayload) << c.name;
        EXPECT_EQ(m.text, c.text) << c.name;
        EXPECT_EQ(Logged("UserManager::GetUserInfo", c.log), 1) << c.name;
        EXPECT_EQ(AccountLog().Count("GetUserInfo failed"), 1) << c.name;
        // The whole record stays as it was, not only the token.
        const UserInfo after = Manager().GetUser();
        EXPECT_EQ(after.userId, before.userId) << c.name;
        EXPECT_EQ(after.nickname, before.nickname) << c.name;
        EXPECT_EQ(after.token, before.token) << c.name;
        EXPECT_EQ(after.loginType, before.loginType) << c.name;
    }
}

// A kicked token first gets WM_USER_NEED_LOGIN with no payload, then a failed WM_USER_LOGIN whose
// text is empty.
TEST_F(UserInfoTest, SignedInElsewhereGivesNoTextAfterTheNeedLoginMessage) {
    ASSERT_TRUE(sm_test::StandInAccounts({{"kick", {"smtk-phone-2"}}}));
    ASSERT_TRUE(Manager().LoginToken("smtk-phone-2"));
    ASSERT_TRUE(listener.WaitForCount(2));
    const auto messages = listener.Messages();
    EXPECT_EQ(messages[0].message, WM_USER_NEED_LOGIN);
    EXPECT_EQ(messages[0].wParam, 0u);
    EXPECT_TRUE(messages[0].nullPayload);
    EXPECT_EQ(messages[1].message, WM_USER_LOGIN);
    EXPECT_EQ(messages[1].wParam, 0u);
    EXPECT_EQ(messages[1].text, "");
}

// A successful Update sends WM_USER_INFO with the new nickname and keeps the token and login type.
// A refused one sends wParam 0 with the server's msg and keeps the old record.
TEST_F(UserInfoTest, RefreshSendsTheFreshRecordOrTheReason) {
    ASSERT_TRUE(SignIn("tk-5", Data(5, "before")));
    ScriptUserInfo({{"json", Ok(Data(5, "after"))}});
    Manager().Update();
    ASSERT_TRUE(listener.WaitForCount(2));
    EXPECT_EQ(Last().message, WM_USER_INFO);
    EXPECT_EQ(Last().wParam, 1u);
    EXPECT_EQ(Last().user.nickname, "after");
    EXPECT_EQ(Last().user.token, "tk-5");
    EXPECT_EQ(Last().user.loginType, LOGIN_TYPE_TOKEN);

    ScriptUserInfo({{"json", {{"code", 10401}, {"msg", "登录已失效"}}}});
    Manager().Update();
    ASSERT_TRUE(listener.WaitForCount(3));
    EXPECT_EQ(Last().message, WM_USER_INFO);
    EXPECT_EQ(Last().wParam, 0u);
    EXPECT_EQ(Last().text, sm::ToString(L"登录已失效"));
    EXPECT_EQ(Manager().GetUser().nickname, "after");

    const json requests = sm_test::StandInRequests();
    // Three requests in all: the sign-in's own fetch and the two refreshes, all to "/user/info".
    ASSERT_EQ(requests.size(), 3u);
    for (const auto& r : requests) EXPECT_EQ(r["path"], "/user/info");
}

// With no token, Update sends no request, logs "token is empty", and still reports success with
// the empty record.
TEST_F(UserInfoTest, RefreshWithNobodySignedInReportsTheEmptyRecord) {
    Manager().Update();
    ASSERT_TRUE(listener.WaitForCount(1));
    EXPECT_EQ(Last().message, WM_USER_INFO);
    EXPECT_EQ(Last().wParam, 1u);
    EXPECT_EQ(Last().user.userId, "");
    EXPECT_EQ(Last().user.token, "");
    EXPECT_EQ(Last().user.loginType, 0);
    EXPECT_EQ(AccountLog().Count("token is empty"), 1);
    EXPECT_TRUE(sm_test::StandInRequests().empty());
}

// UpdateSync returns the record itself. With no token it sends nothing, and on an HTTP 502 it
// returns the kept record and logs "GetUserInfo failed" once.
TEST_F(UserInfoTest, UpdateSyncRefreshesOnTheCallersThread) {
    EXPECT_EQ(Manager().UpdateSync().userId, "");
    EXPECT_TRUE(sm_test::StandInRequests().empty());

    ASSERT_TRUE(SignIn("tk-6", Data(6, "six")));
    ScriptUserInfo({{"json", Ok(Data(6, "six, renamed"))}});
    EXPECT_EQ(Manager().UpdateSync().nickname, "six, renamed");

    ScriptUserInfo({{"status", 502}});
    AccountLog().Clear();
    const UserInfo kept = Manager().UpdateSync();
    EXPECT_EQ(kept.nickname, "six, renamed");
    EXPECT_EQ(kept.token, "tk-6");
    EXPECT_EQ(AccountLog().Count("GetUserInfo failed"), 1);
}

}  // namespace
