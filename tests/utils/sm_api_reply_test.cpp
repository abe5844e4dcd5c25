// The API server's reply envelope, read once for every caller.

#include "utils/sm_api_reply.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/api_code_cases.h"

namespace {

using nlohmann::json;
using sm_test::ApiCodeCase;
using sm_test::ApiCodeReply;
using sm_test::kApiCodeCases;

// A case with a null text must throw. For every other case, the code's text, success,
// signed-in-elsewhere flag and the "m" message are all read back from the reply that ApiCodeReply
// builds.
TEST(ApiReply, CodeTable) {
    for (const ApiCodeCase& c : kApiCodeCases) {
        const std::string body = ApiCodeReply(c, R"(,"data":{})");
        SCOPED_TRACE(body);
        if (c.text == nullptr) {
            EXPECT_THROW(sm::ReadApiReply(body), json::type_error);
            continue;
        }
        const sm::ApiReply reply = sm::ReadApiReply(body);
        EXPECT_EQ(reply.code.Text(), c.text);
        EXPECT_EQ(reply.code.Is(0), c.success);
        EXPECT_EQ(reply.code.Is(sm::kApiCodeSignedInElsewhere), c.elsewhere);
        EXPECT_EQ(reply.msg, "m");
    }
}

TEST(ApiReply, SignedInElsewhereTable) {
    for (const ApiCodeCase& c : kApiCodeCases) {
        EXPECT_EQ(sm::SaysSignedInElsewhere(ApiCodeReply(c)), c.signsOut) << ApiCodeReply(c);
    }
}

// Is compares numeric values, not bit patterns. Unsigned(2^63), which is 9223372036854775808,
// shares its bits with INT64_MIN yet does not match it, and Unsigned(UINT64_MAX) does not match
// -1.
TEST(ApiReply, CodesCompareAsTheIntegersTheyAre) {
    EXPECT_TRUE(sm::ApiCode().Is(0));
    EXPECT_TRUE(sm::ApiCode::Signed(-1).Is(-1));
    EXPECT_FALSE(sm::ApiCode::Unsigned(UINT64_MAX).Is(-1));
    EXPECT_FALSE(sm::ApiCode::Signed(-1).Is(INT64_MAX));
    EXPECT_TRUE(sm::ApiCode::Unsigned(INT64_MAX).Is(INT64_MAX));
    EXPECT_FALSE(sm::ApiCode::Unsigned(static_cast<uint64_t>(INT64_MAX) + 1).Is(INT64_MIN));
    EXPECT_EQ(sm::ApiCode::Signed(INT64_MIN).Text(), "-9223372036854775808");
}

// The envelope must be an object with a string "msg", or ReadApiReply throws type_error. Text that
// is not JSON throws parse_error instead.
TEST(ApiReply, EnvelopeShapes) {
    const struct {
        const char* body;
        bool typeError;
    } cases[] = {
        {R"({"code":0,"msg":"ok","data":{"k":1}})", false},
        {R"({"code":0})", true},             // no "msg"
        {R"({"code":0,"msg":5})", true},     // "msg" not a string
        {R"({"code":0,"msg":null})", true},  // "msg" null
        {R"([0,"ok"])", true},               // not an object
        {R"("ok")", true},
        {R"(null)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        if (c.typeError) {
            EXPECT_THROW(sm::ReadApiReply(c.body), json::type_error);
        } else {
            EXPECT_EQ(sm::ReadApiReply(c.body).json.at("data").at("k"), 1);
        }
    }
    EXPECT_THROW(sm::ReadApiReply("<html>"), json::parse_error);
    EXPECT_THROW(sm::ReadApiReply(""), json::parse_error);
    EXPECT_THROW(sm::SaysSignedInElsewhere("<html>"), json::parse_error);
    // Bodies that are JSON but not an object give false instead of throwing.
    EXPECT_FALSE(sm::SaysSignedInElsewhere("[10505]"));
    EXPECT_FALSE(sm::SaysSignedInElsewhere("10505"));
    // A string code with a leading space and trailing text still reads as 10505.
    EXPECT_TRUE(sm::SaysSignedInElsewhere(R"({"code":" 10505 and more"})"));
    // 18446744073709562121 is 2^64 (18446744073709551616) plus 10505, and it must not wrap around
    // to the sign-out code.
    EXPECT_FALSE(sm::SaysSignedInElsewhere(R"({"code":"18446744073709562121"})"));
}

}  // namespace
