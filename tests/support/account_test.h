#pragma once
// Common ground of the account tests: the HTTP client running against the
// stand-in, the process-wide account manager open and signed out, and one
// listener window registered.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "logic/user_manager.h"
#include "tests/support/account_listener.h"
#include "tests/support/log_capture.h"

namespace sm_test {

// Every log line of the process from the first call on. It is made once and
// kept, because the account threads log at any time and a capture must not
// be swapped out under them.
LogCapture& AccountLog();

class AccountTest : public ::testing::Test {
  protected:
    void SetUp() override;     // stand-in reset, manager open and signed out, `listener` registered
    void TearDown() override;  // manager closed (listeners cleared)

    static UserManager& Manager();
    // Signs in by token, "/user/info" answering once with `data`; true when the
    // listener was told of the success.
    bool SignIn(const std::string& token, const nlohmann::json& data);

    AccountListener listener;
};

// Waits until `done` answers true, checking every 20 ms; false when it has
// not within a generous bound (a hang guard, not a timing check).
bool WaitUntil(const std::function<bool()>& done);

}  // namespace sm_test
