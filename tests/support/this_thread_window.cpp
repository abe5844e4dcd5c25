/*
 * Makes a small window on the constructing thread and records each message number from WM_USER up
 * in a list guarded by a mutex, so Count can be read from any thread. The object's pointer travels
 * through CreateWindowExW's creation parameter into GWLP_USERDATA, where WndProc finds it.
 */
#include "tests/support/this_thread_window.h"

#include <algorithm>

namespace sm_test {

namespace {

const wchar_t kClassName[] = L"sm_test_this_thread_window";

}  // namespace

ThisThreadWindow::ThisThreadWindow() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &ThisThreadWindow::WndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);  // fails harmlessly when already registered
    hwnd_ = CreateWindowExW(0, kClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                            GetModuleHandleW(nullptr), this);
}

ThisThreadWindow::~ThisThreadWindow() {
    // DestroyWindow only works on the thread that created the window, so the object must be
    // destroyed on that thread.
    if (hwnd_) DestroyWindow(hwnd_);
}

int ThisThreadWindow::Count(UINT message) const {
    std::lock_guard<std::mutex> lock(lock_);
    return static_cast<int>(std::count(received_.begin(), received_.end(), message));
}

LRESULT CALLBACK ThisThreadWindow::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE arrives before CreateWindowExW returns, so the pointer has to be stored here.
    // Messages that come before it find no pointer and go to DefWindowProcW.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<ThisThreadWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr || message < WM_USER) return DefWindowProcW(hwnd, message, wParam, lParam);
    std::lock_guard<std::mutex> lock(self->lock_);
    self->received_.push_back(message);
    return 0;
}

}  // namespace sm_test
