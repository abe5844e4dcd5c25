// Shows the program's windows that exist so far, one after the other, and
// writes a PNG of each (and of its hover states) into the folder given as the
// first argument. Not a test: scripts/screenshots runs it on a private X
// server so that the look can be checked by eye.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <atomic>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "duilib/ui_gdi.h"
#include "tests/duilib/dui_test_window.h"
#include "tests/logic/lexoria_test_util.h"
#include "tests/support/test_files.h"
#include "tests/support/test_image.h"
#include "tests/ui/region_setting.h"
#include "tests/ui/ui_test_util.h"
#include "ui/common_msgbox2_wnd.h"
#include "ui/common_msgbox_wnd.h"
#include "ui/main_region_wnd.h"
#include "ui/result_float_wnd.h"
#include "ui/result_wnd.h"
#include "config/config_manager.h"
#include "ui/login_wnd.h"
#include "ui/main_contact_wnd.h"
#include "ui/main_effect_wnd.h"
#include "ui/main_engine_wnd.h"
#include "ui/main_hotkey_wnd.h"
#include "ui/main_login_wnd.h"
#include "ui/main_logout_wnd.h"
#include "ui/main_noupdate_wnd.h"
#include "ui/main_settings_wnd.h"
#include "ui/main_update_wnd.h"
#include "ui/main_user_wnd.h"
#include "logic/user_messages.h"
#include "ui/main_wnd.h"
#include "ui/modal_page.h"
#include "utils/sm_string.h"

namespace {

std::wstring g_outDir;
int g_failures = 0;

// A rectangle of the screen as a PNG (pixels read from the screen DC: what
// the X server shows).
bool CaptureRect(const RECT& rc, const std::wstring& name) {
    dui_test::Pump(0);
    ::Sleep(150);
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    DuiLib::Dib32 dib = DuiLib::CreateDib32(w, h);
    if (!dib.bits) return false;
    {
        DuiLib::WindowDc screen(nullptr);
        DuiLib::MemoryDc memory(::CreateCompatibleDC(screen.get()));
        DuiLib::SelectInDc select(memory.get(), dib.bitmap.get());
        ::BitBlt(memory.get(), 0, 0, w, h, screen.get(), rc.left, rc.top, SRCCOPY | CAPTUREBLT);
    }
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
        rgb[i * 3 + 0] = dib.bits[i * 4 + 2];
        rgb[i * 3 + 1] = dib.bits[i * 4 + 1];
        rgb[i * 3 + 2] = dib.bits[i * 4 + 0];
    }
    std::wstring path = g_outDir + L"\\" + name + L".png";
    bool ok = sm_test::WriteFileBytes(path, sm_test::Png(w, h, rgb.data()));
    std::printf("%s %s (%dx%d)\n", ok ? "wrote" : "FAILED", sm::ToUtf8(path).c_str(), w, h);
    if (!ok) ++g_failures;
    return ok;
}

// The window's rectangle of the screen as a PNG.
bool Capture(HWND hwnd, const std::wstring& name) {
    RECT rc;
    ::GetWindowRect(hwnd, &rc);
    return CaptureRect(rc, name);
}

void Hover(const ui_test::UiCaller& caller, HWND hwnd, LPCWSTR control) {
    dui_test::MoveMouse(ui_test::ControlCentre(caller, hwnd, control));
}

// Shows a box through `show` while a driver takes the pictures and leaves
// through `exitButton`.
void Shoot(const wchar_t* windowClass, const wchar_t* name, const std::vector<const wchar_t*>& hovers,
           const wchar_t* exitButton, const std::function<void()>& show) {
    ui_test::UiCaller caller;
    dui_test::MoveMouse(POINT{5, 5});  // away from where the box will be
    ui_test::Driver driver([&] {
        HWND box = ui_test::WaitForWindow(windowClass);
        if (!box) return false;
        Capture(box, name);
        for (const wchar_t* control : hovers) {
            Hover(caller, box, control);
            Capture(box, std::wstring(name) + L"_" + control + L"_hover");
        }
        return ui_test::ClickControl(caller, box, exitButton) && ui_test::WaitGone(box);
    });
    show();
    if (!driver.Join()) {
        std::printf("FAILED to drive %s\n", sm::ToUtf8(name).c_str());
        ++g_failures;
    }
}

