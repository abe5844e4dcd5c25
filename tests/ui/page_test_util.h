#pragma once
// Helpers for tests of the main window's pages: a page type that counts its
// frees, and a control's state read on the UI thread.

#include <windows.h>

#include <string>

#include "tests/ui/ui_test_util.h"
#include "ui/common_wnd.h"

namespace ui_test {

// Page with a count of the objects freed, to show that one modal run frees
// its page exactly once.
template <class Page>
class CountedPage : public Page {
  public:
    using Page::Page;
    ~CountedPage() override { ++freed; }
    static int freed;
};

template <class Page>
int CountedPage<Page>::freed = 0;

// Whether the named option of a window of the program is selected; false when
// there is no such option.
inline bool OptionSelected(const UiCaller& caller, HWND hwnd, LPCWSTR name) {
    bool selected = false;
    caller.Call([&] {
        auto* wnd = dynamic_cast<CommonWnd*>(DuiLib::CWindowWnd::FromHandle(hwnd));
        auto* option = wnd ? dynamic_cast<DuiLib::COptionUI*>(wnd->GetPaintManager().FindControl(name)) : nullptr;
        selected = option && option->IsSelected();
    });
    return selected;
}

// Whether the named control is there and visible.
inline bool ControlVisible(const UiCaller& caller, HWND hwnd, LPCWSTR name) {
    bool visible = false;
    caller.Call([&] {
        auto* wnd = dynamic_cast<CommonWnd*>(DuiLib::CWindowWnd::FromHandle(hwnd));
        DuiLib::CControlUI* control = wnd ? wnd->GetPaintManager().FindControl(name) : nullptr;
        visible = control && control->IsVisible();
    });
    return visible;
}

// Waits (without pumping) until the window is visible (or hidden, `visible`
// false); false when it is not within maxMs.
inline bool WaitVisible(HWND hwnd, bool visible, int maxMs = 5000) {
    for (int waited = 0; waited <= maxMs; waited += 10) {
        if ((::IsWindowVisible(hwnd) != FALSE) == visible) return true;
        ::Sleep(10);
    }
    return false;
}

// The window's title bar text.
inline std::wstring WindowText(HWND hwnd) {
    wchar_t text[128] = {};
    ::GetWindowTextW(hwnd, text, 128);
    return text;
}

}  // namespace ui_test
