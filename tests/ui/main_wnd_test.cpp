// The main window driven by real input on the test's thread, with the account
// manager signed in and out against the stand-in: the languages chosen from
// the combos and stored, an unknown stored language, the engine label, the
// notice link, the account area, "launch" signed out and signed in (float
// mode and its one-time introduction), a kick, a failed login, the page
// buttons, and closing a window that is not there.

#include "ui/main_wnd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "tests/config/settings_test_util.h"
#include "tests/support/account_test.h"
#include "tests/support/log_capture.h"
#include "tests/support/standin.h"
#include "tests/support/test_files.h"
#include "tests/support/url_scheme.h"
#include "tests/ui/main_wnd_test_util.h"
#include "tests/ui/page_test_util.h"
#include "ui/login_wnd.h"
#include "ui/result_float_wnd.h"
#include "ui/result_wnd.h"
#include "utils/sm_string.h"

namespace {

using ui_test::Config;
using ui_test::Main;
using ui_test::MainControl;

// Reads the settings file back in the flat form the tests compare with, fields joined by |. The
// first field is the stored token and is empty when signed out.
std::string SettingsFlat() { return sm_test::FlatOf(sm_test::ReadFileBytes(ui_test::SettingsPath())); }

// Each test starts with no settings file, no hot keys, source jap, target chs, the horizontal
// engine, no token, and tip false, meaning the float-mode introduction has not yet been shown.
class MainWndTest : public sm_test::AccountTest {
  protected:
    void SetUp() override {
        sm_test::AccountTest::SetUp();
        ui_test::UseProgramResources();
        // Removing the file lets a test check that opening the window writes nothing.
        ASSERT_TRUE(sm_test::RemoveTree(ui_test::SettingsPath()));
        // No hot keys: the one-time conflict check finds nothing to report here.
        Config().conf().shortcut().translate("");
        Config().conf().shortcut().region("");
        Config().conf().lang().src("jap");
        Config().conf().lang().dst("chs");
        Config().conf().engine("horizontal");
        Config().conf().tip(false);
        Config().user().token("");
    }
    void TearDown() override {
        // The button is released first so that no held left button carries over into the next
        // test. The window is then closed before the account fixture is torn down.
        dui_test::LeftUp();
        ui_test::CloseMain();
        sm_test::AccountTest::TearDown();
        sm_test::RemoveTree(ui_test::SettingsPath());
    }

    // Opens the main window as a listener of the account manager.
    HWND Open() {
        HWND hwnd = ui_test::OpenMain();
        // As a listener, the window receives the account manager's notices, and those notices
        // drive the account area.
        if (hwnd) Manager().AddListener(hwnd);
        return hwnd;
    }

    // Runs `script` on a thread of its own while this thread pumps; true when
    // it finished and returned true.
    static bool Drive(const std::function<bool()>& script) {
        // The script runs off this thread because its clicks and waits block, while this thread
        // must keep pumping the window's messages.
        std::atomic<bool> done{false}, ok{false};
        std::thread driver([&] {
            ok = script();
            done = true;
        });
        // Pumps for at most 60 s until the script reports that it is done.
        bool finished = dui_test::PumpUntil([&] { return done.load(); }, 60000);
        if (!finished) ::PostThreadMessageW(::GetCurrentThreadId(), WM_NULL, 0, 0);
        driver.join();
        // Read after join, so the value is the script's own answer.
        return ok.load();
    }

