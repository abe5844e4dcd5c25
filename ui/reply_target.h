#pragma once
// Where a worker thread's reply reaches a window, for as long as the window is
// there. The window makes one target and hands a shared copy to the work it
// starts; when the window is destroyed it detaches the target and drains the
// replies still queued to it. A reply is an owned heap payload posted in a
// message: whoever holds it last frees it, so it is freed exactly once whether
// it arrives, comes too late, or is still queued when the window goes.

#include <windows.h>

#include <memory>
#include <mutex>

template <class Payload>
class ReplyTarget {
  public:
    explicit ReplyTarget(HWND hwnd) : hwnd_(hwnd) {}
    ReplyTarget(const ReplyTarget&) = delete;
    ReplyTarget& operator=(const ReplyTarget&) = delete;

    // From any thread: posts `message` with `wParam` and the payload in lParam;
    // the receiver owns the payload then. False when the window has gone or
    // the post failed: the payload has been freed here.
    bool Post(UINT message, WPARAM wParam, std::unique_ptr<Payload> payload) {
        std::lock_guard<std::mutex> guard(lock_);
        if (!hwnd_) return false;
        if (!::PostMessageW(hwnd_, message, wParam, reinterpret_cast<LPARAM>(payload.get()))) return false;
        payload.release();
        return true;
    }

    // On the window's thread, while it is destroyed: no post succeeds after
    // this, and the replies already queued are taken out and freed. The number
    // freed.
    int DetachAndDrain(UINT message) {
        HWND hwnd = nullptr;
        {
            std::lock_guard<std::mutex> guard(lock_);
            hwnd = hwnd_;
            hwnd_ = nullptr;
        }
        int drained = 0;
        bool quit = false;
        int quitCode = 0;
        MSG msg;
        while (hwnd && ::PeekMessageW(&msg, hwnd, message, message, PM_REMOVE | PM_NOYIELD)) {
            // A pending WM_QUIT comes out whatever the filter: it belongs to
            // the message loop, which gets it back below.
            if (msg.message == WM_QUIT) {
                quit = true;
                quitCode = static_cast<int>(msg.wParam);
                continue;
            }
            delete reinterpret_cast<Payload*>(msg.lParam);
            ++drained;
        }
        if (quit) ::PostQuitMessage(quitCode);
        return drained;
    }

  private:
    std::mutex lock_;
    HWND hwnd_;  // null once detached
};
