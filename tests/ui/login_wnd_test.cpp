// The login window against the stand-in's account paths, driven by real
// clicks: the SMS countdown 60 ... 1 counting only its own timer, phone login
// success and failure, the agreement boxes, and a logout clearing the input.

#include "ui/login_wnd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "logic/user_messages.h"
#include "tests/duilib/dui_test_window.h"
#include "tests/support/account_test.h"
#include "tests/support/standin.h"
#include "tests/support/test_files.h"
#include "tests/support/url_scheme.h"
#include "tests/support/standin_accounts.h"
#include "tests/ui/legal_pages.h"
#include "tests/ui/page_test_util.h"
#include "utils/sm_env.h"
#include "utils/sm_string.h"

namespace {

// Each test starts with a newly created, centred and shown login window whose HWND is added as a
// listener of Manager(); subclasses change only which window MakeWindow builds.
class LoginWndTest : public sm_test::AccountTest {
  protected:
    void SetUp() override {
        sm_test::AccountTest::SetUp();
        // Runs before MakeWindow, since LoginWndLinkTest's MakeWindow reads the login skin from
        // ResourceDir().
        ui_test::UseProgramResources();
        wnd_ = MakeWindow();
        // An ASSERT in SetUp stops the test before its body runs when Create fails.
        ASSERT_TRUE(wnd_->Create(nullptr, L"森湄翻译-登录", WS_POPUP, WS_EX_TOOLWINDOW));
        wnd_->CenterWindow();
        wnd_->ShowWindow(true, true);
        // The window's HWND joins Manager()'s listeners so the logins and logouts the tests
        // trigger through Manager() reach it; TearDown removes it while the handle is still valid.
        Manager().AddListener(Hwnd());
        // Handles the messages of showing the window before any test clicks into it.
        dui_test::Pump();
    }
    void TearDown() override {
        // Releases the left button in case a test ended between a press and its release.
        dui_test::LeftUp();
        Manager().RemoveListener(Hwnd());
        // The handle is taken before Close so the wait below checks the window that was closed;
        // wnd_ is freed only once that window is destroyed.
        HWND hwnd = Hwnd();
        wnd_->Close(1);
        dui_test::PumpUntil([&] { return !::IsWindow(hwnd); });
        wnd_.reset();
        sm_test::AccountTest::TearDown();
    }

    // Virtual so LoginWndLinkTest can rewrite the skin and build a subclass that loads the
    // rewritten copy.
    virtual std::unique_ptr<LoginWnd> MakeWindow() { return std::make_unique<LoginWnd>(); }

    HWND Hwnd() const { return wnd_->GetHWND(); }
    DuiLib::CControlUI* Control(LPCWSTR name) { return wnd_->GetPaintManager().FindControl(name); }
    std::wstring Text(LPCWSTR name) { return Control(name)->GetText().Str(); }
    bool Enabled(LPCWSTR name) { return Control(name)->IsEnabled(); }
    // The false second argument selects or clears the option without sending its event, so no
    // click handler runs; tests use it only to arrange the agreement state.
    void SetAgree(bool selected) { static_cast<DuiLib::COptionUI*>(Control(L"agree"))->Selected(selected, false); }