    ui_test::UiCaller caller_;
};

// Each status helper reads the control named after the combo plus a suffix. It returns "?" when
// that control is missing, so a missing control fails the comparison instead of dereferencing
// null.
std::wstring StatusName(const wchar_t* combo) {
    auto* label = MainControl<DuiLib::CLabelUI>((std::wstring(combo) + L"_status_name").c_str());
    return label ? label->GetText().Str() : L"?";
}

std::wstring StatusCode(const wchar_t* combo) {
    // The language code is held as the user data of the status container, not as text.
    auto* status = MainControl<DuiLib::CContainerUI>((std::wstring(combo) + L"_status").c_str());
    return status ? status->GetUserData().Str() : L"?";
}

std::wstring StatusIcon(const wchar_t* combo) {
    DuiLib::CControlUI* icon = MainControl((std::wstring(combo) + L"_status_icon").c_str());
    return icon ? icon->GetBkImage() : L"?";
}

int Selected(const wchar_t* combo) {
    auto* control = MainControl<DuiLib::CComboUI>(combo);
    // Returns -2 for a missing combo, which no real selection state can equal.
    return control ? control->GetCurSel() : -2;
}

// Opens the combo's list with a click, closes it with Escape and moves the
// choice one item down with the arrow key, as a user at the keyboard does.
void ChooseNextWithKeyboard(const ui_test::UiCaller& caller, const wchar_t* combo) {
    // Input comes from another thread while this one pumps, because the combo's list can open and
    // take keys only while its messages are processed.
    std::thread input([&] {
        ui_test::ClickControl(caller, Main().GetHWND(), combo);
        ::Sleep(200);
        // Escape closes the list without choosing. The Down arrow then acts on the closed combo
        // and moves its selection one item down.
        dui_test::Key(VK_ESCAPE);
        dui_test::Key(VK_DOWN);
    });
    // The condition is never true, so this pumps the full 800 ms, which covers the 200 ms sleep
    // and both keys.
    dui_test::PumpUntil([] { return false; }, 800);
    input.join();
    dui_test::Pump(200);
}

TEST_F(MainWndTest, ChoosingALanguageStoresBothCodesAndRewritesTheSettingsFile) {
    ASSERT_TRUE(Open());
    // The stored jap is item 3 of the list, so one step down reaches item 4, kor.
    EXPECT_EQ(Selected(L"lang_src"), 3);
    EXPECT_EQ(StatusName(L"lang_src"), L"日语");
    EXPECT_EQ(StatusCode(L"lang_src"), L"jap");
    EXPECT_NE(StatusIcon(L"lang_src").find(L"main/lang/jap.png"), std::wstring::npos);
    EXPECT_EQ(StatusName(L"lang_dst"), L"简体中文");
    EXPECT_FALSE(ui_test::SettingsFileExists());  // opening stores nothing

    ChooseNextWithKeyboard(caller_, L"lang_src");
    EXPECT_EQ(Selected(L"lang_src"), 4);
    EXPECT_EQ(StatusName(L"lang_src"), L"韩语");
    EXPECT_EQ(StatusCode(L"lang_src"), L"kor");
    EXPECT_NE(StatusIcon(L"lang_src").find(L"main/lang/kor.png"), std::wstring::npos);
    EXPECT_EQ(Config().conf().lang().src(), "kor");
    EXPECT_EQ(Config().conf().lang().dst(), "chs");
    // The whole file is rewritten with both codes even though only the source changed. There is no
    // token yet, so the first field is empty.
    EXPECT_EQ(SettingsFlat(), "|kor|chs|0,0,0,0|horizontal|cover|||false");

    ChooseNextWithKeyboard(caller_, L"lang_dst");
    EXPECT_EQ(StatusName(L"lang_dst"), L"繁体中文");
    EXPECT_EQ(Config().conf().lang().src(), "kor");
    EXPECT_EQ(Config().conf().lang().dst(), "cht");
    EXPECT_EQ(SettingsFlat(), "|kor|cht|0,0,0,0|horizontal|cover|||false");
}

// Unknown or empty stored codes show item 0, chs, in both combos, while the configuration keeps
// the stored values untouched and no file is written.
TEST_F(MainWndTest, AnUnknownStoredLanguageSelectsTheFirstItemAndStoresNothing) {
    Config().conf().lang().src("xyz");
    Config().conf().lang().dst("");
    ASSERT_TRUE(Open());
    for (const wchar_t* combo : {L"lang_src", L"lang_dst"}) {
        EXPECT_EQ(Selected(combo), 0);
        EXPECT_EQ(StatusName(combo), L"简体中文");
        EXPECT_EQ(StatusCode(combo), L"chs");
    }
    EXPECT_EQ(Config().conf().lang().src(), "xyz");
    EXPECT_EQ(Config().conf().lang().dst(), "");
    EXPECT_FALSE(ui_test::SettingsFileExists());
}

// Only "vertical" gives the vertical label. Empty and unknown engine names both fall back to the
// horizontal label. Each case opens a fresh window after setting the engine.
TEST_F(MainWndTest, EngineLabelFollowsTheStoredEngine) {
    const struct {
        const char* engine;
        const wchar_t* label;
    } cases[] = {{"horizontal", L"横排翻译引擎"},
                 {"vertical", L"竖排翻译引擎"},
                 {"", L"横排翻译引擎"},
                 {"diagonal", L"横排翻译引擎"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.engine);
        Config().conf().engine(c.engine);
        ASSERT_TRUE(Open());
        EXPECT_EQ(MainControl(L"engine")->GetText().Str(), c.label);
        ui_test::CloseMain();
    }
}

// A "/banner/list" reply with one home notice.
std::string NoticeReply(const std::string& title, const std::string& url) {
    // The action travels as a JSON string inside the banner, so it is serialised with dump()
    // before it is placed in the reply.
    nlohmann::json action = {{"params", {{"url", url}}}};
    nlohmann::json reply = {
        {"code", 0},
        {"msg", "ok"},
        {"data", {{"banners", {{{"bannerCode", "home_notice_1"}, {"title", title}, {"action", action.dump()}}}}}}};
    return reply.dump();
}

// A screen point on the notice's link.
POINT OnNoticeLink() {
    RECT rc = MainControl(L"notice")->GetPos();
    // 24 px in from the notice's left edge, at mid-height. The point is in client coordinates and
    // is converted to screen coordinates below for the synthesised click.
    POINT onLink{rc.left + 24, (rc.top + rc.bottom) / 2};
    ::ClientToScreen(Main().GetHWND(), &onLink);
    return onLink;
}

TEST_F(MainWndTest, NoticeLinkOpensItsAddressThroughTheBrowser) {
    const std::wstring output = sm::ExeDir() + L"\\notice_urls.txt";
    sm_test::RemoveTree(output);
    // The https scheme is routed to write each opened address into output, so the test can read
    // back which address the click opened.
    sm_test::PrivateUrlScheme scheme(L"https", output);
    ASSERT_TRUE(scheme.Ok());
    // Parsed before Open, so the window built next shows this notice.
    Config().ParseHomeNotice(NoticeReply(u8"新版本上线", "https://notice.example/n1"));
    ASSERT_TRUE(Open());
    Config().ParseHomeNotice(NoticeReply("", ""));  // the next window shows the skin's text again
    auto* notice = MainControl<DuiLib::CTextUI>(L"notice");
    ASSERT_TRUE(notice);
    // The link markup carries the address in its {a} tag and wraps the title in font and colour
    // tags.
    EXPECT_EQ(notice->GetText().Str(),
              L"{a https://notice.example/n1}{f 微软雅黑 12}{c #FFFFFFFF}新版本上线{/c}{/f}{/a}");
    std::string opened;
    EXPECT_TRUE(Drive([&] {
        dui_test::Click(OnNoticeLink());
        // Polls the output file until something has been written to it.
        return sm_test::WaitUntil([&] {
            opened = sm_test::ReadFileBytes(output);
            return !opened.empty();
        });
    }));
    EXPECT_EQ(opened, "https://notice.example/n1");
}

// A notice linking to a program (here one beside the test) does not start
// it: the link is refused as no web address, and the user is told that the
// page could not be opened.
TEST_F(MainWndTest, ANoticeLinkThatIsNoWebAddressIsNotOpened) {
    // A path to an executable beside the test, UTF-8 encoded, used as the link's address.
    const std::string program = sm::ToUtf8(sm::ExeDir() + L"\\url_recorder.exe");
    Config().ParseHomeNotice(NoticeReply(u8"新版本上线", program));
    ASSERT_TRUE(Open());
    Config().ParseHomeNotice(NoticeReply("", ""));
    sm_test::LogCapture log;
    std::wstring message;
    EXPECT_TRUE(Drive([&] {
        dui_test::Click(OnNoticeLink());
        HWND box = ui_test::WaitForWindow(L"sunmere_common_msgbox_wnd", 10000);
        if (!box) return false;
        message = ui_test::ControlText(caller_, box, L"msg");
        return ui_test::ClickControl(caller_, box, L"ok") && ui_test::WaitGone(box);
    }));
    EXPECT_EQ(message, L"打开协议网页失败");
    // Exactly one refusal line is logged for the single click.
    EXPECT_EQ(log.Count("url " + program + " is not an http or https address, not opened"), 1);
}

TEST_F(MainWndTest, AccountAreaShowsTheNicknameSignedInAndTheLoginButtonSignedOut) {
    ASSERT_TRUE(Open());
    auto* login = MainControl(L"login");
    auto* nick = MainControl(L"nick");
    ASSERT_TRUE(login && nick);
    EXPECT_TRUE(login->IsVisible());
    EXPECT_FALSE(nick->IsVisible());

    ASSERT_TRUE(SignIn("tk-main", {{"userId", 5}, {"nickname", u8"森湄用户"}, {"avatar", ""}}));
    // Sign-in reaches the window as a listener message, so the test pumps until the nickname
    // shows.
    ASSERT_TRUE(dui_test::PumpUntil([&] { return nick->IsVisible(); }, 10000));
    EXPECT_FALSE(login->IsVisible());
    EXPECT_EQ(nick->GetText().Str(), L"森湄用户");
    EXPECT_EQ(nick->GetFixedWidth(), 60);  // 4 units x 12 + 12
    for (const wchar_t* name : {L"contact", L"help", L"settings"}) EXPECT_TRUE(MainControl(name)->IsVisible());
    EXPECT_EQ(Config().user().token(), "tk-main");
    // The token is now the first field of the rewritten file.
    EXPECT_EQ(SettingsFlat(), "tk-main|jap|chs|0,0,0,0|horizontal|cover|||false");

    // Counting the messages first makes the wait below cover just the one logout notice.
    const size_t before = listener.Messages().size();
    Manager().Logout("test");
    ASSERT_TRUE(listener.WaitForCount(before + 1));
    ASSERT_TRUE(dui_test::PumpUntil([&] { return login->IsVisible(); }, 10000));
    EXPECT_FALSE(nick->IsVisible());
    EXPECT_EQ(nick->GetText().Str(), L"");
    EXPECT_EQ(Config().user().token(), "");
    // Logging out rewrites the file with an empty token field.
    EXPECT_EQ(SettingsFlat(), "|jap|chs|0,0,0,0|horizontal|cover|||false");
}

// The class of the first visible window of `classes` that shows, or "" when none does.
std::wstring WaitForOneOf(std::initializer_list<LPCWSTR> classes, HWND& found) {
    // Checks the classes in list order on each poll. When none becomes visible within WaitUntil's
    // wait, it returns an empty string and leaves found null.
    found = nullptr;
    std::wstring name;
    sm_test::WaitUntil([&] {
        for (LPCWSTR windowClass : classes) {
            HWND hwnd = ::FindWindowW(windowClass, nullptr);
            if (hwnd && ::IsWindowVisible(hwnd)) {
                found = hwnd;
                name = windowClass;
                return true;
            }
        }
        return false;
    });
    return name;
}

// A nickname of any length, with any characters, stays in its own place, cut
// with an ellipsis: contact, help and settings stay where they stand signed
// out, and a click where settings stands opens the settings page.
TEST_F(MainWndTest, ALongNicknameLeavesEveryFooterButtonInPlace) {
    HWND main = Open();
    ASSERT_TRUE(main);
    const wchar_t* const footer[] = {L"contact", L"help", L"settings"};
    RECT signedOut[3];
    // The positions signed out are the reference that every signed-in case is compared with.
    for (int i = 0; i < 3; ++i) signedOut[i] = MainControl(footer[i])->GetPos();
    std::string forty;
    for (int i = 0; i < 40; ++i) forty += u8"森";
    std::string long100k;
    for (int i = 0; i < 100000; ++i) long100k += u8"湄";
    const struct {
        const char* what;
        std::string nickname;
        std::wstring shown;
    } cases[] = {
        {"40 Chinese characters", forty, sm::ToUnicodeW(forty)},
        {"100,000 characters", long100k, sm::ToUnicodeW(long100k)},
        {"colours, a bell and a line break", u8"\x1b[31m红色\x07名字\r\n第二行\x1b[0m", L"红色名字 第二行"},
    };
    auto* nick = MainControl(L"nick");
    auto* login = MainControl(L"login");
    ASSERT_TRUE(nick && login);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(SignIn("tk-long", {{"userId", 6}, {"nickname", c.nickname}, {"avatar", ""}}));
        ASSERT_TRUE(dui_test::PumpUntil([&] { return nick->IsVisible(); }, 10000));
        // A short pump lets the layout settle after the nickname becomes visible.
        dui_test::Pump(100);
        EXPECT_EQ(nick->GetText().Str(), c.shown);
        const RECT& rc = nick->GetPos();
        // The nickname's right edge may touch contact's left edge but must not pass it.
        EXPECT_LE(rc.right, signedOut[0].left) << "the nickname reaches over contact";
        for (int i = 0; i < 3; ++i) {
            const RECT& now = MainControl(footer[i])->GetPos();
            EXPECT_TRUE(::EqualRect(&now, &signedOut[i])) << sm::ToUtf8(footer[i]) << " moved";
        }
        // Clicks the centre of where settings stood when signed out. The user page is also
        // watched, so a click that lands on the nickname is reported as the wrong page instead of
        // as a timeout.
        POINT settings{(signedOut[2].left + signedOut[2].right) / 2, (signedOut[2].top + signedOut[2].bottom) / 2};
        ::ClientToScreen(main, &settings);
        std::wstring opened;
        EXPECT_TRUE(Drive([&] {
            dui_test::Click(settings);
            HWND page = nullptr;
            opened = WaitForOneOf({L"sunmere_main_settings_wnd", L"sunmere_main_user_wnd"}, page);
            return page && ui_test::ClickControl(caller_, page, L"close") && ui_test::WaitGone(page);
        }));
        EXPECT_EQ(opened, L"sunmere_main_settings_wnd");

        const size_t before = listener.Messages().size();
        // Logging out before the next case means each SignIn starts from the signed-out state.
        Manager().Logout("next");
        ASSERT_TRUE(listener.WaitForCount(before + 1));
        ASSERT_TRUE(dui_test::PumpUntil([&] { return login->IsVisible(); }, 10000));
    }
}

