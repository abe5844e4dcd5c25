// The tray's exit up to its wait for the transfers in flight, in this
// process: every shown window of the program hides at once, a box open at
// that moment included, and from then on no box or page opens, neither when
// the code asks for one nor for the account server's answers (a refused code
// request, a sign-out with code 10505); each refusal logs what it would have
// shown. The exit cannot be undone, so this executable holds one test.

#include "ui/program_exit.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "logic/user_messages.h"
#include "tests/support/account_test.h"
#include "tests/support/standin.h"
#include "tests/support/test_files.h"
#include "tests/ui/main_wnd_test_util.h"
#include "tests/ui/page_test_util.h"
#include "ui/common_msgbox2_wnd.h"
#include "ui/common_msgbox_wnd.h"
#include "ui/login_wnd.h"
#include "ui/main_contact_wnd.h"
#include "ui/modal_page.h"
#include "ui/result_float_wnd.h"
#include "ui/result_wnd.h"
#include "utils/sm_string.h"

namespace {

using ui_test::Config;
using ui_test::Main;

// Records the windows of this thread that are shown while it lives, by class,
// and closes each: a box or page that opens after all ends its loop again
// instead of hanging the test.
class ShowRecorder {
  public:
    ShowRecorder() {
        t_recorder = this;
        hook_ = ::SetWindowsHookExW(WH_CALLWNDPROC, Hook, nullptr, ::GetCurrentThreadId());
    }
    ~ShowRecorder() {
        if (hook_) ::UnhookWindowsHookEx(hook_);
        t_recorder = nullptr;
    }
    ShowRecorder(const ShowRecorder&) = delete;
    ShowRecorder& operator=(const ShowRecorder&) = delete;
    bool Hooked() const { return hook_ != nullptr; }
    const std::vector<std::wstring>& Shown() const { return shown_; }

  private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && t_recorder && call->message == WM_SHOWWINDOW && call->wParam) {
            wchar_t name[64] = {};
            ::GetClassNameW(call->hwnd, name, 64);
            t_recorder->shown_.push_back(name);
            ::PostMessageW(call->hwnd, WM_CLOSE, 0, 0);
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static thread_local ShowRecorder* t_recorder;
    HHOOK hook_ = nullptr;
    std::vector<std::wstring> shown_;
};

thread_local ShowRecorder* ShowRecorder::t_recorder = nullptr;

class ProgramExitTest : public sm_test::AccountTest {
  protected:
    void SetUp() override {
        sm_test::AccountTest::SetUp();
        ui_test::UseProgramResources();
        Config().conf().shortcut().translate("");
        Config().conf().shortcut().region("");
    }
    void TearDown() override {
        ui_test::CloseMain();
        sm_test::AccountTest::TearDown();
        sm_test::RemoveTree(ui_test::SettingsPath());
    }

    // Whether a line of the log says exactly `text`.
    static bool Logged(const std::string& text) { return sm_test::AccountLog().Count(text) > 0; }

