#include "utils/sm_wnd.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// WM_SETICON messages the test window received, as (wParam, lParam).
std::vector<std::pair<WPARAM, LPARAM>> g_set_icon;

LRESULT CALLBACK RecordingProc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_SETICON) g_set_icon.emplace_back(wparam, lparam);
    return DefWindowProcW(wnd, msg, wparam, lparam);
}

struct WindowCloser {
    void operator()(HWND wnd) const { DestroyWindow(wnd); }
};
using Window = std::unique_ptr<std::remove_pointer_t<HWND>, WindowCloser>;

Window MakeWindow() {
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

// Sends the default logger's lines to a string for the life of the object.
class LogCapture {
  public:
    LogCapture() : previous_(spdlog::default_logger()) {
        auto logger =
            std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_st>(out_));
        logger->set_pattern("%l|%s|%!|%v");
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() {
        spdlog::set_default_logger(previous_);
        spdlog::drop("capture");  // its sink writes to this object
    }
    std::string Text() const { return out_.str(); }

  private:
    std::ostringstream out_;
    std::shared_ptr<spdlog::logger> previous_;
};

TEST(SmWndSetIcon, SetsTheBigAndSmallIcons) {
    Window wnd = MakeWindow();
    ASSERT_TRUE(wnd);
    const HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
    ASSERT_TRUE(icon);
    g_set_icon.clear();

    sm::WndSetIcon(wnd.get(), icon);

    const LPARAM l = reinterpret_cast<LPARAM>(icon);
    const std::vector<std::pair<WPARAM, LPARAM>> expected{{ICON_BIG, l}, {ICON_SMALL, l}, {ICON_SMALL2, l}};
    EXPECT_EQ(g_set_icon, expected);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(wnd.get(), WM_GETICON, ICON_BIG, 0)), icon);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(wnd.get(), WM_GETICON, ICON_SMALL, 0)), icon);
}

TEST(SmWndSetIcon, NullWindowIsLoggedAndGetsNothing) {
    LogCapture log;
    g_set_icon.clear();
    sm::WndSetIcon(nullptr, LoadIconW(nullptr, IDI_APPLICATION));
    EXPECT_EQ(log.Text(),
              std::string("warning|sm_wnd.cpp|sm::WndSetIcon|wnd is invalid") + spdlog::details::os::default_eol);
    EXPECT_TRUE(g_set_icon.empty());
}

}  // namespace
