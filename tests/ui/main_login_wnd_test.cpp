// The login hint driven by real clicks: its title and button texts, "now"
// ending the run with 0, "later" and the close button with 1, and the page
// freed once per run.

#include "ui/main_login_wnd.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/duilib/dui_test_window.h"
#include "tests/ui/page_test_util.h"
#include "ui/modal_page.h"

namespace {

using LoginHint = ui_test::CountedPage<MainLoginWnd>;

// Fixture whose OpenerTest base supplies caller_ and Opener(), used below to read and click
// controls of the modal login hint and to parent it.
class MainLoginWndTest : public ui_test::OpenerTest {};

TEST_F(MainLoginWndTest, NowAnswersZeroLaterAndCloseAnswerOne) {
    struct Case {
        const wchar_t* button;
        UINT code;
    };
    // Each case names the control to click and the modal code OpenModalPage must return for it: 0
    // for "now", 1 for "later" and "close".
    const Case cases[] = {{L"now", 0}, {L"later", 1}, {L"close", 1}};
    for (const Case& c : cases) {
        // SCOPED_TRACE wants a narrow string, so each wide character is copied into a char; this
        // reads right only for ASCII control names such as these.
        SCOPED_TRACE(std::string(c.button, c.button + wcslen(c.button)));
        std::wstring title, later, now;
        HWND hwnd = nullptr;
        // The driver thread reads the title and both button texts before clicking, because the
        // window is destroyed once the click ends the modal run.
        ui_test::Driver driver([&] {
            hwnd = ui_test::WaitForWindow(L"sunmere_main_login_wnd");
            if (!hwnd) return false;
            title = ui_test::WindowText(hwnd);
            later = ui_test::ControlText(caller_, hwnd, L"later");
            now = ui_test::ControlText(caller_, hwnd, L"now");
            return ui_test::ClickControl(caller_, hwnd, c.button) && ui_test::WaitGone(hwnd);
        });
        // Freed count is read per case, so the check below asks for exactly one release in this
        // run whatever earlier cases did.
        int freedBefore = LoginHint::freed;
        // Blocks this thread in the modal loop until the driver's click closes the page, then
        // yields that page's code.
        UINT code = OpenModalPage<LoginHint>(Opener(), L"森湄翻译-登录提示",
                                             "create main login window failed, no enough memory");
        // Joined before the checks, since the captured strings are written on the driver thread.
        ASSERT_TRUE(driver.Join());
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(title, L"森湄翻译-登录提示");
        EXPECT_EQ(later, L"稍后再说");
        EXPECT_EQ(now, L"立即登录");
        EXPECT_EQ(LoginHint::freed, freedBefore + 1);
        EXPECT_FALSE(::IsWindow(hwnd));
    }
}

}  // namespace
