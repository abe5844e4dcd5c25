// The main window's tray icon under Wine's system tray: the record it is
// added with, the double click that brings the window back and ends float
// mode, the menu on the context-menu event (Escape at once: closed for good,
// nothing changes; lost to another program after a while: not opened again),
// and "退出", which ends the process (in a child process), ending the
// transfers in flight first without a box for the requests it ends.

#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "logic/resource_ids.h"
#include "logic/user_manager.h"
#include "tests/support/child_process.h"
#include "tests/support/standin.h"
#include "tests/support/test_files.h"
#include "tests/support/x_input.h"
#include "tests/ui/main_wnd_test_util.h"
#include "tests/ui/page_test_util.h"
#include "ui/login_wnd.h"
#include "ui/result_float_wnd.h"
#include "ui/result_wnd.h"
#include "ui/tray_menu_retry.h"
#include "utils/sm_curl.h"
#include "utils/sm_http.h"

namespace {

using ui_test::Config;
using ui_test::Main;

const wchar_t kExitChild[] = L"SUNMERE_TEST_TRAY_EXIT_CHILD";
const wchar_t kExitTransferChild[] = L"SUNMERE_TEST_TRAY_EXIT_TRANSFER_CHILD";
const wchar_t kExitBoxChild[] = L"SUNMERE_TEST_TRAY_EXIT_BOX_CHILD";

std::wstring ChildWindowFile() { return sm::ExeDir() + L"\\tray_child_window.txt"; }
// What the child's transfer returned, written once its handle was cleaned up.
std::wstring TransferOutcomeFile() { return sm::ExeDir() + L"\\tray_child_transfer.txt"; }
// When the child chose "退出": GetTickCount64, which all processes of the
// machine share.
std::wstring ExitChosenFile() { return sm::ExeDir() + L"\\tray_child_exit_chosen.txt"; }

class MainWndTrayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui_test::UseProgramResources();
        Config().conf().shortcut().translate("");
        Config().conf().shortcut().region("");
    }
    void TearDown() override { ui_test::CloseMain(); }
};

// The visible menu window of the tray, or null.
HWND WaitForMenu(int maxMs = 5000) { return ui_test::WaitForWindow(L"#32768", maxMs); }

// Whether the shell still holds an icon of `hwnd` with the main window's id.
bool TrayHasIcon(HWND hwnd) {
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof(data);
    data.hWnd = hwnd;
    data.uID = 3;
    data.uFlags = NIF_TIP;
    wcscpy(data.szTip, L"probe");
    return ::Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

TEST_F(MainWndTrayTest, IconIsAddedWithTheRecordAndRemovedWithTheWindow) {
    HWND hwnd = ui_test::OpenMain();
    ASSERT_TRUE(hwnd);
    const NOTIFYICONDATAW& tray = Main().TrayRecord();
    EXPECT_EQ(tray.cbSize, 976u);
    EXPECT_EQ(tray.hWnd, hwnd);
    EXPECT_EQ(tray.uID, 3u);
    EXPECT_EQ(tray.uFlags, 0x87u);
    EXPECT_EQ(tray.uCallbackMessage, 32771u);
    EXPECT_EQ(std::wstring(tray.szTip), L"森湄翻译器");
    EXPECT_EQ(tray.hIcon, ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_SUNMERE)));
    EXPECT_NE(tray.hIcon, nullptr);
    EXPECT_EQ(tray.uVersion, 4u);
    EXPECT_TRUE(TrayHasIcon(hwnd));

    // A second install changes nothing.
    NOTIFYICONDATAW before = tray;
    EXPECT_TRUE(Main().InitTray());
    EXPECT_EQ(std::memcmp(&before, &Main().TrayRecord(), sizeof(before)), 0);

    ui_test::CloseMain();
    EXPECT_EQ(Main().TrayRecord().cbSize, 0u);
    EXPECT_EQ(Main().TrayRecord().hWnd, nullptr);
    EXPECT_FALSE(TrayHasIcon(hwnd));
    Main().UninitTray();  // a second removal sees the empty record
    EXPECT_EQ(Main().TrayRecord().cbSize, 0u);
}