    ui_test::UiCaller caller_;
};

TEST_F(ProgramExitTest, TheExitHidesEveryWindowAndThenOpensNone) {
    // The program's windows, all shown: the main window, the login window,
    // the frozen screen and the float ball, and a box over the main window.
    HWND main = ui_test::OpenMain();
    ASSERT_TRUE(main);
    LoginWnd& login = *sm::Singleton<LoginWnd>::Instance();
    ASSERT_TRUE(login.Create(nullptr, L"森湄翻译-登录", WS_POPUP, WS_EX_TOOLWINDOW));
    login.ShowWindow(true, false);
    ResultWnd& result = *sm::Singleton<ResultWnd>::Instance();
    ASSERT_TRUE(result.Create(nullptr, L"森湄翻译-结果", WS_POPUP, WS_EX_TOOLWINDOW));
    ::ShowWindow(result.GetHWND(), SW_SHOWNOACTIVATE);
    result.Begin();
    ASSERT_TRUE(result.Float());
    HWND ball = result.Float()->GetHWND();
    Manager().AddListener(main);
    Manager().AddListener(login.GetHWND());
    dui_test::Pump(100);
    const std::vector<HWND> windows = {main, login.GetHWND(), result.GetHWND(), ball};
    for (HWND hwnd : windows) ASSERT_TRUE(::IsWindowVisible(hwnd)) << ui_test::WindowText(hwnd);

    // The tray's menu is served inside the box's loop: its exit begins there.
    HWND box = nullptr;
    std::vector<std::wstring> shownAfter;
    ui_test::Driver driver([&] {
        box = ui_test::WaitForWindow(L"sunmere_common_msgbox_wnd");
        if (!box) return false;
        caller_.Call([] { Main().PrepareExit(); });
        for (HWND hwnd : windows) {
            if (::IsWindowVisible(hwnd)) shownAfter.push_back(ui_test::WindowText(hwnd));
        }
        if (::IsWindowVisible(box)) shownAfter.push_back(ui_test::WindowText(box));
        ::PostMessageW(box, WM_CLOSE, 0, 0);
        return ui_test::WaitGone(box);
    });
    CommonMsgBoxWnd::Show(main, L"提示", L"设置翻译区域成功", L"", nullptr);
    ASSERT_TRUE(driver.Join());
    EXPECT_TRUE(ProgramExiting());
    EXPECT_TRUE(shownAfter.empty()) << "still shown: " << sm::ToUtf8(shownAfter.front());
    EXPECT_EQ(result.Float(), nullptr) << "float mode has ended";
    EXPECT_FALSE(::IsWindow(ball));
    EXPECT_EQ(Main().TrayRecord().cbSize, 0u) << "the tray icon is gone";

    // From now on a box or a page returns at once, its window never shown,
    // and logs what it would have shown.
    ShowRecorder shows;
    ASSERT_TRUE(shows.Hooked());
    int actions = 0;
    UINT pageCode = 0;
    using ContactPage = ui_test::CountedPage<MainContactWnd>;
    ContactPage::freed = 0;
    struct Refusal {
        std::function<void()> open;
        std::string logged;
    };
    const Refusal refusals[] = {
        {[&] { CommonMsgBoxWnd::Show(main, L"提示", L"打开帮助网页失败", L"", [&] { ++actions; }); },
         "box not shown, the program is ending: 提示, 打开帮助网页失败"},
        {[&] {
             CommonMsgBox2Wnd::Show(
                 main, L"快捷键", L"检测到您的快捷键被占用：触发翻译", L"关闭", [&] { ++actions; }, L"重新设置",
                 [&] { ++actions; }, [&] { ++actions; });
         },
         "box not shown, the program is ending: 快捷键, 检测到您的快捷键被占用：触发翻译"},
        {[&] { pageCode = OpenModalPage<ContactPage>(main, L"森湄翻译-联系", "no memory for the contact page"); },
         "page 森湄翻译-联系 not shown, the program is ending"},
    };
    for (const Refusal& refusal : refusals) {
        refusal.open();
        EXPECT_TRUE(Logged(refusal.logged)) << refusal.logged;
    }
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(pageCode, kModalPageNotRun);
    EXPECT_EQ(ContactPage::freed, 1) << "the page is freed with its window";

    // The account server answers a code request during the exit, with "signed
    // in elsewhere": the login window's countdown runs, so its refusal would
    // be shown, and the main window would say that the account was signed out.
    ASSERT_TRUE(sm_test::StandInScript({{"method", "POST"},
                                        {"path", "/sms/send/code"},
                                        {"times", 1},
                                        {"json", {{"code", 10505}, {"msg", "已在其他设备登录"}}}}));
    ASSERT_NE(::SetTimer(login.GetHWND(), LoginWnd::kCountdownTimer, 0x7FFFFFFF, nullptr), 0u);
    const size_t before = listener.Messages().size();
    ASSERT_TRUE(Manager().RequestPhoneCode("13812345678"));
    ASSERT_TRUE(dui_test::PumpUntil([&] { return listener.Messages().size() >= before + 3; }, 20000));
    const std::vector<sm_test::AccountMessage> messages = listener.Messages();
    EXPECT_EQ(messages[before].message, static_cast<UINT>(WM_USER_NEED_LOGIN));
    EXPECT_EQ(messages[before + 1].message, static_cast<UINT>(WM_USER_PHONE_CODE));
    EXPECT_EQ(messages[before + 2].message, static_cast<UINT>(WM_USER_LOGOUT));
    EXPECT_TRUE(Logged("box not shown, the program is ending: 提示, 账号已在新设备登录，本机已退出登录"));
    EXPECT_TRUE(Logged("box not shown, the program is ending: 提示, 已在其他设备登录"));
    EXPECT_FALSE(::KillTimer(login.GetHWND(), LoginWnd::kCountdownTimer)) << "the refusal ended the countdown";
    EXPECT_TRUE(shows.Shown().empty()) << "shown: " << sm::ToUtf8(shows.Shown().front());

    Manager().RemoveListener(login.GetHWND());
    login.Close(0);
    ::DestroyWindow(result.GetHWND());
}

}  // namespace