    // A real click on a control of the login window, pumped until `done`.
    bool ClickAndWait(LPCWSTR name, const std::function<bool()>& done) {
        // Clicks the centre of the control's rectangle, turned into a screen point for Click; e.g.
        // a control at (100,40)-(200,80) is clicked at client point (150,60).
        const RECT& rc = Control(name)->GetPos();
        POINT centre{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        ::ClientToScreen(Hwnd(), &centre);
        dui_test::Click(centre);
        // Gives up after ten seconds and returns false, which the tests ASSERT on.
        return dui_test::PumpUntil(done, 10000);
    }

    // Clicks `name`, which opens a box; returns the box's message after its ok
    // button closed it.
    std::wstring ClickForBox(LPCWSTR name) {
        // The box is read and closed from the Driver's thread through caller_, while this thread
        // clicks and pumps; message and gone are written there and read here after the wait.
        std::wstring message;
        // Atomic because the Driver thread sets it while PumpUntil polls it on this thread.
        std::atomic<bool> gone{false};
        ui_test::Driver driver([&] {
            HWND box = ui_test::WaitForWindow(L"sunmere_common_msgbox_wnd");
            if (!box) return false;
            message = ui_test::ControlText(caller_, box, L"msg");
            // gone is set whether or not the ok click worked, so the pumping below stops; a
            // failure is reported through Join instead.
            bool ok = ui_test::ClickControl(caller_, box, L"ok") && ui_test::WaitGone(box);
            gone = true;
            return ok;
        });
        const RECT& rc = Control(name)->GetPos();
        POINT centre{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        ::ClientToScreen(Hwnd(), &centre);
        dui_test::Click(centre);
        // If no box ever appears, the Driver returns without setting gone, this wait runs its full
        // 15 seconds, and Join then returns false.
        dui_test::PumpUntil([&] { return gone.load(); }, 15000);
        EXPECT_TRUE(driver.Join());
        return message;
    }

    std::unique_ptr<LoginWnd> wnd_;
    ui_test::UiCaller caller_;
};

TEST_F(LoginWndTest, CodeRequestCountsDownOnlyOnItsOwnTimer) {
    Control(L"phone")->SetText(L"13812345678");
    // The request sets the button text to 60; the wait ends once that shows.
    ASSERT_TRUE(ClickAndWait(L"gencode", [&] { return Text(L"gencode") == L"60"; }));
    // The real timer keeps running with a period the test never reaches, so
    // the ticks below are the only ones and stopping it still succeeds.
    ASSERT_NE(::SetTimer(Hwnd(), LoginWnd::kCountdownTimer, 0x7FFFFFFF, nullptr), 0u);
    EXPECT_FALSE(Enabled(L"phone"));
    EXPECT_FALSE(Enabled(L"gencode"));
    // Each round first sends an unrelated timer id, which must leave the count alone, then one
    // countdown tick, which lowers it by one: the first round goes from 60 to 59, the last ends at
    // 1.
    for (int left = 59; left >= 1; --left) {
        ::SendMessageW(Hwnd(), WM_TIMER, 7, 0);  // another timer: not a tick
        ASSERT_EQ(Text(L"gencode"), std::to_wstring(left + 1));
        ::SendMessageW(Hwnd(), WM_TIMER, LoginWnd::kCountdownTimer, 0);
        ASSERT_EQ(Text(L"gencode"), std::to_wstring(left));
        EXPECT_TRUE(Enabled(L"code")) << "the code box stays enabled";
    }
    ::SendMessageW(Hwnd(), WM_TIMER, LoginWnd::kCountdownTimer, 0);
    // The 60th tick, after the text reached 1, restores the button's prompt and re-enables the
    // phone box and the button.
    EXPECT_EQ(Text(L"gencode"), L"获取验证码");
    EXPECT_TRUE(Enabled(L"phone"));
    EXPECT_TRUE(Enabled(L"gencode"));
    // KillTimer returning FALSE shows the window already killed the countdown timer on its last
    // tick.
    EXPECT_FALSE(::KillTimer(Hwnd(), LoginWnd::kCountdownTimer)) << "the countdown's timer is gone";
}

TEST_F(LoginWndTest, AFailedCodeRequestShowsTheServersTextAndEndsTheCountdown) {
    // The server refuses exactly one code request with code 1 and a message, which the window must
    // show in a box.
    ASSERT_TRUE(sm_test::StandInScript({{"method", "POST"},
                                        {"path", "/sms/send/code"},
                                        {"times", 1},
                                        {"json", {{"code", 1}, {"msg", "发送过于频繁，请稍后再试"}}}}));
    Control(L"phone")->SetText(L"13812345678");
    EXPECT_EQ(ClickForBox(L"gencode"), L"发送过于频繁，请稍后再试");
    // The controls come back asynchronously after the refusal, so the test pumps until the button
    // is enabled.
    ASSERT_TRUE(dui_test::PumpUntil([&] { return Enabled(L"gencode"); }, 10000));
    EXPECT_TRUE(Enabled(L"phone"));
    EXPECT_EQ(Text(L"gencode"), L"获取验证码");
    // FALSE means the countdown timer no longer exists once the refusal was handled.
    EXPECT_FALSE(::KillTimer(Hwnd(), LoginWnd::kCountdownTimer)) << "the countdown was stopped";
}

TEST_F(LoginWndTest, BoxesForInvalidInputAndAnUnacceptedAgreement) {
    struct Case {
        const wchar_t* phone;
        const wchar_t* code;
        bool agree;
        const wchar_t* button;
        const wchar_t* message;
    };
    // Each case fails one check before any request is made: a short or non-1 phone number, an
    // empty code, or an unticked agreement, whose message differs per button clicked.
    const Case cases[] = {
        {L"1381234567", L"", false, L"gencode", L"手机号无效"},
        {L"2381234567", L"1234", true, L"login", L"手机号无效"},
        {L"13812345678", L"", true, L"login", L"请输入验证码"},
        {L"13812345678", L"1234", false, L"login", L"需要同意《用户协议》和《隐私政策》才能进行手机验证码登录"},
        {L"", L"", false, L"qq", L"需要同意《用户协议》和《隐私政策》才能进行QQ登录"},
        {L"", L"", false, L"wechat", L"需要同意《用户协议》和《隐私政策》才能进行微信登录"},
    };
    // One window serves every case, so all three inputs are set anew each round.
    for (const Case& c : cases) {
        Control(L"phone")->SetText(c.phone);
        Control(L"code")->SetText(c.code);
        SetAgree(c.agree);
        EXPECT_EQ(ClickForBox(c.button), c.message);
        EXPECT_TRUE(::IsWindowVisible(Hwnd())) << "the window stays";
        // The login button stays enabled, so no login was started.
        EXPECT_TRUE(Enabled(L"login"));
    }
    // No QR polls reached the server, so neither the qq nor the wechat click began a login without
    // the agreement.
    EXPECT_EQ(sm_test::StandInQrPolls("qq"), 0);
    EXPECT_EQ(sm_test::StandInQrPolls("wechat"), 0);
}

TEST_F(LoginWndTest, PhoneLoginFailureReenablesSuccessHidesLogoutClears) {
    // Sets the code the server accepts, which the second login below uses.
    ASSERT_TRUE(sm_test::StandInAccounts({{"sms_code", "246810"}}));
    Control(L"phone")->SetText(L"13812345678");
    SetAgree(true);

    // A wrong code, answered late: every control disabled while the login
    // runs, then back.
    ASSERT_TRUE(sm_test::StandInScript({{"method", "POST"},
                                        {"path", "/login/sms"},
                                        {"times", 1},
                                        {"delay_ms", 1500},
                                        {"json", {{"code", 1}, {"msg", "验证码错误"}}}}));
    Control(L"code")->SetText(L"111111");
    // The message count so far, so the wait below looks for exactly one new message, the failed
    // login's result.
    size_t before = listener.Messages().size();
    // The controls are disabled at the click, well before the answer delayed 1.5 seconds, so the
    // loop below sees them disabled.
    ASSERT_TRUE(ClickAndWait(L"login", [&] { return !Enabled(L"login"); }));
    for (LPCWSTR name : {L"phone", L"code", L"gencode", L"agree", L"wechat", L"qq"}) EXPECT_FALSE(Enabled(name));
    ASSERT_TRUE(listener.WaitForCount(before + 1));
    // The controls come back only after the answer; the code button also gets its prompt text
    // back.
    ASSERT_TRUE(dui_test::PumpUntil([&] { return Enabled(L"login"); }, 10000));
    for (LPCWSTR name : {L"phone", L"code", L"gencode", L"agree", L"wechat", L"qq"}) EXPECT_TRUE(Enabled(name));
    EXPECT_EQ(Text(L"gencode"), L"获取验证码");
    EXPECT_TRUE(::IsWindowVisible(Hwnd()));

    // The right code signs in and hides the window.
    ASSERT_TRUE(sm_test::StandInScript(
        {{"method", "GET"},
         {"path", "/user/info"},
         {"times", 1},
         {"json", {{"code", 0}, {"msg", "ok"}, {"data", {{"userId", 5}, {"nickname", "n"}, {"avatar", ""}}}}}}));
    Control(L"code")->SetText(L"246810");
    // A successful login shows as the window hiding.
    ASSERT_TRUE(ClickAndWait(L"login", [&] { return !::IsWindowVisible(Hwnd()); }));

    // A logout empties the input, unselects the agreement and enables all.
    before = listener.Messages().size();
    // The logout reaches the window as a message, and the input is cleared when the window handles
    // it, hence the pump below.
    Manager().Logout("test");
    ASSERT_TRUE(listener.WaitForCount(before + 1));
    ASSERT_TRUE(dui_test::PumpUntil([&] { return Text(L"phone").empty(); }, 10000));
    EXPECT_EQ(Text(L"code"), L"");
    EXPECT_FALSE(static_cast<DuiLib::COptionUI*>(Control(L"agree"))->IsSelected());
    for (LPCWSTR name : {L"phone", L"code", L"gencode", L"login", L"agree", L"wechat", L"qq"})
        EXPECT_TRUE(Enabled(name));
}

TEST_F(LoginWndTest, AFailedCodeRequestAfterTheCountdownEndedShowsNothing) {
    // The refusal is delayed 3 seconds, long enough for the whole countdown to be ticked by hand
    // before it arrives.
    ASSERT_TRUE(sm_test::StandInScript({{"method", "POST"},
                                        {"path", "/sms/send/code"},
                                        {"times", 1},
                                        {"delay_ms", 3000},
                                        {"json", {{"code", 1}, {"msg", "发送过于频繁，请稍后再试"}}}}));
    Control(L"phone")->SetText(L"13812345678");
    const size_t before = listener.Messages().size();
    ASSERT_TRUE(ClickAndWait(L"gencode", [&] { return Text(L"gencode") == L"60"; }));
    // The countdown runs out while the server has not answered yet.
    ASSERT_NE(::SetTimer(Hwnd(), LoginWnd::kCountdownTimer, 0x7FFFFFFF, nullptr), 0u);
    // kCountdownSeconds ticks run the countdown to its end, as 60 ticks went from 60 to the prompt
    // in the first test.
    for (int tick = 0; tick < LoginWnd::kCountdownSeconds; ++tick) {
        ::SendMessageW(Hwnd(), WM_TIMER, LoginWnd::kCountdownTimer, 0);
    }
    ASSERT_EQ(Text(L"gencode"), L"获取验证码");
    ASSERT_TRUE(Enabled(L"gencode"));
    ASSERT_EQ(sm_test::StandInRequests().size(), 1u) << "the request is still waiting for its answer";

    // Its late refusal stops no timer: logged, no box, nothing changed.
    auto killFailed = [] {
        // The late refusal tries to stop a timer already killed at the last tick; the window logs
        // that KillTimer failed, found here by its source file and the line's prefix.
        for (const auto& line : sm_test::AccountLog().Lines()) {
            if (line.file == "login_wnd.cpp" && line.text.rfind("KillTimer failed, last error ", 0) == 0) return true;
        }
        return false;
    };
    ASSERT_TRUE(dui_test::PumpUntil(killFailed, 15000));
    ASSERT_TRUE(listener.WaitForCount(before + 1));
    // The listener got the refusal as WM_USER_PHONE_CODE with wParam 0.
    EXPECT_EQ(listener.Messages()[before].message, static_cast<UINT>(WM_USER_PHONE_CODE));
    EXPECT_EQ(listener.Messages()[before].wParam, 0u);
    // A short pump gives any box time to appear before the check that none did.
    dui_test::Pump(200);
    EXPECT_EQ(::FindWindowW(L"sunmere_common_msgbox_wnd", nullptr), nullptr);
    EXPECT_EQ(Text(L"gencode"), L"获取验证码");
    for (LPCWSTR name : {L"phone", L"code", L"gencode", L"login"}) EXPECT_TRUE(Enabled(name));
    EXPECT_TRUE(::IsWindowVisible(Hwnd()));
}

TEST_F(LoginWndTest, QqAndWechatHandTheLoginOverAndHide) {
    // PrivateUrlScheme makes an https open write its URL into this file, so the page the login
    // opens in the browser can be read back.
    const std::wstring opened = sm::ExeDir() + L"\\opened_url.txt";
    sm_test::PrivateUrlScheme scheme(L"https", opened);
    ASSERT_TRUE(scheme.Ok());
    for (const char* kind : {"qq", "wechat"}) {
        SCOPED_TRACE(kind);
        ::DeleteFileW(opened.c_str());
        // Each kind starts from a reset server, so the QR poll count and the token belong to that
        // kind alone.
        ASSERT_TRUE(sm_test::StandInReset());
        ASSERT_TRUE(sm_test::StandInAccounts({{"page_url", "https://login.example/page"}}));
        // The previous round hid the window and logged out, so it is shown again and the agreement
        // ticked anew.
        wnd_->ShowWindow(true, true);
        SetAgree(true);
        const size_t before = listener.Messages().size();
        // Clicking the kind's button hides the window; the login then goes on outside the window.
        ASSERT_TRUE(ClickAndWait(sm::ToWString(kind).c_str(), [&] { return !::IsWindowVisible(Hwnd()); }));

        // The account thread opened the login page and got the token.
        ASSERT_TRUE(dui_test::PumpUntil([&] { return listener.Messages().size() > before; }, 30000));
        const sm_test::AccountMessage m = listener.Messages()[before];
        EXPECT_EQ(m.message, static_cast<UINT>(WM_USER_LOGIN));
        EXPECT_EQ(m.wParam, 1u) << m.text;
        // The token must begin with smtk-, the kind and a dash, e.g. smtk-qq- for the first round.
        EXPECT_EQ(m.user.token.rfind(std::string("smtk-") + kind + "-", 0), 0u) << m.user.token;
        EXPECT_GE(sm_test::StandInQrPolls(kind), 1);
        // The opened URL is the configured page address with a state query appended.
        EXPECT_EQ(sm_test::ReadFileBytes(opened).rfind("https://login.example/page?state=", 0), 0u);
        EXPECT_FALSE(::IsWindowVisible(Hwnd()));

        // The logout reaches this window too: it unselects the agreement.
        Manager().Logout("next");
        auto* agree = static_cast<DuiLib::COptionUI*>(Control(L"agree"));
        // Waits for the logout to reach the window and clear the agreement, so the next round
        // starts unticked.
        ASSERT_TRUE(dui_test::PumpUntil([&] { return !agree->IsSelected(); }, 10000));
    }
    ::DeleteFileW(opened.c_str());
}

// The login window's own skin with its agreement addresses moved to a test
// host; the handler of https records what "the browser" was asked to open.
const char kTestPages[] = "https://agreement.example/";

// The same window, loading the rewritten skin copy instead of its own skin.
class LoginWithTestLinks : public LoginWnd {
  protected:
    LPCWSTR GetSkinFile() const override { return L"login/test_links.xml"; }
};

class LoginWndLinkTest : public LoginWndTest {
  protected:
    // Copies the login skin with every kLegalPagesBase replaced by kTestPages, writes it beside
    // the original as test_links.xml, and returns a window that loads that copy; the file name
    // after the base stays.
    std::unique_ptr<LoginWnd> MakeWindow() override {
        std::string skin = sm_test::ReadFileBytes(ui_test::ResourceDir() + L"login\\ui.xml");
        const std::string real = ui_test::kLegalPagesBase;
        // Searching again from at is enough because kTestPages does not contain the replaced base,
        // so replaced text is never matched again.
        for (size_t at = skin.find(real); at != std::string::npos; at = skin.find(real, at)) {
            skin.replace(at, real.size(), kTestPages);
        }
        // EXPECT rather than ASSERT, since gtest's ASSERT can only be used in functions returning
        // void.
        EXPECT_TRUE(sm_test::WriteFileBytes(ui_test::ResourceDir() + L"login\\test_links.xml", skin));
        return std::make_unique<LoginWithTestLinks>();
    }

    // Screen point inside link `index` of the agreement text.
    POINT LinkPoint(int index) {
        auto* text = static_cast<DuiLib::CTextUI*>(Control(L"agreement"));
        const RECT& rc = text->GetPos();
        // Scans the agreement text in 2-pixel steps, row by row from the top, for the first point
        // that LinkAt maps to index.
        for (int y = rc.top; y < rc.bottom; y += 2) {
            for (int x = rc.left; x < rc.right; x += 2) {
                if (text->LinkAt(POINT{x, y}) != index) continue;
                // One pixel further in, then turned into a screen point for Click.
                POINT pt{x + 1, y + 1};
                ::ClientToScreen(Hwnd(), &pt);
                return pt;
            }
        }
        // Returned when no point belongs to the link; the test asserts x >= 0 before clicking.
        return POINT{-1, -1};
    }
};

TEST_F(LoginWndLinkTest, AgreementLinksOpenTheirPagesInTheBrowser) {
    const std::wstring output = sm::ExeDir() + L"\\opened_url.txt";
    sm_test::PrivateUrlScheme scheme(L"https", output);
    ASSERT_TRUE(scheme.Ok());
    const char* expected[] = {"https://agreement.example/user.html", "https://agreement.example/privacy.html"};
    // Index 0 is the user agreement link and 1 the privacy link, in the order of expected.
    for (int index = 0; index < 2; ++index) {
        ::DeleteFileW(output.c_str());
        POINT pt = LinkPoint(index);
        ASSERT_GE(pt.x, 0) << "link " << index;
        dui_test::Click(pt);
        std::string opened;
        dui_test::PumpUntil(
            [&] {
                // The file may exist before its text is written, so an empty read keeps polling;
                // after 60 seconds opened stays as read and the EXPECT below fails.
                if (::GetFileAttributesW(output.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
                opened = sm_test::ReadFileBytes(output);
                return !opened.empty();
            },
            60000);
        EXPECT_EQ(opened, expected[index]);
    }
    ::DeleteFileW(output.c_str());
}

// Both windows that link to the legal pages use the maker's addresses.
TEST(LegalPages, SkinsLinkTheMakersAddresses) {
    ui_test::UseProgramResources();
    // The settings page's skin and the login window's skin, the two that link to the legal pages.
    for (const wchar_t* file : {L"main\\settings.xml", L"login\\ui.xml"}) {
        const std::string skin = sm_test::ReadFileBytes(ui_test::ResourceDir() + file);
        SCOPED_TRACE(sm::ToUtf8(file));
        // A link in the skin text has the form {a address}label{/a}; each address must appear with
        // its own label.
        EXPECT_NE(skin.find(std::string("{a ") + ui_test::kUserAgreementUrl + "}《用户协议》{/a}"), std::string::npos);
        EXPECT_NE(skin.find(std::string("{a ") + ui_test::kPrivacyPolicyUrl + "}《隐私政策》{/a}"), std::string::npos);
        int links = 0;
        // Searching from at + 1 moves past the match just counted; a count of exactly 2 means the
        // two links checked above are the only ones.
        for (size_t at = skin.find("{a "); at != std::string::npos; at = skin.find("{a ", at + 1)) ++links;
        EXPECT_EQ(links, 2) << "no other link";
    }
}

}  // namespace