// Opens the main window and enters float mode from it: the main window hides
// and the ball shows. The main window in `hwnd`; the ball, or null.
HWND EnterFloatMode(HWND& hwnd) {
    ResultWnd& result = *sm::Singleton<ResultWnd>::Instance();
    if (!::IsWindow(result.GetHWND())) result.Create(nullptr, L"森湄翻译-结果", WS_POPUP, WS_EX_TOOLWINDOW);
    hwnd = ui_test::OpenMain();
    if (!hwnd) return nullptr;
    Main().ShowWindow(false, false);
    result.Begin();
    dui_test::Pump(100);
    return result.Float() ? result.Float()->GetHWND() : nullptr;
}

TEST_F(MainWndTrayTest, DoubleClickShowsTheMainWindowAndEndsFloatMode) {
    HWND hwnd = nullptr;
    HWND ball = EnterFloatMode(hwnd);
    ASSERT_TRUE(ball);
    ASSERT_TRUE(::IsWindowVisible(ball));

    // Other events leave everything as it is.
    for (UINT event : {static_cast<UINT>(WM_LBUTTONDOWN), static_cast<UINT>(WM_LBUTTONUP),
                       static_cast<UINT>(NIN_SELECT), static_cast<UINT>(WM_MOUSEMOVE)}) {
        ::PostMessageW(hwnd, WM_TRAY_ICON, 0, MAKELPARAM(event, 3));
    }
    dui_test::Pump(300);
    EXPECT_FALSE(::IsWindowVisible(hwnd));
    EXPECT_TRUE(::IsWindowVisible(ball));

    ::PostMessageW(hwnd, WM_TRAY_ICON, 0, MAKELPARAM(WM_LBUTTONDBLCLK, 3));
    EXPECT_TRUE(dui_test::PumpUntil([&] { return ::IsWindowVisible(hwnd) && !::IsWindow(ball); }, 5000));
    EXPECT_EQ(sm::Singleton<ResultWnd>::Instance()->Float(), nullptr);
}

// How the menus went: how many opened, and whether the last one had to be
// ended by the test.
struct Menus {
    int opened = 0;
    bool forced = false;
};

// Opens the main window's tray menu with `open` on a driver thread, runs
// `act` there once the menu is shown, and counts the menus opened until the
// menu's handler has returned. A menu still open `closeAfterMs` after `act`
// is ended, so that the test cannot hang.
Menus WatchMenus(HWND hwnd, const std::function<void()>& open, const std::function<void()>& act,
                 int closeAfterMs = 5000) {
    std::atomic<bool> shown{false};
    std::atomic<bool> returned{false};
    Menus menus;
    std::thread driver([&] {
        open();
        HWND menu = WaitForMenu();
        if (!menu) return;
        ++menus.opened;
        shown = true;
        act();
        for (int waited = 0; !returned && waited < 2 * closeAfterMs; waited += 20) {
            HWND now = ui_test::WaitForWindow(L"#32768", 0);
            if (now && now != menu) {
                ++menus.opened;
                menu = now;
            }
            if (now && waited >= closeAfterMs) {
                menus.forced = true;
                ::SendMessageW(hwnd, WM_CANCELMODE, 0, 0);
            }
            ::Sleep(20);
        }
    });
    // Evaluated again only once the menu's handler has returned.
    EXPECT_TRUE(dui_test::PumpUntil([&] { return shown.load(); }, 20000));
    returned = true;
    driver.join();
    return menus;
}

