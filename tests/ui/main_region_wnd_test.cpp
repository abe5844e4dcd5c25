// The region overlay driven by a real mouse and keyboard: a drag either way
// stores the physical region and writes the settings file behind a
// confirmation box; Escape, a right release, or Enter without a selection
// store nothing and show no box.

#include "ui/main_region_wnd.h"

#include <gtest/gtest.h>

#include <string>

#include "config/config_manager.h"
#include "tests/duilib/dui_test_window.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_files.h"
#include "tests/ui/region_setting.h"
#include "tests/ui/ui_test_util.h"
#include "utils/sm_env.h"

namespace {

// Window classes the driver looks for: the overlay itself and the confirmation box it shows on a
// stored region.
const wchar_t kOverlayClass[] = L"sunmere_main_region_wnd";
const wchar_t kBoxClass[] = L"sunmere_common_msgbox_wnd";

// The settings file beside the executable; tests remove it so its presence shows that a region was
// written.
std::wstring SettingsPath() { return sm::ExeDir() + L"\\sunmere.xml"; }

// RECT has no operator==, so the four edges are compared here.
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// SendInput presses and releases the right button at the current cursor position without moving
// it, so the release lands where the last drag ended.
void RightClick() {
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    ::SendInput(2, input, sizeof(INPUT));
}

// The pointer moves in five steps, so the overlay sees intermediate WM_MOUSEMOVE messages; from x
// 100 to 400, step 1 sits at 160 and step 5 at 400. The sleeps let the UI thread handle each input
// before the next.
void Drag(POINT from, POINT to) {
    dui_test::MoveMouse(from);
    ::Sleep(50);
    dui_test::LeftDown();
    ::Sleep(50);
    for (int step = 1; step <= 5; ++step) {
        dui_test::MoveMouse(POINT{from.x + (to.x - from.x) * step / 5, from.y + (to.y - from.y) * step / 5});
        ::Sleep(30);
    }
    dui_test::LeftUp();
    ::Sleep(100);
}

class RegionOverlayTest : public ::testing::Test {
  protected:
    // Each test starts with no settings file and the region setting seeded to {1, 2, 3, 4}, so a
    // value that was never overwritten can be told apart.
    void SetUp() override {
        ui_test::UseProgramResources();
        sm_test::RemoveTree(SettingsPath());
        ui_test::SetRegionSetting(RECT{1, 2, 3, 4});
    }
    void TearDown() override {
        // Releases the left button in case a failed drag left it pressed, which would disturb
        // later tests.
        dui_test::LeftUp();
        ui_test::SetRegionSetting(RECT{0, 0, 0, 0});
        sm_test::RemoveTree(SettingsPath());
    }