// The login window of the process, made once and left hidden.
LoginWnd& Login() {
    LoginWnd& login = *sm::Singleton<LoginWnd>::Instance();
    // Created only while no window exists, so every later test reuses the same hidden window.
    if (!::IsWindow(login.GetHWND())) login.Create(nullptr, L"森湄翻译-登录", WS_POPUP, WS_EX_TOOLWINDOW);
    return login;
}

TEST_F(MainWndTest, LaunchSignedOutAsksToLogInAndNeverHidesTheWindow) {
    HWND main = Open();
    ASSERT_TRUE(main);
    HWND login = Login().GetHWND();
    ASSERT_TRUE(login);
    // Whatever the answer, the main window stays visible, and only "now" leaves the login window
    // shown.
    for (const wchar_t* answer : {L"later", L"close", L"now"}) {
        SCOPED_TRACE(answer);
        // Hidden before each answer, so the visibility checked afterwards reflects that answer
        // alone.
        Login().ShowWindow(false, false);
        bool mainVisibleDuringHint = false;
        std::wstring title;
        EXPECT_TRUE(Drive([&] {
            if (!ui_test::ClickControl(caller_, main, L"launch")) return false;
            HWND hint = ui_test::WaitForWindow(L"sunmere_main_login_wnd");
            if (!hint) return false;
            title = ui_test::WindowText(hint);
            mainVisibleDuringHint = ::IsWindowVisible(main) != FALSE;
            return ui_test::ClickControl(caller_, hint, answer) && ui_test::WaitGone(hint);
        }));
        dui_test::Pump(200);
        EXPECT_EQ(title, L"森湄翻译-登录提示");
        EXPECT_TRUE(mainVisibleDuringHint);
        EXPECT_TRUE(::IsWindowVisible(main));
        EXPECT_EQ(::IsWindowVisible(login) != FALSE, std::wstring(answer) == L"now");
    }
    Login().ShowWindow(false, false);
}

