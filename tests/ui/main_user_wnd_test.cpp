// The user page and its logout confirmation driven by real clicks, with the
// account manager signed in against the stand-in: what the page shows signed
// in and out, the logout page's way out (cancel and close bring the user page
// back and send nothing; ok closes both and logs out once), and the contact
// page.

#include "ui/main_user_wnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/duilib/dui_test_window.h"
#include "tests/support/account_test.h"
#include "tests/ui/page_test_util.h"
#include "ui/main_contact_wnd.h"
#include "ui/modal_page.h"

namespace {

using UserPage = ui_test::CountedPage<MainUserWnd>;

// Each test gets the account base's setup, the program's own resources and an opener window that
// parents every modal page. TearDown undoes SetUp in reverse order: the base is torn down last.
class MainUserWndTest : public sm_test::AccountTest {
  protected:
    void SetUp() override {
        sm_test::AccountTest::SetUp();
        ui_test::UseProgramResources();
        opener_ = ui_test::OpenOpenerWindow();
        ASSERT_TRUE(opener_);
    }
    void TearDown() override {
        dui_test::LeftUp();
        opener_.reset();
        sm_test::AccountTest::TearDown();
    }

    // Runs the user page's modal loop on this thread and blocks until the page ends. Each test
    // therefore starts a Driver first, which clicks from another thread. The tests expect 1 back
    // after close, cancel and ok alike.
    UINT OpenUserPage() {
        return OpenModalPage<UserPage>(opener_->GetHWND(), L"森湄翻译-信息",
                                       "create main user window failed, no enough memory");
    }

    // The messages the listener got after `from`, as "message:text".
    std::vector<std::string> MessagesSince(size_t from) const {
        // Only the messages from index `from` onward are kept. For example, with from = 3 and four
        // messages, only the fourth comes back.
        std::vector<std::string> out;
        auto messages = listener.Messages();
        for (size_t i = from; i < messages.size(); ++i) {
            // Any message other than WM_USER_LOGOUT still appears, as "other:", so an unexpected
            // message makes the comparison fail instead of vanishing.
            out.push_back((messages[i].message == WM_USER_LOGOUT ? "logout:" : "other:") + messages[i].text);
        }
        return out;
    }

