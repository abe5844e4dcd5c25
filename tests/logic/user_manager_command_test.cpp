// The account manager's queue and worker thread: argument checks, sign-out,
// and closing without hanging.
#include "logic/user_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "logic/user_phone.h"
#include "tests/support/account_test.h"
#include "tests/support/standin.h"
#include "utils/sm_singleton.h"

namespace {

using sm_test::AccountListener;
using sm_test::AccountLog;
using sm_test::AccountMessage;
using sm_test::AccountTest;

// Every test reaches the one manager through the singleton, so whether it is open or closed
// carries over between tests in this process.
UserManager& Manager() { return *sm::Singleton<UserManager>::Instance(); }

// With the manager closed, bad arguments are rejected with their own warning before the open
// check. Each rejected call logs exactly one warning line.
TEST(UserManagerQueue, ArgumentChecksComeFirstThenTheOpenCheck) {
    AccountLog();
    // Closing first makes every well-formed call fail on "not open".
    Manager().Close();
    struct Case {
        std::function<bool()> call;
        std::string warning;
    };
    const std::vector<Case> cases = {
        {[] { return Manager().RequestPhoneCode(""); }, "phone is invalid"},
        {[] { return Manager().LoginPhone("13800000000", ""); }, "phone or code is invalid"},
        {[] { return Manager().LoginPhone("", "2468"); }, "phone or code is invalid"},
        {[] { return Manager().LoginToken(""); }, "token is invalid"},
        {[] { return Manager().RequestPhoneCode("13800000000"); }, "not open"},
        {[] { return Manager().LoginPhone("13800000000", "2468"); }, "not open"},
        {[] { return Manager().LoginWechat(); }, "not open"},
        {[] { return Manager().LoginQQ(); }, "not open"},
        {[] { return Manager().LoginToken("smtk-phone-1"); }, "not open"},
        {[] {
             // Logout and Update return nothing, so these lambdas return false to fit the table;
             // only their single warning is checked.
             Manager().Logout("kick");
             return false;
         },
         "not open"},
        {[] {
             Manager().Update();
             return false;
         },
         "not open"},
    };
    for (const Case& c : cases) {
        AccountLog().Clear();
        EXPECT_FALSE(c.call());
        const auto lines = AccountLog().Lines();
        ASSERT_EQ(lines.size(), 1u) << c.warning;
        EXPECT_EQ(lines[0].text, c.warning);
        EXPECT_EQ(lines[0].level, spdlog::level::warn);
    }

    // A second Open succeeds and only logs "already open". The final Close leaves the manager
    // closed, as it was found.
    ASSERT_TRUE(Manager().Open());
    AccountLog().Clear();
    EXPECT_TRUE(Manager().Open());
    EXPECT_EQ(AccountLog().Count("already open"), 1);
    Manager().Close();
}

class UserManagerCommands : public AccountTest {};

// The second listener reads the account while it handles the logout message. Finding an empty user
// id and a signed-out phone login shows that the reset happens before any listener is told.
TEST_F(UserManagerCommands, LogoutResetsTheAccountBeforeTellingEveryListener) {
    ASSERT_TRUE(sm_test::StandInScript({{"path", "/login/sms"},
                                        {"times", 1},
                                        {"json", {{"code", 0}, {"msg", "ok"}, {"data", {{"accessToken", "tk-9"}}}}}}));
    ASSERT_TRUE(sm_test::StandInScript(
        {{"path", "/user/info"},
         {"times", 1},
         {"json", {{"code", 0}, {"msg", "ok"}, {"data", {{"userId", 9}, {"nickname", "n"}, {"avatar", ""}}}}}}));
    ASSERT_TRUE(Manager().LoginPhone("13800000000", "2468"));
    ASSERT_TRUE(listener.WaitForCount(1));
    ASSERT_EQ(listener.Messages()[0].wParam, 1u);
    // The numeric userId 9 in the reply is stored as the string "9".
    ASSERT_EQ(Manager().GetUser().userId, "9");

    // What the account looks like while the message is being handled.
    std::string userIdSeen = "unset";
    bool phoneTokenSeen = true;
    AccountListener second([&](const AccountMessage&) {
        userIdSeen = Manager().GetUser().userId;
        phoneTokenSeen = sm::Singleton<UserPhone>::Instance()->IsLoggedIn();
    });
    Manager().AddListener(second.Hwnd());
    Manager().Logout("kick");
    ASSERT_TRUE(second.WaitForCount(1));
    ASSERT_TRUE(listener.WaitForCount(2));

    for (const AccountMessage& m : {listener.Messages()[1], second.Messages()[0]}) {
        EXPECT_EQ(m.message, WM_USER_LOGOUT);
        EXPECT_EQ(m.wParam, 0u);
        EXPECT_EQ(m.text, "kick");
    }
    EXPECT_EQ(userIdSeen, "");
    EXPECT_FALSE(phoneTokenSeen);
    EXPECT_EQ(Manager().GetUser().token, "");
    EXPECT_EQ(Manager().GetUser().loginType, 0);
}

// A window of the test's own thread, which is the thread that closes the manager.
std::vector<std::string>* g_closingThreadTexts = nullptr;

LRESULT CALLBACK ClosingThreadWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER_LOGOUT && g_closingThreadTexts != nullptr) {
        // lParam points at the logout text, which is copied while the message is handled.
        g_closingThreadTexts->push_back(*reinterpret_cast<const std::string*>(lParam));
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND CreateClosingThreadWindow() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = ClosingThreadWndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"sm_test_closing_thread_window";
    // When the class already exists, registering again fails and the window is made from the
    // existing class; the result is not checked.
    RegisterClassExW(&wc);
    // The window belongs to the calling thread, so its messages are handled only when this thread
    // pumps them.
    return CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

TEST_F(UserManagerCommands, CloseServesASendToTheClosingThreadAndDropsWhatIsQueued) {
    std::vector<std::string> texts;
    g_closingThreadTexts = &texts;
    HWND own = CreateClosingThreadWindow();
    ASSERT_NE(own, nullptr);
    Manager().AddListener(own);  // after `listener`, so the worker reaches it second

    // Three logouts are queued. Only the first is delivered before Close, and the other two are
    // dropped unsent.
    Manager().Logout("first");
    Manager().Logout("second");
    Manager().Logout("third");
    // Once `listener` has the first message, the worker's next step is a send
    // to `own`, which this thread serves only from inside Close.
    ASSERT_TRUE(listener.WaitForCount(1));
    Manager().Close();

    EXPECT_EQ(texts, std::vector<std::string>{"first"});
    ASSERT_EQ(listener.Messages().size(), 1u);

    // The dropped commands stay dropped after the manager opens again: the
    // next command is the next thing a listener hears.
    ASSERT_TRUE(Manager().Open());
    // The listener is added again after reopening, and the later logout becomes its second
    // message. own is not added again, so it hears nothing more.
    Manager().AddListener(listener.Hwnd());
    Manager().Logout("after");
    ASSERT_TRUE(listener.WaitForCount(2));
    EXPECT_EQ(listener.Messages()[1].text, "after");
    EXPECT_EQ(texts.size(), 1u);

    DestroyWindow(own);
    // Cleared so the window procedure stops writing into the vector that ends with this test.
    g_closingThreadTexts = nullptr;
}

// After Close, LoginQQ fails with one "not open" warning. The elapsed time goes to stdout and to
// the test's recorded properties.
TEST_F(UserManagerCommands, CloseWithAnEmptyQueue) {
    const auto start = std::chrono::steady_clock::now();
    Manager().Close();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // A figure for the reader, not a check: the worker notices the stop after its wait of up to 1000 ms.
    std::printf("Close with an empty queue took %lld ms\n", static_cast<long long>(ms));
    RecordProperty("close_ms", static_cast<int>(ms));
    EXPECT_FALSE(Manager().LoginQQ());
    EXPECT_EQ(AccountLog().Count("not open"), 1);
}

}  // namespace