// The float ball of the result window, when it is shown.
HWND VisibleFloatBall() {
    ResultFloatWnd* ball = sm::Singleton<ResultWnd>::Instance()->Float();
    // Float() may return null, and a ball that exists but is hidden also counts as none.
    return ball && ::IsWindowVisible(ball->GetHWND()) ? ball->GetHWND() : nullptr;
}

TEST_F(MainWndTest, LaunchSignedInEntersFloatModeAndIntroducesTheBallOnce) {
    ResultWnd& result = *sm::Singleton<ResultWnd>::Instance();
    // The result window is made once per process, and the float ball is read from it.
    if (!::IsWindow(result.GetHWND())) result.Create(nullptr, L"森湄翻译-结果", WS_POPUP, WS_EX_TOOLWINDOW);
    HWND main = Open();
    ASSERT_TRUE(main);
    nlohmann::json user = {{"userId", 9}, {"nickname", "N"}, {"avatar", ""}};
    ASSERT_TRUE(SignIn("tk-float", user));
    // The ball shows before the main window hides, and the main window before the ball goes.
    ui_test::HideWatch watch;
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        // One GET /user/info reply is queued for each launch (times 1).
        ASSERT_TRUE(sm_test::StandInScript({{"method", "GET"},
                                            {"path", "/user/info"},
                                            {"times", 1},
                                            {"json", {{"code", 0}, {"msg", "ok"}, {"data", user}}}}));
        bool mainHidden = false, ballShown = false;
        std::wstring boxTitle, boxText;
        EXPECT_TRUE(Drive([&] {
            if (!ui_test::ClickControl(caller_, main, L"launch")) return false;
            mainHidden = ui_test::WaitVisible(main, false);
            ballShown = sm_test::WaitUntil([] { return VisibleFloatBall() != nullptr; });
            // The introduction comes now or never.
            HWND box = ui_test::WaitForWindow(L"sunmere_common_msgbox_wnd", 1500);
            // No box still counts as success here. The launch-specific expectations below decide
            // whether that was right.
            if (!box) return true;
            // Joins the window text and the title control with | so that one comparison checks
            // both.
            boxTitle = ui_test::WindowText(box) + L"|" + ui_test::ControlText(caller_, box, L"title");
            boxText = ui_test::ControlText(caller_, box, L"msg");
            return ui_test::ClickControl(caller_, box, L"ok") && ui_test::WaitGone(box);
        }));
        EXPECT_TRUE(mainHidden);
        EXPECT_TRUE(ballShown);
        if (launch == 0) {
            EXPECT_EQ(boxTitle, L"森湄翻译-对话框|悬浮球功能介绍");
            EXPECT_EQ(boxText, L"左键点击悬浮球开始翻译，右键点击悬浮球修改翻译区域");
        } else {
            EXPECT_EQ(boxTitle, L"");
        }
        // After the first launch tip stays true, and the file's last field records it.
        EXPECT_TRUE(Config().conf().tip());
        EXPECT_EQ(SettingsFlat(), "tk-float|jap|chs|0,0,0,0|horizontal|cover|||true");
        // Showing the main window again ends float mode.
        Main().ShowWindow(true, true);
        EXPECT_TRUE(dui_test::PumpUntil([] { return VisibleFloatBall() == nullptr; }, 5000));
        EXPECT_TRUE(::IsWindowVisible(main));
    }
    EXPECT_EQ(watch.Faults(), std::vector<std::string>());
    EXPECT_GE(watch.Hides(), 5);
}