    // Owned by the fixture and reset in TearDown before the account base goes, so no page outlives
    // its opener.
    std::unique_ptr<dui_test::TestWindow> opener_;
    ui_test::UiCaller caller_;
};

// What the user page shows, read back from its controls: the window title, the nick and id texts,
// and whether the logout control is visible.
struct Shown {
    std::wstring title, nick, id;
    bool logoutVisible = false;
};

Shown ReadUserPage(const ui_test::UiCaller& caller, HWND hwnd) {
    Shown shown;
    shown.title = ui_test::WindowText(hwnd);
    shown.nick = ui_test::ControlText(caller, hwnd, L"nick");
    shown.id = ui_test::ControlText(caller, hwnd, L"id");
    shown.logoutVisible = ui_test::ControlVisible(caller, hwnd, L"logout");
    return shown;
}

// The page reads the account when it opens. Signed out, it shows an empty nick, "ID: " with
// nothing after it and no logout control. After SignIn it shows the nickname and "ID: " followed
// by the userId.
TEST_F(MainUserWndTest, SignedInAndSignedOutUsersAreShown) {
    Shown signedOut;
    {
        // Runs on another thread while OpenUserPage blocks. It waits for the window, reads it,
        // clicks close and waits until the window is gone. Join returns whether every step
        // succeeded.
        ui_test::Driver driver([&] {
            HWND hwnd = ui_test::WaitForWindow(L"sunmere_main_user_wnd");
            if (!hwnd) return false;
            signedOut = ReadUserPage(caller_, hwnd);
            return ui_test::ClickControl(caller_, hwnd, L"close") && ui_test::WaitGone(hwnd);
        });
        EXPECT_EQ(OpenUserPage(), 1u);
        ASSERT_TRUE(driver.Join());
    }
    EXPECT_EQ(signedOut.title, L"森湄翻译-信息");
    EXPECT_EQ(signedOut.nick, L"");
    EXPECT_EQ(signedOut.id, L"ID: ");
    EXPECT_FALSE(signedOut.logoutVisible);

    ASSERT_TRUE(SignIn("tk-user", {{"userId", 123}, {"nickname", "小明"}, {"avatar", ""}}));
    Shown signedIn;
    // `freed` counts deleted pages, so closing the second page must raise it by exactly one.
    int freedBefore = UserPage::freed;
    {
        ui_test::Driver driver([&] {
            HWND hwnd = ui_test::WaitForWindow(L"sunmere_main_user_wnd");
            if (!hwnd) return false;
            signedIn = ReadUserPage(caller_, hwnd);
            return ui_test::ClickControl(caller_, hwnd, L"close") && ui_test::WaitGone(hwnd);
        });
        EXPECT_EQ(OpenUserPage(), 1u);
        ASSERT_TRUE(driver.Join());
    }
    EXPECT_EQ(signedIn.nick, L"小明");
    EXPECT_EQ(signedIn.id, L"ID: 123");
    EXPECT_TRUE(signedIn.logoutVisible);
    EXPECT_EQ(UserPage::freed, freedBefore + 1);
}

// The three answers run in turn against one signed-in account. Cancel and close must bring back
// the same user page and send nothing, while ok must end both pages and send one logout.
TEST_F(MainUserWndTest, LogoutPageCancelAndCloseBringTheUserPageBackOkLogsOut) {
    ASSERT_TRUE(SignIn("tk-user", {{"userId", 123}, {"nickname", "N"}, {"avatar", ""}}));
    // The logout page shows before the user page hides, and the window that
    // follows it (the user page, or the opener) is active before it goes.
    ui_test::HideWatch watch;
    // The opener is watched too, because after ok it is the window that follows the logout page.
    watch.Include(opener_->GetHWND());
    for (const wchar_t* answer : {L"cancel", L"close", L"ok"}) {
        const bool ok = std::wstring(answer) == L"ok";
        SCOPED_TRACE(ok ? "ok" : "cancel or close");
        // Taken before each answer, so that MessagesSince and WaitForCount look only at this
        // round's messages.
        const size_t messagesBefore = listener.Messages().size();
        bool hiddenWhileAsking = false, shownAgain = false;
        std::wstring logoutTitle, question;
        Shown after;
        ui_test::Driver driver([&] {
            HWND user = ui_test::WaitForWindow(L"sunmere_main_user_wnd");
            if (!user || !ui_test::ClickControl(caller_, user, L"logout")) return false;
            HWND logout = ui_test::WaitForWindow(L"sunmere_main_logout_wnd");
            if (!logout) return false;
            hiddenWhileAsking = ui_test::WaitVisible(user, false);  // once the logout page is shown
            logoutTitle = ui_test::WindowText(logout);
            question = ui_test::ControlText(caller_, logout, L"msg");
            if (!ui_test::ClickControl(caller_, logout, answer) || !ui_test::WaitGone(logout)) return false;
            // After ok the user page closes by itself, so there is nothing left to read or click.
            if (ok) return ui_test::WaitGone(user);
            shownAgain = ui_test::WaitVisible(user, true);
            after = ReadUserPage(caller_, user);
            return ui_test::ClickControl(caller_, user, L"close") && ui_test::WaitGone(user);
        });
        EXPECT_EQ(OpenUserPage(), 1u);
        ASSERT_TRUE(driver.Join());
        EXPECT_TRUE(hiddenWhileAsking);
        EXPECT_EQ(logoutTitle, L"森湄翻译-信息");
        EXPECT_EQ(question, L"确定要退出登录吗？");
        if (ok) {
            ASSERT_TRUE(listener.WaitForCount(messagesBefore + 1));
            EXPECT_EQ(MessagesSince(messagesBefore), std::vector<std::string>{"logout:user choose to logout"});
        } else {
            EXPECT_TRUE(shownAgain);
            EXPECT_EQ(after.nick, L"N");
            EXPECT_EQ(after.id, L"ID: 123");
            EXPECT_TRUE(after.logoutVisible);
            // A probe queued behind anything the page might have queued.
            Manager().Logout("probe");
            ASSERT_TRUE(listener.WaitForCount(messagesBefore + 1));
            EXPECT_EQ(MessagesSince(messagesBefore), std::vector<std::string>{"logout:probe"});
            // Signs in again so that the next answer starts from a signed-in account.
            ASSERT_TRUE(SignIn("tk-user", {{"userId", 123}, {"nickname", "N"}, {"avatar", ""}}));
        }
    }
    // An empty fault list means that every hide across the three rounds kept the order stated at
    // the top of the test.
    EXPECT_EQ(watch.Faults(), std::vector<std::string>());
    EXPECT_GE(watch.Hides(), 8);
}

// Clicking either qq or close must end the contact page with code 1, show its title, and free the
// page exactly once per round.
TEST_F(MainUserWndTest, ContactPageClosesByQqAndByClose) {
    for (const wchar_t* button : {L"qq", L"close"}) {
        std::wstring title;
        int freedBefore = ui_test::CountedPage<MainContactWnd>::freed;
        ui_test::Driver driver([&] {
            HWND hwnd = ui_test::WaitForWindow(L"sunmere_main_contact_wnd");
            if (!hwnd) return false;
            title = ui_test::WindowText(hwnd);
            return ui_test::ClickControl(caller_, hwnd, button) && ui_test::WaitGone(hwnd);
        });
        UINT code = OpenModalPage<ui_test::CountedPage<MainContactWnd>>(
            opener_->GetHWND(), L"森湄翻译-联系", "create main contact window failed, no enough memory");
        ASSERT_TRUE(driver.Join());
        EXPECT_EQ(code, 1u);
        EXPECT_EQ(title, L"森湄翻译-联系");
        EXPECT_EQ(ui_test::CountedPage<MainContactWnd>::freed, freedBefore + 1);
    }
}

}  // namespace
