// Every page and box opened and closed many times over an opener window gives
// back what it took: the process's kernel handles, GDI objects, USER objects
// (where the system counts them) and the thread's windows are where they were
// after one warm-up run (which fills the caches of images and fonts), and
// each run frees its page object once. One line of the table per window.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "config/config_manager.h"
#include "tests/duilib/dui_test_window.h"
#include "tests/support/process_counts.h"
#include "tests/support/test_files.h"
#include "tests/ui/page_test_util.h"
#include "ui/common_msgbox2_wnd.h"
#include "ui/common_msgbox_wnd.h"
#include "ui/main_contact_wnd.h"
#include "ui/main_effect_wnd.h"
#include "ui/main_engine_wnd.h"
#include "ui/main_hotkey_wnd.h"
#include "ui/main_login_wnd.h"
#include "ui/main_logout_wnd.h"
#include "ui/main_noupdate_wnd.h"
#include "ui/main_region_wnd.h"
#include "ui/main_settings_wnd.h"
#include "ui/main_update_wnd.h"
#include "ui/main_user_wnd.h"
#include "ui/modal_page.h"
#include "utils/sm_env.h"

namespace {

constexpr int kRuns = 50;
// Runs before the first count: the system and the libraries make some objects
// on first use (Wine's X11 driver, image and font caches).
constexpr int kWarmUpRuns = 5;
// Kernel handles that the system's own threads may hold at the second count
// and not at the first (under Wine the overlay's runs end with two more, after
// any number of warm-up runs). A page that keeps even one handle per opening
// shows kRuns more.
constexpr int kHandleSlack = 4;

// How the driving thread ends a run: a real click on a control of the page,
// or a WM_CLOSE posted to its window.
enum class Leave { kClickClose, kClickOk, kPostClose };

struct PageCase {
    const char* name;
    const wchar_t* windowClass;
    Leave leave;
    // Opens the window over `opener` and returns when it is closed.
    std::function<void(HWND opener)> open;
    // Page objects freed so far; null for windows whose object the test does
    // not make (the boxes).
    int (*freed)();
};

template <class Page>
PageCase CommonPage(const char* name, const wchar_t* windowClass, const wchar_t* title, Leave leave) {
    using Counted = ui_test::CountedPage<Page>;
    return PageCase{name, windowClass, leave,
                    [title](HWND opener) { OpenModalPage<Counted>(opener, title, "create page failed"); },
                    [] { return Counted::freed; }};
}

// The region overlay is a window of its own kind, opened over the frozen screen.
void OpenRegionOverlay(HWND opener) {
    auto* overlay = CreateModalPage<ui_test::CountedPage<MainRegionWnd>>(opener, L"森湄翻译-区域", "create failed");
    if (!overlay) return;
    overlay->ShowWindow(true, true);
    overlay->ShowModal();
}

const PageCase kPages[] = {
    CommonPage<MainEngineWnd>("engine", L"sunmere_main_engine_wnd", L"森湄翻译-引擎", Leave::kClickClose),
    CommonPage<MainEffectWnd>("effect", L"sunmere_main_effect_wnd", L"森湄翻译-效果", Leave::kClickClose),
    CommonPage<MainLoginWnd>("login_hint", L"sunmere_main_login_wnd", L"森湄翻译-登录提示", Leave::kPostClose),
    CommonPage<MainUserWnd>("user", L"sunmere_main_user_wnd", L"森湄翻译-信息", Leave::kClickClose),
    CommonPage<MainLogoutWnd>("logout", L"sunmere_main_logout_wnd", L"森湄翻译-信息", Leave::kPostClose),
    CommonPage<MainContactWnd>("contact", L"sunmere_main_contact_wnd", L"森湄翻译-联系", Leave::kClickClose),
    CommonPage<MainHotKeyWnd>("hotkey", L"sunmere_main_shortcut_wnd", L"森湄翻译-快捷键", Leave::kClickClose),
    CommonPage<MainSettingsWnd>("settings", L"sunmere_main_settings_wnd", L"森湄翻译-设置", Leave::kClickClose),
    CommonPage<MainNoUpdateWnd>("noupdate", L"sunmere_main_noupdate_wnd", L"森湄翻译-无更新", Leave::kClickClose),
    PageCase{"update", L"sunmere_main_update_wnd", Leave::kClickClose,
             [](HWND opener) {
                 OpenModalPage<ui_test::CountedPage<MainUpdateWnd>>(opener, L"森湄翻译-有更新", "create page failed",
                                                                    "1.1.0", "desc", "https://www.sunmere.com/d");
             },
             [] { return ui_test::CountedPage<MainUpdateWnd>::freed; }},
    PageCase{"region_overlay", L"sunmere_main_region_wnd", Leave::kPostClose, OpenRegionOverlay,
             [] { return ui_test::CountedPage<MainRegionWnd>::freed; }},
    PageCase{"msgbox", L"sunmere_common_msgbox_wnd", Leave::kClickOk,
             [](HWND opener) { CommonMsgBoxWnd::Show(opener, L"提示", L"设置翻译区域后方可进行翻译操作", L"", {}); },
             nullptr},
    PageCase{"msgbox2", L"sunmere_common_msgbox2_wnd", Leave::kClickOk,
             [](HWND opener) { CommonMsgBox2Wnd::Show(opener, L"提示", L"确定要退出登录吗？", L"", {}, L"", {}, {}); },
             nullptr},
};

class PageRunTest : public ui_test::OpenerTest {
  protected:
    void SetUp() override {
        ui_test::OpenerTest::SetUp();
        sm_test::RemoveTree(SettingsPath());
    }
    void TearDown() override {
        sm_test::RemoveTree(SettingsPath());
        ui_test::OpenerTest::TearDown();
    }
    static std::wstring SettingsPath() { return sm::ExeDir() + L"\\sunmere.xml"; }

