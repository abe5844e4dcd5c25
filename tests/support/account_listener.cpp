/*
 * Copies the payload that lParam points at while the message is still being handled, then runs the
 * optional callback, appends the copy under lock_ and wakes waiters, all on the window's own
 * thread. Messages and WaitForCount therefore see a message only after the callback has finished.
 */
#include "tests/support/account_listener.h"

#include <chrono>

#include "logic/user_messages.h"

namespace sm_test {

namespace {

// Which messages carry which payload (see logic/user_messages.h).
AccountMessage Decode(const ReceivedMessage& received) {
    AccountMessage m;
    m.message = received.message;
    m.wParam = received.wParam;
    m.nullPayload = received.lParam == 0;
    if (m.nullPayload) return m;
    // Only login and user-info messages with wParam 1 are read as a UserInfo. A need-login payload
    // is not read at all. Every other non-null payload is read as a std::string; for example, a
    // login message with wParam 0 lands in `text`.
    const bool carriesUser =
        (received.message == WM_USER_LOGIN || received.message == WM_USER_INFO) && received.wParam == 1;
    if (carriesUser) {
        m.user = *reinterpret_cast<const UserInfo*>(received.lParam);
    } else if (received.message != WM_USER_NEED_LOGIN) {
        m.text = *reinterpret_cast<const std::string*>(received.lParam);
    }
    return m;
}

}  // namespace

// Members are built in declaration order, so onMessage_, the mutex and the vector all exist before
// window_ starts the thread that calls OnMessage through the captured this.
AccountListener::AccountListener(std::function<void(const AccountMessage&)> onMessage)
    : onMessage_(std::move(onMessage)), window_([this](const ReceivedMessage& m) { OnMessage(m); }) {}

void AccountListener::OnMessage(const ReceivedMessage& received) {
    const AccountMessage message = Decode(received);
    // Before the message counts as arrived: a test that waits for it then
    // sees what the handler did.
    if (onMessage_) onMessage_(message);
    {
        std::lock_guard<std::mutex> lock(lock_);
        messages_.push_back(message);
    }
    arrived_.notify_all();
}

std::vector<AccountMessage> AccountListener::Messages() const {
    std::lock_guard<std::mutex> lock(lock_);
    return messages_;
}

bool AccountListener::WaitForCount(size_t count) const {
    std::unique_lock<std::mutex> lock(lock_);
    // The predicate is checked before waiting and on every wake. Messages that came earlier still
    // count, and a count of 0 returns true at once.
    return arrived_.wait_for(lock, std::chrono::seconds(60), [&] { return messages_.size() >= count; });
}

}  // namespace sm_test