// In float mode, a right click on the icon on the X display and Escape on
// the X keyboard as soon as the menu shows, as a user quick to change their
// mind: the menu closes with the key and for good, though it closed within
// the time in which the shell's late focus change opens it again, and though
// that change told the foreground window, the ball, to cancel its modes.
TEST_F(MainWndTrayTest, EscapeClosesTheMenuAtOnceAndForGood) {
    HWND hwnd = nullptr;
    HWND ball = EnterFloatMode(hwnd);
    ASSERT_TRUE(ball);
    const POINT icon = ui_test::TrayIconPoint();
    ASSERT_GE(icon.x, 0) << "no notification area window";
    bool pressed = false;
    const Menus menus = WatchMenus(
        hwnd, [&] { sm_test::XClick(icon, 3); },
        [&] {
            // The ball, not the menu's owner: the menu stays open.
            ::SendMessageW(ball, WM_CANCELMODE, 0, 0);
            pressed = sm_test::XKeys(L"Escape");
        });
    EXPECT_TRUE(pressed);
    EXPECT_EQ(menus.opened, 1) << "the menu opened again after Escape";
    EXPECT_FALSE(menus.forced) << "Escape did not close the menu";
    EXPECT_EQ(ui_test::WaitForWindow(L"#32768", 0), nullptr);
    EXPECT_TRUE(::IsWindowVisible(ball));
    EXPECT_EQ(Main().TrayRecord().cbSize, 976u);
    EXPECT_TRUE(TrayHasIcon(hwnd));
}

// The X input focus goes to the shell's own window, as when the user turns to
// another program while the menu is open.
bool ShellTakesTheFocus() { return sm_test::RunOnX(L"xdotool search --name '^Wine System Tray$' windowfocus"); }

// A menu that the user had open for a while and that then lost the focus to
// another program stays closed: only a cancel at once after the opening, the
// shell's late focus change from the click on the icon, opens it once more.
TEST_F(MainWndTrayTest, AMenuCancelledAfterTheUserHadItOpenIsNotOpenedAgain) {
    HWND hwnd = ui_test::OpenMain();
    ASSERT_TRUE(hwnd);
    bool focusMoved = false;
    const Menus menus = WatchMenus(
        hwnd, [hwnd] { ::PostMessageW(hwnd, WM_TRAY_ICON, 0, MAKELPARAM(WM_CONTEXTMENU, 3)); },
        [&] {
            // The user has the menu open, well past the shell's late focus change.
            ::Sleep(static_cast<DWORD>(kTrayMenuShellCancelMs) + 1500);
            focusMoved = ShellTakesTheFocus();
        });
    EXPECT_TRUE(focusMoved);
    EXPECT_EQ(menus.opened, 1) << "the menu opened again after the user had it open";
    EXPECT_TRUE(::IsWindow(hwnd));
}

// Whether `thread` runs a menu's loop, which takes the keys from then on, within
// maxMs. Its window shows a little earlier: a key pressed then is not the menu's.
bool WaitForMenuMode(DWORD thread, int maxMs = 5000) {
    for (int waited = 0; waited <= maxMs; waited += 10) {
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        if (::GetGUIThreadInfo(thread, &info) && (info.flags & GUI_INMENUMODE)) return true;
        ::Sleep(10);
    }
    return false;
}

// In a child: opens the main window's menu and chooses "退出" with the
// keyboard. The process ends inside the menu's handler, so coming back fails
// the test (exit code 3).
void ExitFromTheMenu(HWND hwnd) {
    const DWORD uiThread = ::GetCurrentThreadId();
    std::thread driver([uiThread] {
        if (!WaitForMenu() || !WaitForMenuMode(uiThread)) return;
        dui_test::Key(VK_DOWN);
        sm_test::WriteFileBytes(ExitChosenFile(), std::to_string(::GetTickCount64()));
        dui_test::Key(VK_RETURN);
    });
    driver.detach();
    ::PostMessageW(hwnd, WM_TRAY_ICON, 0, MAKELPARAM(WM_CONTEXTMENU, 3));
    dui_test::PumpUntil([] { return false; }, 20000);
    ADD_FAILURE() << "the process did not end";
    std::exit(3);
}

