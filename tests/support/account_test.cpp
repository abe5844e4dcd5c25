/*
 * Prepares each account test around the process-wide UserManager and HTTP client, and offers a
 * token sign-in helper and a polling wait. SetUp signs out through a throwaway listener and only
 * then registers `listener`, so the test's own listener starts with no messages.
 */
#include "tests/support/account_test.h"

#include <chrono>
#include <thread>

#include "tests/support/standin.h"
#include "utils/sm_http.h"
#include "utils/sm_singleton.h"

namespace sm_test {

LogCapture& AccountLog() {
    // Never destroyed, so a thread that logs while the process exits never finds it gone.
    static LogCapture* capture = new LogCapture();  // never freed: see the header
    return *capture;
}

UserManager& AccountTest::Manager() { return *sm::Singleton<UserManager>::Instance(); }

void AccountTest::SetUp() {
    // Called first so the capture exists before the manager's threads can log.
    AccountLog();
    ASSERT_TRUE(StandInReset());
    ASSERT_TRUE(sm::Singleton<sm::Http>::Instance()->Init(3000));
    ASSERT_TRUE(Manager().Open());
    // Start signed out, with no login object holding a token.
    AccountListener reset;
    Manager().AddListener(reset.Hwnd());
    Manager().Logout("test set-up");
    ASSERT_TRUE(reset.WaitForCount(1));
    Manager().RemoveListener(reset.Hwnd());
    Manager().AddListener(listener.Hwnd());
    AccountLog().Clear();
}

void AccountTest::TearDown() {
    Manager().Close();
    sm::Singleton<sm::Http>::Instance()->Uninit();
}

bool AccountTest::SignIn(const std::string& token, const nlohmann::json& data) {
    // Only the message after this count is checked, so earlier messages cannot answer for this
    // sign-in.
    const size_t before = listener.Messages().size();
    if (!StandInScript({{"method", "GET"},
                        {"path", "/user/info"},
                        {"times", 1},
                        {"json", {{"code", 0}, {"msg", "ok"}, {"data", data}}}})) {
        return false;
    }
    if (!Manager().LoginToken(token) || !listener.WaitForCount(before + 1)) return false;
    const AccountMessage m = listener.Messages()[before];
    return m.message == WM_USER_LOGIN && m.wParam == 1;
}

bool WaitUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace sm_test