// A page of source text under the region, so the pictures show what a user covers.
const char kSourcePage[] =
    u8R"(<Window size="900,500"><VerticalLayout bkcolor="#FFFFFFFF" inset="40,40,40,40">
  <Label height="40" text="いらっしゃいませ、ようこそ" textcolor="#FF1F2329"/>
  <Label height="40" text="本日のおすすめはこちらです" textcolor="#FF1F2329"/>
  <Label height="40" text="Press any key to continue" textcolor="#FF1F2329"/>
  <Control/></VerticalLayout></Window>)";

LexoriaResult Block(const std::wstring& dst, RECT rect, bool vertical) {
    LexoriaResult r;
    r.dst = dst;
    r.rect = rect;
    r.vertical = vertical;
    return r;
}

// The float ball, and a translation drawn over the frozen screen.
void ShootResult() {
    dui_test::TestWindow page(kSourcePage);
    page.Open(100, 100, /*topmost=*/false);  // the program's windows must cover this one
    ResultWnd result;
    result.Create(nullptr, L"森湄翻译-结果", WS_POPUP, WS_EX_TOOLWINDOW);
    result.Begin();
    dui_test::Pump(200);
    Capture(*result.Float(), L"float_ball");
    // A region whose right edge lies off the screen: the frozen screen shows
    // and no task goes to the engine; the answer is handed over below.
    ui_test::SetRegionSetting(RECT{140, 140, 100000, 400});
    result.Translate();
    LexoriaSource task;
    task.id = result.CaptureId();
    std::vector<LexoriaResult> lines = {Block(L"欢迎光临", RECT{0, 8, 240, 32}, false),
                                        Block(L"今天推荐的是这个", RECT{0, 48, 240, 72}, false),
                                        Block(L"竖排文字", RECT{700, 0, 724, 120}, true)};
    std::atomic<bool> done{false};
    std::thread engine([&] {
        result.OnLexoriaResult(task.id, true, task, lines);
        done = true;
    });
    dui_test::PumpUntil([&] { return done.load(); });
    engine.join();
    dui_test::Pump(300);
    Capture(result.GetHWND(), L"result_over_screen");
    result.End();
    result.Shutdown(0);
    dui_test::Pump(200);
    ui_test::SetRegionSetting(RECT{0, 0, 0, 0});
}

// An English page for the demo services, which read it with Tesseract and
// translate it with Apertium.
const char kEnglishPage[] =
    u8R"(<Window size="900,500"><Font id="0" name="Tahoma" size="26" default="true"/>
  <VerticalLayout bkcolor="#FFFFFFFF" inset="40,40,40,40">
  <Label height="48" text="The weather is good today" textcolor="#FF1F2329"/>
  <Label height="48" text="The house is big and the garden is green" textcolor="#FF1F2329"/>
  <Label height="48" text="Where is the train station" textcolor="#FF1F2329"/>
  <Control/></VerticalLayout></Window>)";

// A real translation: the region over the English page goes through the
// engine to the stand-in in demo mode (scripts/screenshots starts it) and the
// Spanish lines are drawn over the frozen screen.
void ShootDemoTranslation() {
    if (!::GetEnvironmentVariableW(L"SUNMERE_STANDIN_DEMO", nullptr, 0)) {
        std::printf("no demo stand-in: no real translation pictured\n");
        return;
    }
    dui_test::TestWindow page(kEnglishPage);
    page.Open(100, 100, /*topmost=*/false);
    ConfigManager* config = sm::Singleton<ConfigManager>::Instance();
    config->conf().lang().src("eng");
    config->conf().lang().dst("spa");
    lexoria_test::SetRemote("youdao", false);
    ui_test::SetRegionSetting(RECT{120, 120, 820, 300});
    ResultWnd result;
    result.Create(nullptr, L"森湄翻译-结果", WS_POPUP, WS_EX_TOOLWINDOW);
    dui_test::Pump(200);
    result.Translate();
    const bool drawn = dui_test::PumpUntil([&] { return result.Labels() && result.Labels()->GetCount() > 0; }, 15000);
    dui_test::Pump(300);
    if (drawn) {
        Capture(result.GetHWND(), L"result_demo_spanish");
    } else {
        std::printf("FAILED: no translation of the English page was drawn\n");
        ++g_failures;
    }
    result.Shutdown(0);
    dui_test::Pump(200);
    ui_test::SetRegionSetting(RECT{0, 0, 0, 0});
}