// Child: the main window's menu, "退出" chosen with the keyboard. The process
// ends inside the menu's handler, so reaching the end of the test fails it.
TEST_F(MainWndTrayTest, ChildExitFromTheMenu) {
    if (!sm_test::InTestChild(kExitChild)) GTEST_SKIP() << "child only";
    HWND hwnd = ui_test::OpenMain();
    ASSERT_TRUE(hwnd);
    ASSERT_TRUE(sm_test::WriteFileBytes(ChildWindowFile(), std::to_string(reinterpret_cast<uintptr_t>(hwnd))));
    ExitFromTheMenu(hwnd);
}

size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

// Starts a transfer of the stand-in's `path` on a thread of its own. Once
// libcurl has returned, the thread keeps the easy handle `holdMs` longer, then
// writes what libcurl returned before the handle is cleaned up; a process
// ending at once never lets it.
void StartTransfer(const std::string& path, DWORD holdMs) {
    const std::string url = sm_test::StandInUrl() + path;
    std::thread transfer([url, holdMs] {
        CurlEasy curl(curl_easy_init());
        if (!curl) return;
        CURLcode rc = CurlSetCommonOptions(curl.get(), {5000, 30000, "", false});
        curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &Discard);
        if (rc == CURLE_OK) rc = curl_easy_perform(curl.get());
        ::Sleep(holdMs);
        sm_test::WriteFileBytes(TransferOutcomeFile(), std::to_string(static_cast<int>(rc)));
    });
    transfer.detach();
}

// Child: a transfer waits for a reply that the stand-in holds back for 10 s
// when "退出" is chosen.
TEST_F(MainWndTrayTest, ChildExitWithATransferInFlight) {
    if (!sm_test::InTestChild(kExitTransferChild)) GTEST_SKIP() << "child only";
    StartTransfer("/slow", 0);
    // The request has reached the stand-in, which holds its answer back.
    ASSERT_TRUE(dui_test::PumpUntil([] { return sm_test::StandInRequests().size() == 1; }, 20000));
    HWND hwnd = ui_test::OpenMain();
    ASSERT_TRUE(hwnd);
    ExitFromTheMenu(hwnd);
}

// Child: the login window has asked for an SMS code when "退出" is chosen, and
// another transfer is in flight; the stand-in holds both answers back. The
// exit ends both at their next progress calls, up to a second apart; the
// other transfer then keeps its handle 1.5 s longer, so the exit still waits
// for it when the failed code request reaches the login window.
TEST_F(MainWndTrayTest, ChildExitWhileACodeRequestIsInFlight) {
    if (!sm_test::InTestChild(kExitBoxChild)) GTEST_SKIP() << "child only";
    ASSERT_TRUE(sm::Singleton<sm::Http>::Instance()->Init(3000));
    UserManager& users = *sm::Singleton<UserManager>::Instance();
    ASSERT_TRUE(users.Open());
    HWND hwnd = ui_test::OpenMain();
    ASSERT_TRUE(hwnd);
    LoginWnd& login = *sm::Singleton<LoginWnd>::Instance();
    ASSERT_TRUE(login.Create(nullptr, L"森湄翻译-登录", WS_POPUP, WS_EX_TOOLWINDOW));
    login.CenterWindow();
    login.ShowWindow(true, true);
    users.AddListener(login.GetHWND());
    users.AddListener(hwnd);
    StartTransfer("/slow", 1500);
    ASSERT_TRUE(dui_test::PumpUntil([] { return sm_test::StandInRequests().size() == 1; }, 20000));
    login.GetPaintManager().FindControl(L"phone")->SetText(L"13812345678");
    ui_test::UiCaller caller;
    ASSERT_TRUE(ui_test::ClickControl(caller, login.GetHWND(), L"gencode"));
    ASSERT_TRUE(dui_test::PumpUntil([] { return sm_test::StandInRequests().size() == 2; }, 20000));
    ExitFromTheMenu(hwnd);
}