TEST_F(MainWndTest, AKickLogsOutAndSaysSo) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(SignIn("tk-kick", {{"userId", 3}, {"nickname", "K"}, {"avatar", ""}}));
    ASSERT_TRUE(dui_test::PumpUntil([] { return MainControl(L"nick")->IsVisible(); }, 10000));
    const size_t before = listener.Messages().size();
    std::wstring title, text;
    EXPECT_TRUE(Drive([&] {
        // Sent from another thread, as the HTTP client's report is.
        std::thread report([] { Manager().NotifyListeners(WM_USER_NEED_LOGIN, 0, 0); });
        // The kick notice shows a box, and the script reads its texts and confirms it.
        HWND box = ui_test::WaitForWindow(L"sunmere_common_msgbox_wnd");
        if (box) {
            title = ui_test::ControlText(caller_, box, L"title");
            text = ui_test::ControlText(caller_, box, L"msg");
            ui_test::ClickControl(caller_, box, L"ok");
        }
        report.join();
        return box != nullptr;
    }));
    EXPECT_EQ(title, L"提示");
    EXPECT_EQ(text, L"账号已在新设备登录，本机已退出登录");
    // Two notices arrive in order: the need-login message and then a logout whose text is "kick".
    ASSERT_TRUE(listener.WaitForCount(before + 2));
    EXPECT_EQ(listener.Messages()[before].message, WM_USER_NEED_LOGIN);
    EXPECT_EQ(listener.Messages()[before + 1].message, WM_USER_LOGOUT);
    EXPECT_EQ(listener.Messages()[before + 1].text, "kick");
    ASSERT_TRUE(dui_test::PumpUntil([] { return MainControl(L"login")->IsVisible(); }, 10000));
    EXPECT_FALSE(MainControl(L"nick")->IsVisible());
    // The kick also clears the stored token.
    EXPECT_EQ(Config().user().token(), "");
}