    // Opens the overlay modally while `script` drives it from another thread.
    bool RunOverlay(const std::function<bool(HWND overlay)>& script) {
        // The driver is started before ShowModal because ShowModal blocks this thread until the
        // overlay closes.
        ui_test::Driver driver([&] {
            HWND overlay = ui_test::WaitForWindow(kOverlayClass);
            if (!overlay) return false;
            ::Sleep(200);  // the frozen screen is built as the overlay shows
            return script(overlay) && ui_test::WaitGone(overlay);
        });
        // With SetDeleteOnFinalMessage the window deletes itself on its final message, so the test
        // never deletes it.
        MainRegionWnd* overlay = new MainRegionWnd();
        overlay->SetDeleteOnFinalMessage(true);
        if (!overlay->Create(nullptr, L"森湄翻译-区域", WS_POPUP, WS_EX_TOOLWINDOW)) return false;
        overlay->ShowWindow(true, true);
        overlay->ShowModal();
        return driver.Join();
    }
};

TEST_F(RegionOverlayTest, DragEitherWayAndEnterStoresTheRegion) {
    // The same rectangle dragged in both directions must store the same region.
    const std::pair<POINT, POINT> drags[] = {{{100, 50}, {400, 250}}, {{400, 250}, {100, 50}}};
    for (const auto& [from, to] : drags) {
        // Reseeded per drag, so the second drag cannot pass on the first one's file or region.
        sm_test::RemoveTree(SettingsPath());
        ui_test::SetRegionSetting(RECT{1, 2, 3, 4});
        bool boxShown = false;
        ASSERT_TRUE(RunOverlay([&](HWND overlay) {
            RECT rc{};
            ::GetWindowRect(overlay, &rc);
            // The overlay must start at the screen origin; any other origin ends the drag early
            // and fails the run.
            if (rc.left != 0 || rc.top != 0) return false;  // covers the desktop
            Drag(from, to);
            dui_test::Key(VK_RETURN);
            HWND box = ui_test::WaitForWindow(kBoxClass);
            boxShown = box != nullptr;
            // Closing the box lets the overlay finish so WaitGone in RunOverlay can succeed.
            if (box) ::PostMessageW(box, WM_CLOSE, 1, 0);
            return boxShown;
        }));
        EXPECT_TRUE(boxShown);
        EXPECT_TRUE(SameRect(ui_test::RegionSetting(), RECT{100, 50, 400, 250})) << ui_test::RegionSetting().left;
        // The written settings file must carry the right and bottom edges as XML elements.
        const std::string file = sm_test::ReadFileBytes(SettingsPath());
        EXPECT_NE(file.find("<right>400</right>"), std::string::npos) << file;
        EXPECT_NE(file.find("<bottom>250</bottom>"), std::string::npos);
    }
}

TEST_F(RegionOverlayTest, CancelOrNoSelectionStoresNothing) {
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    // Each case ends the overlay without a valid selection: Escape or a right release cancels a
    // drag, and Enter or Space with no area confirms nothing.
    const Case cases[] = {
        {"escape after a drag",
         [] {
             Drag({100, 100}, {300, 300});
             dui_test::Key(VK_ESCAPE);
         }},
        {"right click after a drag",
         [] {
             Drag({100, 100}, {300, 300});
             RightClick();
         }},
        {"enter after a plain click",
         [] {
             dui_test::Click(POINT{200, 200});
             ::Sleep(100);
             dui_test::Key(VK_RETURN);
         }},
        {"space with no selection", [] { dui_test::Key(VK_SPACE); }},
    };
    for (const Case& c : cases) {
        sm_test::LogCapture log;
        bool boxShown = false;
        ASSERT_TRUE(RunOverlay([&](HWND) {
            c.act();
            // A short 500 ms wait, since no box is expected; the script returns true either way so
            // a box is judged by boxShown alone.
            HWND box = ui_test::WaitForWindow(kBoxClass, 500);
            boxShown = box != nullptr;
            if (box) ::PostMessageW(box, WM_CLOSE, 1, 0);
            return true;
        })) << c.name;
        EXPECT_FALSE(boxShown) << c.name;
        EXPECT_TRUE(SameRect(ui_test::RegionSetting(), RECT{1, 2, 3, 4})) << c.name;
        // The settings file must not have been created.
        EXPECT_EQ(::GetFileAttributesW(SettingsPath().c_str()), INVALID_FILE_ATTRIBUTES) << c.name;
    }
}

TEST_F(RegionOverlayTest, ScreenIsDarkenedExceptTheSelectionInsideAnAccentBorder) {
    // A plain white page at (100, 100), 400x300, puts a known colour under (150, 150) before the
    // overlay freezes the screen.
    dui_test::TestWindow page(u8R"(<Window size="400,300"><Control bkcolor="#FFFFFFFF"/></Window>)");
    ASSERT_TRUE(page.Open(100, 100, false));
    ASSERT_TRUE(dui_test::WaitForPixel(150, 150, 0xFFFFFF));
    DWORD before = 0, selected = 0, outside = 0, border = 0;
    ASSERT_TRUE(RunOverlay([&](HWND) {
        // Read with the overlay up and before any drag, so the whole screen must already be
        // darkened.
        before = dui_test::ScreenPixel(150, 150);
        Drag({200, 200}, {300, 260});
        ::Sleep(200);
        // (250, 230) lies inside the selection x 200..300, y 200..260 and must show the screen
        // undimmed; (200, 230) lies on its left edge, where the border is drawn.
        selected = dui_test::ScreenPixel(250, 230);
        outside = dui_test::ScreenPixel(150, 150);
        border = dui_test::ScreenPixel(200, 230);
        dui_test::Key(VK_ESCAPE);
        return true;
    }));
    // Alpha 0x99 of black over white leaves 255 * (255 - 153) / 255 = 102 = 0x66 per channel.
    EXPECT_EQ(before, 0x666666u) << std::hex << before;  // white under #99000000
    EXPECT_EQ(outside, 0x666666u) << std::hex << outside;
    EXPECT_EQ(selected, 0xFFFFFFu) << std::hex << selected;
    EXPECT_EQ(border, 0x2F6BFFu) << std::hex << border;
}

}  // namespace