TEST_F(MainWndTrayTest, ExitEndsTheTransfersInFlightFirst) {
    if (sm_test::InTestChild(kExitTransferChild)) GTEST_SKIP() << "parent only";
    ASSERT_TRUE(sm_test::StandInReset());
    ASSERT_TRUE(sm_test::StandInScript(
        {{"method", "GET"}, {"path", "/slow"}, {"times", 1}, {"delay_ms", 10000}, {"json", {{"code", 0}}}}));
    sm_test::RemoveTree(TransferOutcomeFile());
    EXPECT_EQ(sm_test::RunTestChild(kExitTransferChild, L"MainWndTrayTest.ChildExitWithATransferInFlight"), 0u);
    // Ended by the exit, well before the stand-in's answer: aborted from the
    // progress callback, on the transfer's own thread.
    EXPECT_EQ(sm_test::ReadFileBytes(TransferOutcomeFile()),
              std::to_string(static_cast<int>(CURLE_ABORTED_BY_CALLBACK)));
}

// The failed code request would open the login window's box while the exit
// waits for the other transfer, with the tray icon already gone: the child
// shows none, and is gone, with exit code 0, within 3.5 s of the choice.
TEST_F(MainWndTrayTest, ExitShowsNoBoxForTheRequestsItEnds) {
    if (sm_test::InTestChild(kExitBoxChild)) GTEST_SKIP() << "parent only";
    ASSERT_TRUE(sm_test::StandInReset());
    for (const char* path : {"/slow", "/sms/send/code"}) {
        ASSERT_TRUE(sm_test::StandInScript(
            {{"path", path}, {"times", 1}, {"delay_ms", 10000}, {"json", {{"code", 0}, {"msg", "ok"}}}}));
    }
    sm_test::RemoveTree(TransferOutcomeFile());
    sm_test::RemoveTree(ExitChosenFile());
    // A box of the child is counted, and closed 4 s later, as a user who has
    // read it would, so that its exit goes on.
    std::atomic<bool> childEnded{false};
    std::atomic<int> boxes{0};
    std::thread watch([&] {
        while (!childEnded) {
            for (LPCWSTR boxClass : {L"sunmere_common_msgbox_wnd", L"sunmere_common_msgbox2_wnd"}) {
                HWND box = ui_test::WaitForWindow(boxClass, 0);
                if (!box) continue;
                ++boxes;
                ::Sleep(4000);
                ::PostMessageW(box, WM_CLOSE, 0, 0);
                ui_test::WaitGone(box);
            }
            ::Sleep(10);
        }
    });
    const DWORD code = sm_test::RunTestChild(kExitBoxChild, L"MainWndTrayTest.ChildExitWhileACodeRequestIsInFlight");
    const ULONGLONG ended = ::GetTickCount64();
    childEnded = true;
    watch.join();
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(boxes.load(), 0) << "a box opened during the exit";
    const std::string chosen = sm_test::ReadFileBytes(ExitChosenFile());
    ASSERT_FALSE(chosen.empty()) << "the child did not get as far as the menu";
    EXPECT_LT(ended - std::stoull(chosen), 3500u) << "ms from the choice of 退出 to the end of the process";
    // The exit waited for the other transfer, which it had ended.
    EXPECT_EQ(sm_test::ReadFileBytes(TransferOutcomeFile()),
              std::to_string(static_cast<int>(CURLE_ABORTED_BY_CALLBACK)));
}

// The shell drops the icons of a window that is gone, so what the parent can
// see is the child's way out: exit code 0 from inside the menu's handler (a
// child that got back from the menu fails with 3, one that crashed with its
// exception code).
TEST_F(MainWndTrayTest, ExitFromTheMenuEndsTheProcess) {
    if (sm_test::InTestChild(kExitChild)) GTEST_SKIP() << "parent only";
    sm_test::RemoveTree(ChildWindowFile());
    EXPECT_EQ(sm_test::RunTestChild(kExitChild, L"MainWndTrayTest.ChildExitFromTheMenu"), 0u);
    EXPECT_FALSE(sm_test::ReadFileBytes(ChildWindowFile()).empty());  // the child got as far as its window
}

}  // namespace
