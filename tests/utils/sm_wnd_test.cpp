/*
 * Tests WndSetIcon against a real window whose procedure records every WM_SETICON in a global
 * vector before default handling, so each test clears that vector before acting. MakeWindow
 * registers the window class once per process, and Window destroys the window when it goes out of
 * scope. A null window must produce exactly one warning log line and send no messages.
 */
#include "utils/sm_wnd.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "tests/support/log_capture.h"

namespace {

// WM_SETICON messages the test window received, as (wParam, lParam).
std::vector<std::pair<WPARAM, LPARAM>> g_set_icon;

// Default handling stores the icon, so a later WM_GETICON returns it.
LRESULT CALLBACK RecordingProc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_SETICON) g_set_icon.emplace_back(wparam, lparam);
    return DefWindowProcW(wnd, msg, wparam, lparam);
}

struct WindowCloser {
    void operator()(HWND wnd) const { DestroyWindow(wnd); }
};
using Window = std::unique_ptr<std::remove_pointer_t<HWND>, WindowCloser>;

Window MakeWindow() {
    // The static initializer registers the class once per process; a failed registration leaves
    // atom at 0, and every later call returns an empty Window.
    static const ATOM atom = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"sm_wnd_test_window";
        return RegisterClassExW(&wc);
    }();
    if (!atom) return Window();
    return Window(CreateWindowExW(0, L"sm_wnd_test_window", L"icon", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr));
}

TEST(SmWndSetIcon, SetsTheBigAndSmallIcons) {
    Window wnd = MakeWindow();
    ASSERT_TRUE(wnd);
    const HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
    ASSERT_TRUE(icon);
    g_set_icon.clear();

    sm::WndSetIcon(wnd.get(), icon);

    const LPARAM l = reinterpret_cast<LPARAM>(icon);
    // The icon must be sent for the big, small and second small slots, in that order.
    const std::vector<std::pair<WPARAM, LPARAM>> expected{{ICON_BIG, l}, {ICON_SMALL, l}, {ICON_SMALL2, l}};
    EXPECT_EQ(g_set_icon, expected);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(wnd.get(), WM_GETICON, ICON_BIG, 0)), icon);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(wnd.get(), WM_GETICON, ICON_SMALL, 0)), icon);
}

TEST(SmWndSetIcon, NullWindowIsLoggedAndGetsNothing) {
    sm_test::LogCapture log;
    g_set_icon.clear();
    sm::WndSetIcon(nullptr, LoadIconW(nullptr, IDI_APPLICATION));
    const auto lines = log.Lines();
    // Exactly one line: the warning, with the file, function and text it carries.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, spdlog::level::warn);
    EXPECT_EQ(lines[0].file, "sm_wnd.cpp");
    EXPECT_EQ(lines[0].function, "sm::WndSetIcon");
    EXPECT_EQ(lines[0].text, "wnd is invalid");
    EXPECT_TRUE(g_set_icon.empty());
}

}  // namespace
