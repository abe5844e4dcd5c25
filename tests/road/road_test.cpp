// The whole road of a user, against the real program, with keys typed on the
// X keyboard (nothing focused by hand): sign in by phone code, choose English
// to Spanish, drag the region over two English lines and store it with Enter,
// launch, translate with the hot key, back to the ball with Escape, translate
// again with the hot key and with a click on the ball after a click dismissed
// the translation, press both hot keys over the region overlay (they do
// nothing there) and translate once it is closed, close the tray menu with
// Escape, bring the main window back with a double click on the tray icon and
// open a page, and exit from the tray menu. Each step leaves a screenshot
// road-*.bmp.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "logic/hotkey_manager.h"
#include "tests/config/settings_test_util.h"
#include "tests/duilib/dui_test_window.h"
#include "tests/road/road_program.h"
#include "tests/support/standin.h"
#include "tests/support/x_input.h"
#include "tests/ui/ui_test_util.h"

namespace {

constexpr wchar_t kMainClass[] = L"sunmere_main_wnd";
constexpr wchar_t kLoginClass[] = L"sunmere_login_wnd";
constexpr wchar_t kRegionClass[] = L"sunmere_main_region_wnd";
constexpr wchar_t kFloatClass[] = L"sunmere_result_float_wnd";
constexpr wchar_t kResultClass[] = L"sunmere_result_wnd";
constexpr wchar_t kBoxClass[] = L"sunmere_common_msgbox_wnd";
constexpr wchar_t kComboClass[] = L"DuiLib.ComboDropDown";
constexpr wchar_t kEffectClass[] = L"sunmere_main_effect_wnd";
constexpr int kItemHeight = 32;  // a combo item's height in the drop-down
constexpr int kEnglishItem = 2;  // 英语 in the main window's combos
constexpr int kSpanishItem = 6;  // 西班牙语

// The test window: white, the two English lines in black, 40-pixel Tahoma.
constexpr POINT kTextAt{60, 120};
constexpr SIZE kTextSize{640, 200};
const char kTextSkin[] = R"(<Window size="640,200"><Font id="0" name="Tahoma" size="40" default="true"/>
<VerticalLayout bkcolor="#FFFFFFFF" inset="30,30,30,30" childpadding="30">
<Label name="line1" height="55" textcolor="#FF000000" text="The cat is red"/>
<Label name="line2" height="55" textcolor="#FF000000" text="The house is big"/>
</VerticalLayout></Window>)";
// The region dragged on the overlay: the test window less a 10-pixel margin.
constexpr RECT kRegion{kTextAt.x + 10, kTextAt.y + 10, kTextAt.x + kTextSize.cx - 10, kTextAt.y + kTextSize.cy - 10};

// Logged by each capture of the frozen screen, and by a hot key pressed while
// an overlay or a box is open.
const char kCaptureLine[] = "current dpi is";
const char kIgnoredLine[] = "hotkey ignored while a modal window is open";

bool HasRequest(const nlohmann::json& requests, const std::string& path, const std::string& part = "") {
    for (const auto& r : requests) {
        if (r["path"] != path) continue;
        const std::string all = r["query"].get<std::string>() + "&" + r["body"].get<std::string>();
        if (all.find(part) != std::string::npos) return true;
    }
    return false;
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

bool HasOcrRequest(const nlohmann::json& requests) {
    return HasRequest(requests, "/ocrapi") || HasRequest(requests, "/rest/2.0/ocr/v1/general") ||
           HasRequest(requests, "/", "Action=OCRNormal");
}

// Opens a combo of the main window and picks the item at `index` with a click.
bool PickComboItem(HWND main, LPCWSTR combo, int index) {
    if (!road::ClickSkinControl(main, L"main/ui.xml", combo)) return false;
    HWND drop = road::WaitVisible(kComboClass, 5000);
    if (!drop) return false;
    RECT rc{};
    ::GetWindowRect(drop, &rc);
    return sm_test::XClick(POINT{(rc.left + rc.right) / 2, rc.top + 1 + index * kItemHeight + kItemHeight / 2}, 1) &&
           road::WaitHidden(kComboClass, 5000);
}

// Pixels of `after` that differ from `before` in the rows [top, bottom).
int ChangedInRows(const std::vector<DWORD>& before, const std::vector<DWORD>& after, int width, int top, int bottom) {
    int changed = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < width; ++x) changed += before[y * width + x] != after[y * width + x] ? 1 : 0;
    }
    return changed;
}

class RoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui_test::UseProgramResources();
        ASSERT_TRUE(sm_test::StandInReset());
        text_ = std::make_unique<dui_test::TestWindow>(kTextSkin);
        ASSERT_TRUE(text_->Open(kTextAt.x, kTextAt.y, false));
    }
    std::unique_ptr<dui_test::TestWindow> text_;
};

TEST_F(RoadTest, SignInChooseRegionLaunchTranslateAndExitFromTheTray) {
    road::Program program;
    program.PrepareFiles();
    ASSERT_TRUE(program.Start());

    HWND main = road::WaitVisible(kMainClass, 20000);
    ASSERT_NE(main, nullptr) << "no main window";
    road::Screenshot("road-1-main");

    // Sign in by phone code.
    ASSERT_TRUE(road::ClickSkinControl(main, L"main/ui.xml", L"login"));
    HWND login = road::WaitVisible(kLoginClass);
    ASSERT_NE(login, nullptr) << "no login window";
    ASSERT_EQ(road::SignInByPhone(login, L"13800138000", L"246810", "road-2-login"), "");
    ASSERT_TRUE(road::WaitHidden(kLoginClass, 15000)) << "the login window stays";
    EXPECT_TRUE(HasRequest(sm_test::StandInRequests(), "/login/sms", "13800138000"));
    ASSERT_TRUE(road::WaitUntil([&] { return sm_test::FlatOf(program.Settings()).rfind("smtk-phone", 0) == 0; }, 5000))
        << sm_test::FlatOf(program.Settings());

    // English to Spanish.
    ASSERT_TRUE(PickComboItem(main, L"lang_src", kEnglishItem));
    ASSERT_TRUE(PickComboItem(main, L"lang_dst", kSpanishItem));
    road::Screenshot("road-3-languages");
    EXPECT_NE(sm_test::FlatOf(program.Settings()).find("|eng|spa|"), std::string::npos)
        << sm_test::FlatOf(program.Settings());

    // The region, dragged on the overlay over the English lines; Enter on the
    // keyboard stores it. Every key of this road is an X key event on the
    // display, to whichever window holds the X input focus: the program's own
    // windows must take it as they appear.
    ASSERT_TRUE(road::ClickSkinControl(main, L"main/ui.xml", L"region"));
    HWND overlay = road::WaitVisible(kRegionClass);
    ASSERT_NE(overlay, nullptr) << "no region overlay";
    road::WaitUntil([] { return false; }, 300);  // the overlay freezes the desktop
    ASSERT_TRUE(sm_test::XDrag(POINT{kRegion.left, kRegion.top}, POINT{kRegion.right, kRegion.bottom}));
    road::Screenshot("road-4-region");
    ASSERT_TRUE(sm_test::XKeys(L"Return"));
    HWND done = road::WaitVisible(kBoxClass);
    ASSERT_NE(done, nullptr) << "Enter on the overlay was not taken (no confirmation box)";
    ASSERT_TRUE(road::ConfirmBox(done));
    ASSERT_TRUE(road::WaitHidden(kRegionClass));
    main = road::WaitVisible(kMainClass);
    ASSERT_NE(main, nullptr) << "the main window is not back";
    const std::string region = std::to_string(kRegion.left) + "," + std::to_string(kRegion.top) + "," +
                               std::to_string(kRegion.right) + "," + std::to_string(kRegion.bottom);
    EXPECT_NE(sm_test::FlatOf(program.Settings()).find("|" + region + "|"), std::string::npos)
        << sm_test::FlatOf(program.Settings());

    // Launch: the main window goes, the ball comes with its introduction.
    ASSERT_TRUE(road::ClickSkinControl(main, L"main/ui.xml", L"launch"));
    HWND ball = road::WaitVisible(kFloatClass);
    ASSERT_NE(ball, nullptr) << "no float ball";
    HWND tip = road::WaitVisible(kBoxClass);
    ASSERT_NE(tip, nullptr) << "no introduction of the ball";
    road::Screenshot("road-5-ball");
    ASSERT_TRUE(road::ConfirmBox(tip));
    EXPECT_FALSE(::IsWindowVisible(main));

    // The translate hot key, once the introduction is closed.
    ::InvalidateRect(text_->GetHWND(), nullptr, TRUE);
    road::WaitUntil([] { return false; }, 300);
    const std::vector<DWORD> english = road::ScreenPixels(kRegion);
    ASSERT_TRUE(sm_test::XKeys(L"ctrl+alt+t"));
    ASSERT_NE(road::WaitVisible(kResultClass), nullptr) << "the hot key froze nothing after the introduction box";
    ASSERT_TRUE(road::WaitUntil([&] { return Count(program.Log(), road::kSpanish[1]) == 1; }, 20000)) << program.Log();
    EXPECT_EQ(Count(program.Log(), road::kSpanish[0]), 1);
    road::WaitUntil([] { return false; }, 500);  // the labels' paint
    road::Screenshot("road-6-translated");
    const std::vector<DWORD> labelled = road::ScreenPixels(kRegion);
    const int width = kRegion.right - kRegion.left;
    const int half = (kRegion.bottom - kRegion.top) / 2;
    EXPECT_GT(ChangedInRows(english, labelled, width, 0, half), 500) << "nothing painted over the first line";
    EXPECT_GT(ChangedInRows(english, labelled, width, half, kRegion.bottom - kRegion.top), 500)
        << "nothing painted over the second line";

    // Escape: back to the ball; the hot key then makes a new capture.
    ASSERT_TRUE(sm_test::XKeys(L"Escape"));
    ASSERT_TRUE(road::WaitHidden(kResultClass)) << "Escape left the translation";
    EXPECT_NE(road::WaitVisible(kFloatClass), nullptr) << "the ball is not back";
    road::Screenshot("road-7-back");
    ASSERT_TRUE(sm_test::XKeys(L"ctrl+alt+t"));
    ASSERT_TRUE(road::WaitUntil([&] { return Count(program.Log(), road::kSpanish[1]) == 2; }, 20000))
        << "the hot key made no capture after Escape\n"
        << program.Log();
    ASSERT_NE(road::WaitVisible(kResultClass), nullptr);

    // A click on the frozen screen away from the labels hides the translation;
    // a click on the ball then translates again (the mouse is not held by the
    // hidden window), and Escape ends that one too.
    ASSERT_TRUE(sm_test::XClick(POINT{kTextAt.x + kTextSize.cx + 200, kTextAt.y + kTextSize.cy + 200}, 1));
    ASSERT_TRUE(road::WaitHidden(kResultClass)) << "the click left the translation";
    ball = road::WaitVisible(kFloatClass);
    ASSERT_NE(ball, nullptr) << "the ball is not back after the click";
    RECT ballRect{};
    ::GetWindowRect(ball, &ballRect);
    road::WaitUntil([] { return false; }, 300);  // past the ball's double-click time
    ASSERT_TRUE(sm_test::XClick(POINT{(ballRect.left + ballRect.right) / 2, (ballRect.top + ballRect.bottom) / 2}, 1));
    ASSERT_TRUE(road::WaitUntil([&] { return Count(program.Log(), road::kSpanish[1]) == 3; }, 20000))
        << "a click on the ball made no capture after a click dismissed the translation\n"
        << program.Log();
    ASSERT_TRUE(sm_test::XKeys(L"Escape"));
    ASSERT_TRUE(road::WaitHidden(kResultClass)) << "Escape left the translation the ball made";

    // Ctrl+Alt+R opens the overlay. While it is open neither hot key does
    // anything (one overlay, no capture); once Escape has closed it, the
    // translate hot key works at once.
    const int captures = Count(program.Log(), kCaptureLine);
    ASSERT_TRUE(sm_test::XKeys(L"ctrl+alt+r"));
    ASSERT_NE(road::WaitVisible(kRegionClass), nullptr) << "the region hot key opened no overlay";
    ASSERT_TRUE(sm_test::XKeys(L"ctrl+alt+r ctrl+alt+t"));
    road::WaitUntil(
        [&] {
            const std::string log = program.Log();
            return Count(log, kIgnoredLine) == 2 || ui_test::VisibleWindows(kRegionClass) > 1 ||
                   Count(log, kCaptureLine) > captures;
        },
        10000);
    road::Screenshot("road-8-overlay");
    EXPECT_EQ(ui_test::VisibleWindows(kRegionClass), 1) << "a second overlay opened over the first";
    EXPECT_EQ(Count(program.Log(), kCaptureLine), captures) << "a capture was made over the overlay";
    EXPECT_EQ(Count(program.Log(), kIgnoredLine), 2) << program.Log();
    ASSERT_TRUE(sm_test::XKeys(L"Escape"));
    ASSERT_TRUE(road::WaitHidden(kRegionClass)) << "Escape left an overlay on the screen";
    ASSERT_NE(road::WaitVisible(kFloatClass), nullptr) << "the ball is not back after the overlay";
    ASSERT_TRUE(sm_test::XKeys(L"ctrl+alt+t"));
    ASSERT_TRUE(road::WaitUntil([&] { return Count(program.Log(), road::kSpanish[1]) == 4; }, 20000))
        << "the hot key made no capture after the overlay closed\n"
        << program.Log();
    ASSERT_TRUE(sm_test::XKeys(L"Escape"));
    ASSERT_TRUE(road::WaitHidden(kResultClass)) << "Escape left the translation after the overlay";

    // The tray menu closes with Escape; a double click on the icon brings the
    // main window back, and its buttons answer.
    const POINT icon = ui_test::TrayIconPoint();
    ASSERT_GE(icon.x, 0) << "no notification area window";
    ASSERT_TRUE(sm_test::XClick(icon, 3));
    ASSERT_NE(road::WaitVisible(L"#32768"), nullptr) << "no tray menu";
    road::Screenshot("road-9-tray");
    ASSERT_TRUE(sm_test::XKeys(L"Escape"));
    EXPECT_TRUE(road::WaitHidden(L"#32768", 3000)) << "Escape left the tray menu open\n" << program.Log();
    if (road::VisibleWindow(L"#32768")) sm_test::XClick(POINT{kTextAt.x + 5, kTextAt.y + 5}, 1);
    ASSERT_TRUE(road::WaitHidden(L"#32768", 3000)) << "a click elsewhere left the tray menu open";
    ASSERT_TRUE(sm_test::XClick(icon, 1, 2));
    main = road::WaitVisible(kMainClass);
    ASSERT_NE(main, nullptr) << "a double click on the tray icon did not bring the main window back";
    EXPECT_EQ(road::VisibleWindow(kFloatClass), nullptr) << "the ball outlives float mode";
    ASSERT_TRUE(road::ClickSkinControl(main, L"main/ui.xml", L"effect"));
    HWND effect = road::WaitVisible(kEffectClass, 5000);
    ASSERT_NE(effect, nullptr) << "the main window's buttons do not answer";
    road::Screenshot("road-10-effect");
    ASSERT_TRUE(road::ClickSkinControl(effect, L"main/effect.xml", L"close"));
    ASSERT_TRUE(road::WaitHidden(kEffectClass));

    // The tray menu's 退出, chosen with the keyboard.
    ASSERT_TRUE(sm_test::XClick(icon, 3));
    ASSERT_NE(road::WaitVisible(L"#32768"), nullptr) << "no tray menu";
    ASSERT_TRUE(sm_test::XKeys(L"Down Return"));
    EXPECT_EQ(program.WaitExit(10000), 0u);
    // Float mode's hot-key ids are global atoms: an exit in float mode gives them back.
    EXPECT_EQ(::GlobalFindAtomW(kTranslateHotKeyAtom), 0) << "the translate hot key's atom outlives the program";
    EXPECT_EQ(::GlobalFindAtomW(kRegionHotKeyAtom), 0) << "the region hot key's atom outlives the program";

    // What stays: the choices in the settings file, the log, the requests.
    const std::string flat = sm_test::FlatOf(program.Settings());
    EXPECT_EQ(flat.rfind("smtk-phone", 0), 0u) << flat;
    EXPECT_NE(flat.find("|eng|spa|" + region + "|horizontal|cover|ctrl+alt+t|ctrl+alt+r|true"), std::string::npos)
        << flat;
    const std::string log = program.Log();
    for (const char* line :
         {"log init ok", "dui init ok", "msg loop begin", "translate source", road::kEnglish[0], road::kEnglish[1]}) {
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }
    const nlohmann::json requests = sm_test::StandInRequests();
    EXPECT_TRUE(HasOcrRequest(requests)) << requests.dump(1);
    EXPECT_TRUE(HasRequest(requests, "/api", "to=es")) << requests.dump(1);
    EXPECT_TRUE(HasRequest(requests, "/trans/report")) << requests.dump(1);
}

}  // namespace