    // Opens and closes the window `runs` times; false when a run could not be
    // driven to its end.
    bool OpenAndClose(const PageCase& page, int runs) {
        ui_test::Driver driver([&] {
            for (int run = 0; run < runs; ++run) {
                HWND hwnd = ui_test::WaitForWindow(page.windowClass);
                if (!hwnd || !LeaveBy(page, hwnd) || !ui_test::WaitGone(hwnd)) return false;
            }
            return true;
        });
        for (int run = 0; run < runs; ++run) page.open(Opener());
        return driver.Join();
    }

    bool LeaveBy(const PageCase& page, HWND hwnd) {
        switch (page.leave) {
            case Leave::kClickClose:
                return ui_test::ClickControl(caller_, hwnd, L"close");
            case Leave::kClickOk:
                return ui_test::ClickControl(caller_, hwnd, L"ok");
            case Leave::kPostClose:
                return ::PostMessageW(hwnd, WM_CLOSE, 1, 0) != FALSE;
        }
        return false;
    }
};

class PageLeakTest : public PageRunTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageLeakTest, OpeningAndClosingManyTimesGivesEverythingBack) {
    const PageCase& page = GetParam();
    ASSERT_TRUE(OpenAndClose(page, kWarmUpRuns)) << "warm-up runs";
    dui_test::Pump(50);
    const int freedBefore = page.freed ? page.freed() : 0;
    const sm_test::ProcessCounts before = sm_test::CountProcessResources();
    ASSERT_TRUE(OpenAndClose(page, kRuns));
    dui_test::Pump(50);
    const sm_test::ProcessCounts after = sm_test::CountProcessResources();
    std::printf("%s: before %s; after %d runs %s\n", page.name, sm_test::ToString(before).c_str(), kRuns,
                sm_test::ToString(after).c_str());
    EXPECT_GT(before.handles, 0);
    EXPECT_GT(before.gdiObjects, 0);
    EXPECT_GT(before.windows, 0) << "the opener is counted";
    EXPECT_GE(after.handles, before.handles - kHandleSlack);
    EXPECT_LE(after.handles, before.handles + kHandleSlack);
    EXPECT_EQ(after.gdiObjects, before.gdiObjects);
    EXPECT_EQ(after.userObjects, before.userObjects);
    EXPECT_EQ(after.windows, before.windows);
    if (page.freed) {
        EXPECT_EQ(page.freed(), freedBefore + kRuns) << "each run frees its page once";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPage, PageLeakTest, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

// A page that keeps a brush, an event and a hidden window of each opening.
class LeakingPage : public MainContactWnd {
  protected:
    void InitWindow() override {
        MainContactWnd::InitWindow();
        ::CreateSolidBrush(RGB(1, 2, 3));
        ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
        ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    }
};

TEST_F(PageRunTest, TheCountsSeeAPageThatLeaks) {
    const PageCase leaking{"leaking", L"sunmere_main_contact_wnd", Leave::kClickClose,
                           [](HWND opener) { OpenModalPage<LeakingPage>(opener, L"森湄翻译-联系", ""); }, nullptr};
    ASSERT_TRUE(OpenAndClose(leaking, 1));
    const sm_test::ProcessCounts before = sm_test::CountProcessResources();
    ASSERT_TRUE(OpenAndClose(leaking, 3));
    const sm_test::ProcessCounts after = sm_test::CountProcessResources();
    EXPECT_EQ(after.handles, before.handles + 3);
    EXPECT_EQ(after.gdiObjects, before.gdiObjects + 3);
    EXPECT_EQ(after.windows, before.windows + 3);
}

// The counts themselves see what a leak would leave: objects made here and
// not yet freed show in them, and freeing them gives the counts back.
TEST(ProcessCountsTest, CountsSeeHandlesGdiObjectsAndWindows) {
    // The thread's first window brings a window of the system with it.
    ::DestroyWindow(::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
    const sm_test::ProcessCounts before = sm_test::CountProcessResources();
    HANDLE events[3];
    for (HANDLE& event : events) event = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HBRUSH brushes[4];
    for (HBRUSH& brush : brushes) brush = ::CreateSolidBrush(RGB(1, 2, 3));
    HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    const sm_test::ProcessCounts held = sm_test::CountProcessResources();
    ::DestroyWindow(window);
    for (HBRUSH brush : brushes) ::DeleteObject(brush);
    for (HANDLE event : events) ::CloseHandle(event);
    const sm_test::ProcessCounts after = sm_test::CountProcessResources();
    std::printf("GetGuiResources counts: %s\n", sm_test::GuiResourcesCounted() ? "yes" : "no (Wine)");
    EXPECT_EQ(held.handles, before.handles + 3);
    EXPECT_EQ(held.gdiObjects, before.gdiObjects + 4);
    EXPECT_EQ(held.windows, before.windows + 1);
    EXPECT_GE(after.handles, before.handles - kHandleSlack);
    EXPECT_LE(after.handles, before.handles + kHandleSlack);
    EXPECT_EQ(after.gdiObjects, before.gdiObjects);
    EXPECT_EQ(after.windows, before.windows);
}

}  // namespace
