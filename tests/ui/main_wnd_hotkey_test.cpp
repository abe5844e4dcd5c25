// The one-time check of the configured hot keys, in a process of its own
// (the check runs once per process): a combination another program holds
// gives the conflict box at the first account message and never again. The
// variant with SUNMERE_TEST_TAKEN=region holds the region key instead.

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "logic/user_messages.h"
#include "tests/ui/main_wnd_test_util.h"
#include "tests/ui/page_test_util.h"

namespace {

using ui_test::Config;
using ui_test::Main;

bool RegionTaken() {
    const char* taken = std::getenv("SUNMERE_TEST_TAKEN");
    return taken && std::string(taken) == "region";
}

// Sends a failed login with an empty text (no box of its own) from another
// thread while this one pumps; watches for a conflict box for `watchMs`,
// reads it and leaves it through `leaveBy` ("ok" is "关闭"; "cancel" is
// "重新设置", which opens the hot-key page: its title is read and it is
// closed). The box's texts, or empty ones.
struct Seen {
    std::wstring title, message, ok, cancel, pageTitle;
};

Seen SendLoginAndWatch(const ui_test::UiCaller& caller, HWND main, int watchMs, const wchar_t* leaveBy = L"ok") {
    Seen seen;
    std::atomic<bool> sent{false}, watched{false};
    const std::string empty;
    std::thread sender([&] {
        ::SendMessageW(main, WM_USER_LOGIN, 0, reinterpret_cast<LPARAM>(&empty));
        sent = true;
    });
    std::thread watcher([&] {
        HWND box = ui_test::WaitForWindow(L"sunmere_common_msgbox2_wnd", watchMs);
        if (box) {
            seen.title = ui_test::ControlText(caller, box, L"title");
            seen.message = ui_test::ControlText(caller, box, L"msg");
            seen.ok = ui_test::ControlText(caller, box, L"ok");
            seen.cancel = ui_test::ControlText(caller, box, L"cancel");
            ui_test::ClickControl(caller, box, leaveBy);
            ui_test::WaitGone(box);
            HWND page = std::wstring(leaveBy) == L"cancel"
                            ? ui_test::WaitForWindow(L"sunmere_main_shortcut_wnd", watchMs)
                            : nullptr;
            if (page) {
                seen.pageTitle = ui_test::WindowText(page);
                ui_test::ClickControl(caller, page, L"close");
                ui_test::WaitGone(page);
            }
        }
        watched = true;
    });
    dui_test::PumpUntil([&] { return sent.load() && watched.load(); }, 60000);
    sender.join();
    watcher.join();
    return seen;
}

TEST(MainWndHotKeyTest, ATakenHotKeyIsReportedOncePerProcess) {
    ui_test::UseProgramResources();
    Config().conf().shortcut().translate("ctrl+alt+shift+q");
    Config().conf().shortcut().region("ctrl+alt+shift+w");
    // Another holder of the combination: a registration of this thread.
    const UINT takenKey = RegionTaken() ? 'W' : 'Q';
    ASSERT_TRUE(::RegisterHotKey(nullptr, 77, MOD_CONTROL | MOD_ALT | MOD_SHIFT, takenKey));
    ui_test::UiCaller caller;
    HWND main = ui_test::OpenMain();
    ASSERT_TRUE(main);

    // The region variant leaves the box through "重新设置", which opens the hot-key page.
    Seen first = SendLoginAndWatch(caller, main, 5000, RegionTaken() ? L"cancel" : L"ok");
    EXPECT_EQ(first.title, L"快捷键");
    EXPECT_EQ(first.message,
              RegionTaken() ? L"检测到您的快捷键被占用：设置翻译区域" : L"检测到您的快捷键被占用：触发翻译");
    EXPECT_EQ(first.ok, L"关闭");
    EXPECT_EQ(first.cancel, L"重新设置");
    EXPECT_EQ(first.pageTitle, RegionTaken() ? L"森湄翻译-快捷键" : L"");

    Seen second = SendLoginAndWatch(caller, main, 1500);
    EXPECT_EQ(second.title, L"");

    ::UnregisterHotKey(nullptr, 77);
    ui_test::CloseMain();
}

}  // namespace