// The region overlay with a selection.
void ShootRegion() {
    dui_test::TestWindow page(kSourcePage);
    page.Open(100, 100, /*topmost=*/false);  // the program's windows must cover this one
    ui_test::Driver driver([&] {
        HWND overlay = ui_test::WaitForWindow(L"sunmere_main_region_wnd");
        if (!overlay) return false;
        ::Sleep(300);
        dui_test::MoveMouse(POINT{140, 140});
        ::Sleep(50);
        dui_test::LeftDown();
        for (int step = 1; step <= 5; ++step) {
            dui_test::MoveMouse(POINT{140 + 100 * step, 140 + 50 * step});
            ::Sleep(30);
        }
        ::Sleep(100);
        Capture(overlay, L"region_dragging");
        dui_test::LeftUp();
        ::Sleep(200);
        Capture(overlay, L"region_selected");
        dui_test::Key(VK_ESCAPE);
        return ui_test::WaitGone(overlay);
    });
    MainRegionWnd* overlay = new MainRegionWnd();
    overlay->SetDeleteOnFinalMessage(true);
    overlay->Create(nullptr, L"森湄翻译-区域", WS_POPUP, WS_EX_TOOLWINDOW);
    overlay->ShowWindow(true, true);
    overlay->ShowModal();
    if (!driver.Join()) {
        std::printf("FAILED to drive the region overlay\n");
        ++g_failures;
    }
}

// The login window is not modal: shown, pictured and closed from here.
void ShootLogin() {
    ui_test::UiCaller caller;
    dui_test::MoveMouse(POINT{5, 5});
    LoginWnd wnd;
    if (!wnd.Create(nullptr, L"森湄翻译-登录", WS_POPUP, WS_EX_TOOLWINDOW)) {
        std::printf("FAILED to create the login window\n");
        ++g_failures;
        return;
    }
    wnd.CenterWindow();
    wnd.ShowWindow(true, true);
    HWND hwnd = wnd.GetHWND();
    dui_test::Pump(300);  // this thread paints it: no driver here
    Capture(hwnd, L"login");
    for (const wchar_t* control : {L"gencode", L"login", L"qq", L"minimize"}) {
        Hover(caller, hwnd, control);
        dui_test::Pump(200);
        Capture(hwnd, std::wstring(L"login_") + control + L"_hover");
    }
    wnd.GetPaintManager().FindControl(L"phone")->SetText(L"13812345678");
    static_cast<DuiLib::COptionUI*>(wnd.GetPaintManager().FindControl(L"agree"))->Selected(true, false);
    wnd.GetPaintManager().FindControl(L"gencode")->SetText(L"60");
    wnd.GetPaintManager().FindControl(L"gencode")->SetEnabled(false);
    wnd.GetPaintManager().FindControl(L"phone")->SetEnabled(false);
    dui_test::MoveMouse(POINT{5, 5});
    dui_test::Pump(300);
    Capture(hwnd, L"login_countdown");
    wnd.Close(1);
    dui_test::PumpUntil([&] { return !::IsWindow(hwnd); });
}