TEST_F(MainWndTest, EveryPageButtonOpensItsPageOverTheMainWindow) {
    HWND main = Open();
    ASSERT_TRUE(main);
    ASSERT_TRUE(SignIn("tk-pages", {{"userId", 4}, {"nickname", "P"}, {"avatar", ""}}));
    ASSERT_TRUE(dui_test::PumpUntil([] { return MainControl(L"nick")->IsVisible(); }, 10000));
    const struct {
        const wchar_t* button;
        const wchar_t* windowClass;
        const wchar_t* title;
        bool mainHidden;
    } cases[] = {
        {L"nick", L"sunmere_main_user_wnd", L"森湄翻译-信息", false},
        {L"contact", L"sunmere_main_contact_wnd", L"森湄翻译-联系", false},
        {L"engine", L"sunmere_main_engine_wnd", L"森湄翻译-引擎", false},
        {L"effect", L"sunmere_main_effect_wnd", L"森湄翻译-效果", false},
        {L"hotkey", L"sunmere_main_shortcut_wnd", L"森湄翻译-快捷键", false},
        {L"settings", L"sunmere_main_settings_wnd", L"森湄翻译-设置", false},
        {L"region", L"sunmere_main_region_wnd", L"森湄翻译-区域", true},
    };
    // Every page shows before the window it replaces hides, and that window
    // takes the activation back before the page goes.
    ui_test::HideWatch watch;
    // Taken once before the loop and used for the pixel sample at the centre, 50 px below the top.
    RECT mainRect{};
    ::GetWindowRect(main, &mainRect);
    for (const auto& c : cases) {
        SCOPED_TRACE(sm::ToUtf8(c.button));
        std::wstring title;
        HWND owner = nullptr;
        bool mainVisible = false;
        // Starts at a value that can never equal the expected 0, so a sample that was never taken
        // fails.
        DWORD overMain = 0xFFFFFFFF;
        EXPECT_TRUE(Drive([&] {
            if (!ui_test::ClickControl(caller_, main, c.button)) return false;
            HWND page = ui_test::WaitForWindow(c.windowClass);
            if (!page) return false;
            title = ui_test::WindowText(page);
            owner = ::GetWindow(page, GW_OWNER);
            // A window the page replaces hides once the page is shown.
            mainVisible = c.mainHidden ? !ui_test::WaitVisible(main, false) : ::IsWindowVisible(main) != FALSE;
            if (c.mainHidden) {
                ::Sleep(200);  // the frozen screen is built as the overlay shows
                overMain = dui_test::ScreenPixel((mainRect.left + mainRect.right) / 2, mainRect.top + 50);
                dui_test::Key(VK_ESCAPE);  // the overlay's way out
            } else if (!ui_test::ClickControl(caller_, page, L"close")) {
                return false;
            }
            return ui_test::WaitGone(page);
        }));
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(owner, main);
        EXPECT_EQ(mainVisible, !c.mainHidden);
        // The overlay's frozen screen leaves the main window out: it shows the
        // black X root of Wine that lies under it, darkened.
        if (c.mainHidden) {
            EXPECT_EQ(overMain, 0u) << std::hex << overMain;
        }
        // Waits for the main window to show again before the next button is clicked.
        EXPECT_TRUE(dui_test::PumpUntil([&] { return ::IsWindowVisible(main) != FALSE; }, 5000));
    }
    EXPECT_EQ(watch.Faults(), std::vector<std::string>());
    EXPECT_GE(watch.Hides(), 8);
}

