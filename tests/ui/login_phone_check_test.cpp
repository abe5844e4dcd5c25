// The login window's phone number check: each way to fail, with its warning.

#include "ui/login_phone_check.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/log_capture.h"

namespace {

// Every case gets a fresh LogCapture, so each call's warnings are counted alone: a valid number
// logs nothing, and an invalid one logs exactly one warn-level line naming the number, e.g. the
// ten-digit "1381234567" gets the length warning.
TEST(LoginPhoneCheck, ElevenDigitsBeginningWithOnePass) {
    struct Case {
        const char* phone;
        bool valid;
        const char* warning;
    };
    const Case cases[] = {
        {"13812345678", true, ""},
        {"1381234567", false, "phone number 1381234567 length is invalid"},
        {"", false, "phone number  length is invalid"},
        {"23812345678", false, "phone number 23812345678 is not begin with 1"},
        {"1381234567a", false, "phone number 1381234567a has char a witch is not a numeric char"},
        {"138 1234567", false, "phone number 138 1234567 has char   witch is not a numeric char"},
    };
    for (const Case& c : cases) {
        sm_test::LogCapture log;
        EXPECT_EQ(IsPhoneValid(c.phone), c.valid) << c.phone;
        if (c.valid) {
            EXPECT_TRUE(log.Lines().empty()) << c.phone;
        } else {
            // The ASSERT ends the test when the count is wrong, so Lines()[0] below is never read
            // from an empty list.
            ASSERT_EQ(log.Lines().size(), 1u) << c.phone;
            EXPECT_EQ(log.Lines()[0].text, c.warning);
            EXPECT_EQ(log.Lines()[0].level, spdlog::level::warn);
        }
    }
}

}  // namespace