// The hot-key page with both hot keys free, then with the translate hot key
// held by another registration (marked as taken).
void ShootHotKeys() {
    Shortcut& shortcut = sm::Singleton<ConfigManager>::Instance()->conf().shortcut();
    shortcut.translate("ctrl+alt+t");
    shortcut.region("ctrl+alt+r");
    Shoot(L"sunmere_main_shortcut_wnd", L"main_hotkey", {L"translate", L"close"}, L"close",
          [] { OpenModalPage<MainHotKeyWnd>(nullptr, L"森湄翻译-快捷键", ""); });
    // Clicked: the box waits for a combination, empty with the accent border.
    ui_test::UiCaller caller;
    ui_test::Driver driver([&] {
        HWND page = ui_test::WaitForWindow(L"sunmere_main_shortcut_wnd");
        if (!page || !ui_test::ClickControl(caller, page, L"translate")) return false;
        dui_test::MoveMouse(POINT{5, 5});
        Capture(page, L"main_hotkey_recording");
        return ui_test::ClickControl(caller, page, L"close") && ui_test::WaitGone(page);
    });
    OpenModalPage<MainHotKeyWnd>(nullptr, L"森湄翻译-快捷键", "");
    if (!driver.Join()) {
        std::printf("FAILED to drive main_hotkey_recording\n");
        ++g_failures;
    }
    const int heldId = 0x7124;
    bool held = ::RegisterHotKey(nullptr, heldId, MOD_CONTROL | MOD_ALT, '8') != FALSE;
    shortcut.translate("ctrl+alt+8");
    Shoot(L"sunmere_main_shortcut_wnd", L"main_hotkey_taken", {}, L"close",
          [] { OpenModalPage<MainHotKeyWnd>(nullptr, L"森湄翻译-快捷键", ""); });
    if (held) ::UnregisterHotKey(nullptr, heldId);
}