TEST_F(MainWndTest, TheEngineLabelFollowsTheEnginePage) {
    HWND main = Open();
    ASSERT_TRUE(main);
    EXPECT_TRUE(Drive([&] {
        if (!ui_test::ClickControl(caller_, main, L"engine")) return false;
        HWND page = ui_test::WaitForWindow(L"sunmere_main_engine_wnd");
        return page && ui_test::ClickControl(caller_, page, L"vertical") &&
               ui_test::ClickControl(caller_, page, L"close") && ui_test::WaitGone(page);
    }));
    // Lets the engine page's change reach the main window's label.
    dui_test::Pump(100);
    EXPECT_EQ(MainControl(L"engine")->GetText().Str(), L"竖排翻译引擎");
    EXPECT_EQ(Config().conf().engine(), "vertical");
}

TEST_F(MainWndTest, AFailedLoginShowsTheServersTextAndAnEmptyOneNothing) {
    HWND main = Open();
    ASSERT_TRUE(main);
    for (const std::wstring text : {L"验证码错误", L""}) {
        // The message carries a pointer to a std::string in the local encoding, and the log line
        // is then expected in UTF-8.
        const std::string ansi = sm::ToString(text);
        sm_test::LogCapture log;
        std::wstring title, message;
        EXPECT_TRUE(Drive([&] {
            // SendMessageW blocks until the window has handled the message, so it runs on a thread
            // of its own while the script watches for the box.
            std::thread sender([&] { ::SendMessageW(main, WM_USER_LOGIN, 0, reinterpret_cast<LPARAM>(&ansi)); });
            // The wait is shorter for the empty text, since no box is expected for it.
            HWND box = ui_test::WaitForWindow(L"sunmere_common_msgbox_wnd", text.empty() ? 1500 : 5000);
            if (box) {
                title = ui_test::ControlText(caller_, box, L"title");
                message = ui_test::ControlText(caller_, box, L"msg");
                ui_test::ClickControl(caller_, box, L"ok");
            }
            sender.join();
            return true;
        }));
        EXPECT_EQ(title, text.empty() ? L"" : L"登录失败");
        EXPECT_EQ(message, text);
        // A failed login leaves the login button shown.
        EXPECT_TRUE(MainControl(L"login")->IsVisible());
        EXPECT_EQ(log.Count("login failed, " + sm::ToUtf8(text)), 1);  // logged in UTF-8, as every line
    }
}

