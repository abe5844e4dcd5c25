#pragma once
// A listener window for the account manager's messages, on a thread of its own
// that pumps messages. The payload that lParam points to lives only while the
// message is handled, so it is copied there.

#include <windows.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "logic/user_info.h"
#include "tests/support/ui_thread_window.h"

namespace sm_test {

struct AccountMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    bool nullPayload = true;  // lParam was 0
    std::string text;         // the text of a std::string payload
    UserInfo user;            // the record of a UserInfo payload
};

class AccountListener {
  public:
    // `onMessage` (optional) runs inside the window procedure after the copy,
    // before the message counts as arrived (Messages, WaitForCount).
    explicit AccountListener(std::function<void(const AccountMessage&)> onMessage = nullptr);

    HWND Hwnd() const { return window_.Hwnd(); }
    std::vector<AccountMessage> Messages() const;
    // Waits until `count` messages have arrived; false when they have not
    // within a generous bound (a hang guard, not a timing check).
    bool WaitForCount(size_t count) const;

  private:
    void OnMessage(const ReceivedMessage& received);

    std::function<void(const AccountMessage&)> onMessage_;
    mutable std::mutex lock_;
    mutable std::condition_variable arrived_;
    std::vector<AccountMessage> messages_;  // guarded by lock_
    UiThreadWindow window_;                 // last: its thread ends before the rest goes
};

}  // namespace sm_test
