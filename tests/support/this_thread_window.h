#pragma once
// A hidden window of the thread that creates it, for tests in which another
// thread sends to a window of the very thread that stops it. It counts the
// messages from WM_USER up that it handles, and answers 0. The thread serves
// them only while it pumps or waits in a join that handles sent messages.

#include <windows.h>

#include <mutex>
#include <vector>

namespace sm_test {

class ThisThreadWindow {
  public:
    ThisThreadWindow();
    ~ThisThreadWindow();
    ThisThreadWindow(const ThisThreadWindow&) = delete;
    ThisThreadWindow& operator=(const ThisThreadWindow&) = delete;

    HWND Hwnd() const { return hwnd_; }
    // Number of messages `message` handled so far.
    int Count(UINT message) const;

  private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;
    mutable std::mutex lock_;
    std::vector<UINT> received_;  // guarded by lock_
};

}  // namespace sm_test
