// QQ and WeChat sign-in in the browser: reply parsers, the worker, and the
// account manager's idle step that finishes a login. The "browser" is
// url_recorder.exe, the handler of https in the test prefix while a test runs.
#include "logic/qr_login.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <vector>

#include "logic/user_qq.h"
#include "logic/user_wechat.h"
#include "tests/support/account_test.h"
#include "tests/support/child_process.h"
#include "tests/support/standin.h"
#include "tests/support/standin_accounts.h"
#include "tests/support/test_files.h"
#include "tests/support/this_thread_window.h"
#include "tests/support/url_scheme.h"
#include "utils/sm_env.h"
#include "utils/sm_http.h"
#include "utils/sm_singleton.h"
#include "utils/sm_string.h"

namespace {

using nlohmann::json;
using sm_test::AccountLog;
using sm_test::AccountMessage;
using sm_test::WaitUntil;

// Registered in SetUp as the private scheme, so an https URL the code opens ends up in the file at
// opened_, where TakeOpenedUrl reads it.
const wchar_t kScheme[] = L"https";
const char kPageUrl[] = "https://login.example/qr";

// The values of every header `name` of a recorded request.
std::vector<std::string> Header(const json& request, const std::string& name) {
    // Headers are recorded as [name, value] pairs and every match is kept in order. An empty
    // vector means the header was absent, while {""} means it was sent with an empty value.
    std::vector<std::string> values;
    for (const auto& h : request["headers"]) {
        if (h[0] == name) values.push_back(h[1]);
    }
    return values;
}

// Counts log lines whose function and text both match exactly, adding 1 for each match. Tests can
// then require a message to appear exactly once and from the expected function.
int Logged(const std::string& function, const std::string& text) {
    int n = 0;
    for (const auto& line : AccountLog().Lines()) n += line.function == function && line.text == text;
    return n;
}

// Each failing reply must make ParseQrUrl return false and log exactly one line naming the reason.
// A missing "url" key goes through the exception path, while an empty one gets its own check,
// whose expected text ends in a comma and a space.
TEST(QrLoginParse, PageReplies) {
    AccountLog().Clear();
    struct Case {
        std::string reply;
        bool ok;
        std::string log;
    };
    const std::vector<Case> cases = {
        {R"({"code":0,"msg":"ok","data":{"state":"s1","url":"http://x/p?s=s1"}})", true, ""},
        {"", false, "json is empty"},
        {R"({"code":7,"msg":"busy"})", false, "parse qr state and url failed, code 7, msg busy"},
        {R"({"code":0,"msg":"ok","data":{"state":"","url":"u"}})", false, "state is invalid"},
        {R"({"code":0,"msg":"ok","data":{"state":"s","url":""}})", false, "qr url is invalid, "},
        {R"({"code":0,"msg":"ok","data":{"state":"s"}})", false,
         "parse json failed with exception, json is \r\n{\"code\":0,\"msg\":\"ok\",\"data\":{\"state\":\"s\"}}"},
        {"[", false,
         "parse json failed with exception, byte 2, id 101, [json.exception.parse_error.101] parse error at line 1, "
         "column 2: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal, "
         "json is \r\n ["},
    };
    for (const Case& c : cases) {
        // Clearing for each case makes Logged count only this reply's lines.
        AccountLog().Clear();
        std::string state;
        std::string url;
        EXPECT_EQ(UserQQ::ParseQrUrl(c.reply, state, url), c.ok) << c.reply;
        if (c.ok) {
            EXPECT_EQ(state, "s1");
            EXPECT_EQ(url, "http://x/p?s=s1");
        } else {
            // On failure only the log is checked; state and url are not compared.
            EXPECT_EQ(Logged("UserQQ::ParseQrUrl", c.log), 1) << c.reply;
        }
    }
}

// Only a reply with code 0 and a non-empty data.accessToken gives a token. Every other reply below
// must return false and leave the out string empty.
TEST(QrLoginParse, PollReplies) {
    AccountLog().Clear();
    std::string token;
    EXPECT_TRUE(UserWechat::ParseAccessToken(R"({"code":0,"msg":"ok","data":{"accessToken":"t"}})", token));
    EXPECT_EQ(token, "t");
    struct Case {
        std::string reply;
        std::string log;
    };
    const std::vector<Case> cases = {
        {R"({"code":0,"msg":"ok","data":{"accessToken":""}})", ""},
        {"", "json is empty"},
        {R"({"code":10601,"msg":"等待用户确认"})",
         "parse access token failed, code 10601, msg 等待用户确认"},  // the server's own text
        {R"({"code":0,"msg":"ok"})", "parse json failed with exception, json is \r\n{\"code\":0,\"msg\":\"ok\"}"},
    };
    for (const Case& c : cases) {
        AccountLog().Clear();
        std::string none;
        EXPECT_FALSE(UserWechat::ParseAccessToken(c.reply, none)) << c.reply;
        EXPECT_EQ(none, "") << c.reply;
        // An empty expected text means the case checks only the return value and the out value;
        // the empty-token reply pins no log line.
        if (!c.log.empty()) {
            EXPECT_EQ(Logged("UserWechat::ParseAccessToken", c.log), 1) << c.reply;
        }
    }
}

class QrLogin : public sm_test::AccountTest {
  protected:
    void SetUp() override {
        AccountTest::SetUp();
        opened_ = sm::ExeDir() + L"\\opened_url.txt";
        // A file left by an earlier run would make TakeOpenedUrl return a stale URL at once.
        DeleteFileW(opened_.c_str());
        scheme_ = std::make_unique<sm_test::PrivateUrlScheme>(kScheme, opened_);
        ASSERT_TRUE(scheme_->Ok());
        ASSERT_TRUE(sm_test::StandInAccounts({{"page_url", kPageUrl}}));
    }
    void TearDown() override {
        AccountTest::TearDown();
        scheme_.reset();
        DeleteFileW(opened_.c_str());
    }

    // The URL the browser was asked to open (and forgets it); empty when none came.
    std::string TakeOpenedUrl() {
        // Returns "" if the file does not appear within WaitUntil's bound. Deleting the file
        // afterwards lets a later call in the same test wait for a fresh open.
        if (!WaitUntil([&] { return GetFileAttributesW(opened_.c_str()) != INVALID_FILE_ATTRIBUTES; })) return "";
        const std::string url = sm_test::ReadFileBytes(opened_);
        DeleteFileW(opened_.c_str());
        return url;
    }
    // Looks once without waiting, unlike TakeOpenedUrl. That suits checks that nothing was opened
    // after the worker has already stopped.
    bool BrowserOpened() const { return GetFileAttributesW(opened_.c_str()) != INVALID_FILE_ATTRIBUTES; }

    static std::vector<std::string> Paths() {
        std::vector<std::string> paths;
        for (const auto& r : sm_test::StandInRequests())
            paths.push_back(r["method"].get<std::string>() + " " + r["path"].get<std::string>());
        return paths;
    }

    std::wstring opened_;
    std::unique_ptr<sm_test::PrivateUrlScheme> scheme_;
};

// Runs QQ and WeChat through one table. Each login opens the page URL, polls twice, fetches
// /user/info and ends with one successful WM_USER_LOGIN. The two kinds differ only in paths, login
// type, default nickname and the worker's log name.
TEST_F(QrLogin, IdleStepFinishesEachLogin) {
    struct Case {
        std::string kind;
        std::function<bool()> login;
        int loginType;
        std::string pagePath;
        std::string pollPath;
        std::wstring nickname;
        std::string worker;
    };
    const std::vector<Case> cases = {
        {"qq", [] { return Manager().LoginQQ(); }, LOGIN_TYPE_QQ, "/login/qq/oauth-info", "/login//qq/ouath", L"QQ用户",
         "UserQQ::Worker"},
        {"wechat", [] { return Manager().LoginWechat(); }, LOGIN_TYPE_WECHAT, "/login/wechat/qr-info",
         "/login/wechat/qr", L"微信用户", "UserWechat::Worker"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(sm_test::StandInReset());
        // With a poll count of 2, the expected sequence below has two POSTs to the poll path
        // before the user info fetch.
        ASSERT_TRUE(sm_test::StandInAccounts({{"page_url", kPageUrl}, {"qr_polls", {{c.kind, 2}}}}));
        // The listener keeps messages across cases, including the earlier case's login and logout,
        // so every wait here is relative to this count.
        const size_t before = listener.Messages().size();
        AccountLog().Clear();
        ASSERT_TRUE(c.login());

        const std::string opened = TakeOpenedUrl();
        const std::string prefix = std::string(kPageUrl) + "?state=" + c.kind;
        ASSERT_EQ(opened.rfind(prefix, 0), 0u) << opened;
        // The state is everything after the first '='. For example, an opened URL ending in
        // "?state=qq7" gives state "qq7". The expected token is then "smtk-qq-" plus the state
        // without its "qq" prefix, that is "smtk-qq-7".
        const std::string state = opened.substr(opened.find('=') + 1);

        ASSERT_TRUE(listener.WaitForCount(before + 1)) << c.kind;
        const AccountMessage m = listener.Messages().back();
        EXPECT_EQ(m.message, WM_USER_LOGIN);
        // wParam 1 is success; streaming the text shows the reason when it is not.
        ASSERT_EQ(m.wParam, 1u) << m.text;
        EXPECT_EQ(m.user.loginType, c.loginType);
        EXPECT_EQ(m.user.token, "smtk-" + c.kind + "-" + state.substr(c.kind.size()));
        // rfind at 0 is a prefix check: the nickname must start with the kind's default name,
        // compared after sm::ToString.
        EXPECT_EQ(m.user.nickname.rfind(sm::ToString(c.nickname), 0), 0u);
        // The worker logs the exact URL it opened, once.
        EXPECT_EQ(Logged(c.worker, "open url " + opened + " ok"), 1);
        EXPECT_EQ(Logged(c.worker, "get token ok"), 1);

        const json requests = sm_test::StandInRequests();
        ASSERT_EQ(Paths(), (std::vector<std::string>{"GET " + c.pagePath, "POST " + c.pollPath, "POST " + c.pollPath,
                                                     "GET /user/info"}));
        // A poll body is the JSON object {"state": state}, and both polls send the same body, as
        // checked below.
        EXPECT_EQ(requests[1]["body"], "{\"state\":\"" + state + "\"}");
        // Before sign-in, both the page request and the poll carry Access-Token with an empty
        // value. Only the POST poll adds a JSON Content-Type.
        EXPECT_EQ(Header(requests[0], "Access-Token"), std::vector<std::string>{""});
        EXPECT_TRUE(Header(requests[0], "Content-Type").empty());
        EXPECT_EQ(Header(requests[1], "Access-Token"), std::vector<std::string>{""});
        EXPECT_EQ(Header(requests[1], "Content-Type"), std::vector<std::string>{"application/json"});
        EXPECT_EQ(requests[2]["body"], requests[1]["body"]);

        // Signing out between cases means the next login starts with no account. The logout notice
        // is message before + 2, so the next baseline includes it.
        Manager().Logout("next");
        ASSERT_TRUE(listener.WaitForCount(before + 2));
    }
}

// After a finished QQ login, calling UserQQ::Login again returns true, logs "already login" and
// sends no request, so the request count stays as it was.
TEST_F(QrLogin, AHeldTokenIsNotAskedForAgain) {
    ASSERT_TRUE(Manager().LoginQQ());
    ASSERT_TRUE(listener.WaitForCount(1));
    ASSERT_EQ(listener.Messages()[0].wParam, 1u);
    // Also confirms the browser was asked to open a page before the token was held.
    ASSERT_FALSE(TakeOpenedUrl().empty());
    const size_t requests = sm_test::StandInRequests().size();

    AccountLog().Clear();
    ASSERT_TRUE(sm::Singleton<UserQQ>::Instance()->Login());
    EXPECT_EQ(Logged("UserQQ::Login", "already login"), 1);
    EXPECT_EQ(sm_test::StandInRequests().size(), requests);
}

TEST_F(QrLogin, WechatGoesFirstWhenBothHoldATokenAtTheSameIdleStep) {
    // The worker thread is kept busy in the send of a phone-code result until
    // both browser logins have their tokens, so one idle step finds both.
    auto* qq = sm::Singleton<UserQQ>::Instance();
    auto* wechat = sm::Singleton<UserWechat>::Instance();
    // The gate blocks inside its handler only for the phone-code result, polling until both logins
    // hold a non-empty token. Every other message passes straight through.
    sm_test::AccountListener gate([&](const AccountMessage& m) {
        if (m.message != WM_USER_PHONE_CODE) return;
        WaitUntil([&] {
            return !static_cast<IUser*>(qq)->GetToken().empty() && !static_cast<IUser*>(wechat)->GetToken().empty();
        });
    });
    Manager().AddListener(gate.Hwnd());
    ASSERT_TRUE(Manager().LoginQQ());
    ASSERT_TRUE(Manager().LoginWechat());
    // The phone-code request is what sends the worker into the gated handler. It comes after both
    // logins have started, so both workers can get their tokens while the worker waits.
    ASSERT_TRUE(Manager().RequestPhoneCode("13800000000"));

    ASSERT_TRUE(listener.WaitForCount(2));
    // Index 0 holds the phone-code notice that held the worker, so the login notice is second.
    const AccountMessage login = listener.Messages()[1];
    EXPECT_EQ(login.message, WM_USER_LOGIN);
    ASSERT_EQ(login.wParam, 1u);
    EXPECT_EQ(login.user.loginType, LOGIN_TYPE_WECHAT);
    EXPECT_EQ(login.user.token.rfind("smtk-wechat-", 0), 0u);
    // Only one "login ok" line is logged for that idle step, and it is WeChat's.
    EXPECT_EQ(AccountLog().Count("wechat login ok"), 1);
    EXPECT_EQ(AccountLog().Count("qq login ok"), 0);
    EXPECT_EQ(static_cast<IUser*>(qq)->GetToken(), "") << "the other login is reset";
    EXPECT_FALSE(static_cast<IUser*>(wechat)->GetToken().empty()) << "the login that gave the token keeps it";
}

TEST_F(QrLogin, FailedUserInfoIsRetriedAtTheNextIdleStep) {
    // The first /user/info is answered once with code 10401. The login is reported failed with the
    // server's message, then the next idle step tries again with the same token and succeeds.
    ASSERT_TRUE(sm_test::StandInScript(
        {{"method", "GET"}, {"path", "/user/info"}, {"times", 1}, {"json", {{"code", 10401}, {"msg", "请稍后"}}}}));
    ASSERT_TRUE(Manager().LoginQQ());
    ASSERT_TRUE(listener.WaitForCount(2));
    const auto messages = listener.Messages();
    EXPECT_EQ(messages[0].message, WM_USER_LOGIN);
    EXPECT_EQ(messages[0].wParam, 0u);
    EXPECT_EQ(messages[0].text, sm::ToString(L"请稍后"));
    EXPECT_EQ(messages[1].message, WM_USER_LOGIN);
    ASSERT_EQ(messages[1].wParam, 1u);
    EXPECT_EQ(messages[1].user.loginType, LOGIN_TYPE_QQ);

    std::vector<std::string> tokens;
    for (const auto& r : sm_test::StandInRequests()) {
        // at(0) throws, and so fails the test, if a /user/info request carried no Access-Token.
        if (r["path"] == "/user/info") tokens.push_back(Header(r, "Access-Token").at(0));
    }
    ASSERT_EQ(tokens.size(), 2u);
    // Both fetches used one token, and it is the token that the successful notice reports.
    EXPECT_EQ(tokens[0], tokens[1]);
    EXPECT_EQ(tokens[1], messages[1].user.token);
}

TEST_F(QrLogin, SignOutStopsAPollingWorkerAfterItsWait) {
    // With a count of 0 for wechat, the test expects polls to go on with no token, so the worker
    // stays in its poll loop.
    ASSERT_TRUE(sm_test::StandInAccounts({{"qr_polls", {{"wechat", 0}}}}));
    ASSERT_TRUE(Manager().LoginWechat());
    ASSERT_FALSE(TakeOpenedUrl().empty());
    ASSERT_TRUE(WaitUntil([] { return sm_test::StandInQrPolls("wechat") >= 1; }));

    Manager().Logout("user choose to logout");
    // The worker notices the stop only after its wait, and logs "need stop" once.
    ASSERT_TRUE(WaitUntil([] { return Logged("UserWechat::Worker", "need stop") == 1; }));
    // The count is taken after the worker has stopped, so any later poll would change it.
    const int polls = sm_test::StandInQrPolls("wechat");
    // The worker has ended: a later join returns, and no poll follows.
    sm::Singleton<UserWechat>::Instance()->StopWorker();
    EXPECT_EQ(sm_test::StandInQrPolls("wechat"), polls);
    EXPECT_EQ(static_cast<IUser*>(sm::Singleton<UserWechat>::Instance())->GetToken(), "");
    // The logout is the only message; the stopped worker sent no login notice.
    ASSERT_TRUE(listener.WaitForCount(1));
    EXPECT_EQ(listener.Messages()[0].message, WM_USER_LOGOUT);
    EXPECT_EQ(listener.Messages()[0].text, "user choose to logout");
}

TEST_F(QrLogin, ATokenArrivingAfterSignOutIsDropped) {
    // The first poll is held for 1500 ms before it answers with token "late", so the logout below
    // lands while that poll is in flight.
    ASSERT_TRUE(sm_test::StandInScript({{"method", "POST"},
                                        {"path", "/login/wechat/qr"},
                                        {"times", 1},
                                        {"delay_ms", 1500},
                                        {"json", {{"code", 0}, {"msg", "ok"}, {"data", {{"accessToken", "late"}}}}}}));
    ASSERT_TRUE(Manager().LoginWechat());
    ASSERT_FALSE(TakeOpenedUrl().empty());
    // Sign out while the poll that brings the token is under way.
    ASSERT_TRUE(WaitUntil([] {
        for (const auto& r : sm_test::StandInRequests()) {
            if (r["path"] == "/login/wechat/qr") return true;
        }
        return false;
    }));
    Manager().Logout("user choose to logout");
    // The worker still receives and logs the token, but it is not kept after the logout. The token
    // stays empty and the WeChat login reports that it is not logged in.
    ASSERT_TRUE(WaitUntil([] { return Logged("UserWechat::Worker", "get token ok") == 1; }));
    sm::Singleton<UserWechat>::Instance()->StopWorker();
    EXPECT_EQ(static_cast<IUser*>(sm::Singleton<UserWechat>::Instance())->GetToken(), "");
    EXPECT_FALSE(static_cast<IUser*>(sm::Singleton<UserWechat>::Instance())->IsLoggedIn());
}

TEST_F(QrLogin, AFailedTokenLoginStopsTheQQLogin) {
    // The QQ login is left polling with no token, and token smtk-phone-3 is revoked, so the token
    // login below fails.
    ASSERT_TRUE(sm_test::StandInAccounts({{"qr_polls", {{"qq", 0}}}, {"revoke", {"smtk-phone-3"}}}));
    ASSERT_TRUE(Manager().LoginQQ());
    ASSERT_FALSE(TakeOpenedUrl().empty());
    ASSERT_TRUE(WaitUntil([] { return sm_test::StandInQrPolls("qq") >= 1; }));
    ASSERT_TRUE(Manager().LoginToken("smtk-phone-3"));
    ASSERT_TRUE(listener.WaitForCount(1));
    // wParam 0 means the token login failed. That failure also stops the QQ browser login, whose
    // worker logs "need stop".
    EXPECT_EQ(listener.Messages()[0].wParam, 0u);
    EXPECT_TRUE(WaitUntil([] { return Logged("UserQQ::Worker", "need stop") == 1; }));
}

TEST_F(QrLogin, CloseServesALoginWorkersSendToTheClosingThread) {
    // Every poll is answered "signed in elsewhere", which the HTTP client
    // reports from the login worker's thread to every listener.
    ASSERT_TRUE(sm_test::StandInScript(
        {{"method", "POST"}, {"path", "/login/wechat/qr"}, {"json", {{"code", 10505}, {"msg", "elsewhere"}}}}));
    // A window of the test's own thread, the thread that closes the manager.
    sm_test::ThisThreadWindow own;
    ASSERT_NE(own.Hwnd(), nullptr);
    Manager().AddListener(own.Hwnd());  // after `listener`

    ASSERT_TRUE(Manager().LoginWechat());
    // Once `listener` has the notice, the worker's next step is the send to
    // `own`, which this thread serves only from inside Close.
    ASSERT_TRUE(listener.WaitForCount(1));
    EXPECT_EQ(listener.Messages()[0].message, WM_USER_NEED_LOGIN);
    // A send to another thread's window waits until that thread handles it. If Close only waited
    // for the worker, the two threads would each wait on the other.
    Manager().Close();
    // At least one, because more polls may send further notices before the worker stops.
    EXPECT_GE(own.Count(WM_USER_NEED_LOGIN), 1);
}

TEST_F(QrLogin, StopDuringThePageRequestEndsTheWorkerBeforeTheBrowser) {
    // The page reply is held for 1500 ms. A logout in that time must end the worker before it
    // opens the browser or polls, leaving the page GET as the only request.
    ASSERT_TRUE(sm_test::StandInScript(
        {{"method", "GET"},
         {"path", "/login/qq/oauth-info"},
         {"times", 1},
         {"delay_ms", 1500},
         {"json", {{"code", 0}, {"msg", "ok"}, {"data", {{"state", "qq1"}, {"url", "https://login.example/late"}}}}}}));
    ASSERT_TRUE(Manager().LoginQQ());
    // The stand-in records a request on arrival, before its delay.
    ASSERT_TRUE(WaitUntil([] { return !sm_test::StandInRequests().empty(); }));
    Manager().Logout("user choose to logout");
    ASSERT_TRUE(WaitUntil([] { return Logged("UserQQ::Worker", "worker stopped") == 1; }));
    sm::Singleton<UserQQ>::Instance()->StopWorker();
    // BrowserOpened does not wait, which is enough here because the worker has already logged that
    // it stopped and has been joined.
    EXPECT_FALSE(BrowserOpened());
    EXPECT_EQ(Paths(), std::vector<std::string>{"GET /login/qq/oauth-info"});
}

// Leaving the process while a browser sign-in is under way: the login objects
// stop and join their workers among the exit-time destructors, and the
// workers log on their way out. A hang there is caught by the child's bound.
constexpr wchar_t kExitChild[] = L"SUNMERE_QR_LOGIN_EXIT_CHILD";

// A file logger as the program's own, the default until the process ends.
void StartFileLog() {
    // The log goes to its own file under LogDir, and the true argument truncates it, so each run
    // starts with an empty file.
    const std::string path = sm::ToString(sm::LogDir() + L"\\qr_login_exit.log");
    spdlog::set_default_logger(spdlog::basic_logger_mt("qr login exit", path, true));
    // Flushing every message at debug level and above gets the workers' exit-time lines into the
    // file, even though the process ends right after.
    spdlog::flush_on(spdlog::level::debug);
}

// Starts the program's pieces as wWinMain does and a QQ sign-in.
void StartQQSignIn() {
    StartFileLog();
    // The HTTP client must be ready before the manager opens and the sign-in sends its first
    // request.
    ASSERT_TRUE(sm::Singleton<sm::Http>::Instance()->Init(3000));
    ASSERT_TRUE(sm::Singleton<UserManager>::Instance()->Open());
    ASSERT_TRUE(sm::Singleton<UserManager>::Instance()->LoginQQ());
}

TEST(QrLoginExitChild, LeavesDuringThePageRequest) {
    // GTEST_SKIP outside the child keeps these tests from starting a sign-in in the parent run.
    if (!sm_test::InTestChild(kExitChild)) GTEST_SKIP() << "child only";
    // With no "times" limit, every page request in the child is delayed. The test returns while
    // the request is still held, so the exit-time destructors stop a worker that is still waiting.
    ASSERT_TRUE(sm_test::StandInScript(
        {{"method", "GET"},
         {"path", "/login/qq/oauth-info"},
         {"delay_ms", 1500},
         {"json", {{"code", 0}, {"msg", "ok"}, {"data", {{"state", "qq1"}, {"url", "https://login.example/late"}}}}}}));
    StartQQSignIn();
    ASSERT_TRUE(WaitUntil([] { return !sm_test::StandInRequests().empty(); }));
}

TEST(QrLoginExitChild, LeavesBetweenPolls) {
    if (!sm_test::InTestChild(kExitChild)) GTEST_SKIP() << "child only";
    ASSERT_TRUE(sm_test::StandInAccounts({{"page_url", kPageUrl}, {"qr_polls", {{"qq", 0}}}}));
    StartQQSignIn();
    // Returns after the first poll, so the process leaves while the QQ worker is between polls.
    ASSERT_TRUE(WaitUntil([] { return sm_test::StandInQrPolls("qq") >= 1; }));
}

TEST_F(QrLogin, ProcessEndsWhileABrowserSignInIsUnderWay) {
    for (const wchar_t* child :
         {L"QrLoginExitChild.LeavesDuringThePageRequest", L"QrLoginExitChild.LeavesBetweenPolls"}) {
        ASSERT_TRUE(sm_test::StandInReset());
        EXPECT_EQ(sm_test::RunTestChild(kExitChild, child), 0u) << sm::ToString(child);
    }
}

}  // namespace
