/*
 * Runs a window on a thread of its own. The constructor starts Run and waits on an event until the
 * window exists or could not be made. Run pumps messages until WM_QUIT. The destructor posts kQuit
 * so the window's thread destroys its own window, then joins. WndProc records messages in
 * [WM_USER, WM_APP) together with their thread and how they arrived, and passes each one to the
 * handler.
 */
#include "tests/support/ui_thread_window.h"

#include <algorithm>

namespace sm_test {

namespace {

const wchar_t kClassName[] = L"sm_test_ui_thread_window";
// It lies in the WM_APP range, which the recording path skips, so it never shows up in Received.
constexpr UINT kQuit = WM_APP + 0x3FF0;  // asks the window's thread to destroy it

// The function-local static registers the class only once per process, so every instance shares
// the procedure passed on the first call.
ATOM RegisterOnce(WNDPROC proc) {
    static const ATOM atom = [proc] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kClassName;
        return RegisterClassExW(&wc);
    }();
    return atom;
}

}  // namespace

UiThreadWindow::UiThreadWindow(Handler handler) : handler_(std::move(handler)) {
    RegisterOnce(&UiThreadWindow::WndProc);
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = std::thread(&UiThreadWindow::Run, this, ready);
    // After this wait, hwnd_ and threadId_ are set, because Run writes them before signalling.
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
}

UiThreadWindow::~UiThreadWindow() {
    // A null hwnd_ means Run has already returned, so joining is enough.
    if (hwnd_ != nullptr) PostMessageW(hwnd_, kQuit, 0, 0);
    thread_.join();
}

void UiThreadWindow::Run(HANDLE ready) {
    threadId_ = GetCurrentThreadId();
    hwnd_ = CreateWindowExW(0, kClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                            GetModuleHandleW(nullptr), this);
    SetEvent(ready);
    if (hwnd_ == nullptr) return;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

LRESULT CALLBACK UiThreadWindow::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<UiThreadWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == kQuit) {
        // DestroyWindow must run on the window's own thread, which is why the destructor posts a
        // request instead of calling it.
        DestroyWindow(hwnd);
        return 0;
    }
    if (message == WM_DESTROY) {
        // Posting WM_QUIT ends Run's GetMessageW loop, which lets the join in the destructor
        // return.
        PostQuitMessage(0);
        return 0;
    }
    if (self == nullptr || message < WM_USER || message >= WM_APP) return DefWindowProcW(hwnd, message, wParam, lParam);
    const ReceivedMessage received{message, wParam, lParam, GetCurrentThreadId(), InSendMessage() != FALSE};
    {
        std::lock_guard<std::mutex> lock(self->lock_);
        self->received_.push_back(received);
    }
    // The handler runs after the lock is released, so it can call Received or Count without
    // deadlocking.
    if (self->handler_) self->handler_(received);
    return 0;
}

std::vector<ReceivedMessage> UiThreadWindow::Received() const {
    std::lock_guard<std::mutex> lock(lock_);
    return received_;
}

int UiThreadWindow::Count(UINT message) const {
    std::lock_guard<std::mutex> lock(lock_);
    return static_cast<int>(std::count_if(received_.begin(), received_.end(),
                                          [message](const ReceivedMessage& m) { return m.message == message; }));
}

}  // namespace sm_test