TEST_F(MainWndTest, AUserInfoRefreshShowsTheUserAndAFailedOneChangesNothing) {
    HWND main = Open();
    ASSERT_TRUE(main);
    UserInfo user;
    user.token = "tk-info";
    user.loginType = LOGIN_TYPE_TOKEN;
    user.userId = "8";
    user.nickname = "ABC";
    ::SendMessageW(main, WM_USER_INFO, 1, reinterpret_cast<LPARAM>(&user));
    EXPECT_FALSE(MainControl(L"login")->IsVisible());
    EXPECT_TRUE(MainControl(L"nick")->IsVisible());
    EXPECT_EQ(MainControl(L"nick")->GetText().Str(), L"ABC");
    // Three characters give 3 x 12 + 12 = 48, the same rule as the four-character nickname.
    EXPECT_EQ(MainControl(L"nick")->GetFixedWidth(), 48);
    EXPECT_EQ(SettingsFlat(), "tk-info|jap|chs|0,0,0,0|horizontal|cover|||false");

    const std::string error = "network";
    ::SendMessageW(main, WM_USER_INFO, 0, reinterpret_cast<LPARAM>(&error));
    EXPECT_TRUE(MainControl(L"nick")->IsVisible());
    EXPECT_EQ(MainControl(L"nick")->GetText().Str(), L"ABC");
    EXPECT_EQ(Config().user().token(), "tk-info");
    EXPECT_EQ(::FindWindowW(L"sunmere_common_msgbox_wnd", nullptr), nullptr);
}

TEST_F(MainWndTest, CloseOfAWindowNeverMadeOrAlreadyClosedDoesNothing) {
    MainWnd never;
    // Close on a window that was never created leaves the handle null.
    never.Close(0);
    EXPECT_EQ(never.GetHWND(), nullptr);
    HWND hwnd = Open();
    ASSERT_TRUE(hwnd);
    ui_test::CloseMain();
    EXPECT_FALSE(::IsWindow(hwnd));
    // A second Close of the already closed window must do nothing harmful. The tray record is then
    // expected to read cbSize 0.
    Main().Close(0);
    dui_test::Pump(100);
    EXPECT_EQ(Main().TrayRecord().cbSize, 0u);
}

}  // namespace
