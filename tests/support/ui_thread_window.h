#pragma once
// A real window on a thread of its own that pumps messages, for tests of code
// that sends or posts to windows of another thread. It records every message
// from WM_USER up that it handles, and answers 0.

#include <windows.h>

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sm_test {

struct ReceivedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD thread;   // the thread that ran the window procedure
    bool fromSend;  // sent by another thread (InSendMessage), not posted
};

class UiThreadWindow {
  public:
    // Optional: runs inside the window procedure for each recorded message.
    using Handler = std::function<void(const ReceivedMessage&)>;

    explicit UiThreadWindow(Handler handler = nullptr);
    ~UiThreadWindow();  // destroys the window and joins the thread
    UiThreadWindow(const UiThreadWindow&) = delete;
    UiThreadWindow& operator=(const UiThreadWindow&) = delete;

    HWND Hwnd() const { return hwnd_; }
    DWORD ThreadId() const { return threadId_; }
    std::vector<ReceivedMessage> Received() const;
    int Count(UINT message) const;

  private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Run(HANDLE ready);

    Handler handler_;
    HWND hwnd_ = nullptr;
    DWORD threadId_ = 0;
    mutable std::mutex lock_;
    std::vector<ReceivedMessage> received_;  // guarded by lock_
    std::thread thread_;
};

}  // namespace sm_test