// The main window signed out, then signed in (the account message as the
// account manager sends it), with its hover states.
void ShootMain() {
    ui_test::UiCaller caller;
    dui_test::MoveMouse(POINT{5, 5});
    ConfigManager* config = sm::Singleton<ConfigManager>::Instance();
    config->conf().shortcut().translate("");  // no hot-key check box in the pictures
    config->conf().shortcut().region("");
    MainWnd& wnd = *sm::Singleton<MainWnd>::Instance();
    if (!wnd.Create(nullptr, L"森湄翻译", WS_POPUP, 0)) {
        std::printf("FAILED to create the main window\n");
        ++g_failures;
        return;
    }
    wnd.CenterWindow();
    wnd.ShowWindow(true, true);
    HWND hwnd = wnd.GetHWND();
    dui_test::Pump(300);
    Capture(hwnd, L"main_signed_out");
    for (const wchar_t* control : {L"launch", L"engine", L"region", L"login", L"lang_src"}) {
        Hover(caller, hwnd, control);
        dui_test::Pump(200);
        Capture(hwnd, std::wstring(L"main_") + control + L"_hover");
    }
    // The source language's list, opened by a click, under the window's own picture.
    dui_test::Click(ui_test::ControlCentre(caller, hwnd, L"lang_src"));
    dui_test::Pump(300);
    HWND list = ::FindWindowW(L"DuiLib.ComboDropDown", nullptr);
    if (list) {
        RECT main, drop;
        ::GetWindowRect(hwnd, &main);
        ::GetWindowRect(list, &drop);
        RECT both{main.left, main.top, main.right, std::max(main.bottom, drop.bottom)};
        CaptureRect(both, L"main_lang_list");
        dui_test::Key(VK_ESCAPE);
    } else {
        std::printf("FAILED to open the language list\n");
        ++g_failures;
    }
    UserInfo user;
    user.loginType = LOGIN_TYPE_PHONE;
    user.userId = "10086";
    user.nickname = sm::ToString(L"森湄用户");
    ::SendMessageW(hwnd, WM_USER_LOGIN, 1, reinterpret_cast<LPARAM>(&user));
    dui_test::MoveMouse(POINT{5, 5});
    dui_test::Pump(300);
    Capture(hwnd, L"main_signed_in");
    // A nickname longer than the footer leaves room for ends in an ellipsis.
    user.nickname = sm::ToString(std::wstring(40, L'森'));
    ::SendMessageW(hwnd, WM_USER_LOGIN, 1, reinterpret_cast<LPARAM>(&user));
    dui_test::Pump(300);
    Capture(hwnd, L"main_signed_in_long_nickname");
    ::SendMessageW(hwnd, WM_USER_LOGOUT, 0, reinterpret_cast<LPARAM>(&user.nickname));
    wnd.Close(0);
    dui_test::PumpUntil([&] { return !::IsWindow(hwnd); });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: ui_screenshots.exe OUTPUT_FOLDER\n");
        return 2;
    }
    g_outDir = sm::ToWString(std::string(argv[1]));
    ::CreateDirectoryW(g_outDir.c_str(), nullptr);
    ui_test::UseProgramResources();

    Shoot(L"sunmere_common_msgbox_wnd", L"msgbox", {L"close", L"ok"}, L"ok",
          [] { CommonMsgBoxWnd::Show(nullptr, L"提示", L"设置翻译区域后方可进行翻译操作", L"立即设置", nullptr); });
    Shoot(L"sunmere_common_msgbox_wnd", L"msgbox_long", {}, L"close", [] {
        CommonMsgBoxWnd::Show(nullptr, L"悬浮球功能介绍", L"左键点击悬浮球开始翻译，右键点击悬浮球修改翻译区域", L"",
                              nullptr);
    });
    Shoot(L"sunmere_common_msgbox2_wnd", L"msgbox2", {L"cancel", L"ok", L"close"}, L"cancel", [] {
        CommonMsgBox2Wnd::Show(nullptr, L"快捷键", L"检测到您的快捷键被占用：触发翻译", L"关闭", nullptr, L"重新设置",
                               nullptr, nullptr);
    });
    Shoot(L"sunmere_common_msgbox2_wnd", L"msgbox2_default", {}, L"ok",
          [] { CommonMsgBox2Wnd::Show(nullptr, L"提示", L"确定要退出登录吗？", L"", nullptr, L"", nullptr, nullptr); });
    ShootResult();
    ShootDemoTranslation();
    ShootRegion();
    Shoot(L"sunmere_main_engine_wnd", L"main_engine", {L"vertical", L"close"}, L"close",
          [] { OpenModalPage<MainEngineWnd>(nullptr, L"森湄翻译-引擎", ""); });
    Shoot(L"sunmere_main_effect_wnd", L"main_effect", {L"uncover"}, L"close",
          [] { OpenModalPage<MainEffectWnd>(nullptr, L"森湄翻译-效果", ""); });
    Shoot(L"sunmere_main_login_wnd", L"main_login", {L"later", L"now"}, L"later",
          [] { OpenModalPage<MainLoginWnd>(nullptr, L"森湄翻译-登录提示", ""); });
    // Nobody is signed in here: the page without nickname and logout button.
    Shoot(L"sunmere_main_user_wnd", L"main_user_signed_out", {}, L"close",
          [] { OpenModalPage<MainUserWnd>(nullptr, L"森湄翻译-信息", ""); });
    Shoot(L"sunmere_main_logout_wnd", L"main_logout", {L"cancel", L"ok"}, L"cancel",
          [] { OpenModalPage<MainLogoutWnd>(nullptr, L"森湄翻译-信息", ""); });
    Shoot(L"sunmere_main_contact_wnd", L"main_contact", {L"qq"}, L"close",
          [] { OpenModalPage<MainContactWnd>(nullptr, L"森湄翻译-联系", ""); });
    ShootHotKeys();
    Shoot(L"sunmere_main_settings_wnd", L"main_settings", {L"check", L"close"}, L"close",
          [] { OpenModalPage<MainSettingsWnd>(nullptr, L"森湄翻译-设置", ""); });
    Shoot(L"sunmere_main_update_wnd", L"main_update", {L"download"}, L"close", [] {
        OpenModalPage<MainUpdateWnd>(
            nullptr, L"森湄翻译-有更新", "", "1.1.0",
            sm::ToString(L"1. 新增火山引擎文字识别\n2. 竖排文字的译文按列显示\n3. 修复若干问题"),
            "https://www.sunmere.com/download/sunmere-setup.exe");
    });
    Shoot(L"sunmere_main_noupdate_wnd", L"main_noupdate", {L"ok"}, L"ok",
          [] { OpenModalPage<MainNoUpdateWnd>(nullptr, L"森湄翻译-无更新", ""); });
    ShootLogin();
    ShootMain();
    return g_failures == 0 ? 0 : 1;
}
