// Reading the API server's version reply: the three kinds of outcome, the
// fields in ANSI text, the version code of either JSON type, and the
// comparison with the running version.

#include "ui/version_reply.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/log_capture.h"
#include "utils/sm_string.h"

namespace {

using Kind = VersionReply::Kind;

TEST(VersionReply, KindsOfReplies) {
    // versionCode is the expected text. newerThan1000000 is IsNewerVersion's expected answer for a
    // running version of 1000000.
    struct Case {
        const char* body;
        Kind kind;
        const char* versionCode;
        bool newerThan1000000;
        int errors;  // lines logged at error level
    };
    // Number and string codes both read as "1000001", and 1000000 is not newer. "abc" and "" are
    // read but not newer. A code of 1.5, a missing downloadUrl (which still keeps "2000000"),
    // missing data, and text that is not JSON are each unreadable and log one error. Code 1 is
    // refused and logs nothing.
    const Case cases[] = {
        {R"({"code":0,"msg":"ok","data":{"versionName":"1.0.1","versionCode":1000001,"desc":"d","downloadUrl":"u"}})",
         Kind::kRead, "1000001", true, 0},
        {R"({"code":0,"msg":"ok","data":{"versionName":"1.0.1","versionCode":"1000001","desc":"d","downloadUrl":"u"}})",
         Kind::kRead, "1000001", true, 0},
        {R"({"code":0,"msg":"ok","data":{"versionName":"1","versionCode":1000000,"desc":"d","downloadUrl":"u"}})",
         Kind::kRead, "1000000", false, 0},
        {R"({"code":0,"msg":"ok","data":{"versionName":"1","versionCode":"abc","desc":"d","downloadUrl":"u"}})",
         Kind::kRead, "abc", false, 0},
        {R"({"code":0,"msg":"ok","data":{"versionName":"1","versionCode":"","desc":"d","downloadUrl":"u"}})",
         Kind::kRead, "", false, 0},
        {R"({"code":0,"msg":"ok","data":{"versionName":"1","versionCode":1.5,"desc":"d","downloadUrl":"u"}})",
         Kind::kUnreadable, "", false, 1},
        {R"({"code":0,"msg":"ok","data":{"versionName":"1","versionCode":2000000,"desc":"d"}})", Kind::kUnreadable,
         "2000000", false, 1},
        {R"({"code":0,"msg":"ok"})", Kind::kUnreadable, "", false, 1},
        {R"({"code":1,"msg":"busy"})", Kind::kRefused, "", false, 0},
        {"not json", Kind::kUnreadable, "", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // A capture for each case, so errors are counted for this body alone.
        sm_test::LogCapture log;
        VersionReply reply = ReadVersionReply(c.body);
        EXPECT_EQ(reply.kind, c.kind);
        EXPECT_EQ(reply.versionCode, c.versionCode);
        EXPECT_EQ(IsNewerVersion(reply, 1000000), c.newerThan1000000);
        int errors = 0;
        for (const auto& line : log.Lines()) errors += line.level == spdlog::level::err ? 1 : 0;
        EXPECT_EQ(errors, c.errors);
        // The single error line carries "json is ", a CRLF and the whole body.
        if (c.errors == 1) {
            EXPECT_NE(log.Lines()[0].text.find(std::string("json is \r\n") + c.body), std::string::npos);
        }
    }
}

// The texts the update page shows are ANSI; the refusal's message, which is
// only logged, stays the server's own UTF-8.
TEST(VersionReply, TextsAreAnsiAndTheRefusalKeepsCodeAndMessage) {
    VersionReply read = ReadVersionReply(
        u8R"({"code":0,"msg":"ok","data":{"versionName":"二代","versionCode":7,"desc":"修复","downloadUrl":"http://x/安装"}})");
    // The expected texts are made by sm::ToUnicode from the UTF-8 literals.
    EXPECT_EQ(read.versionName, sm::ToUnicode(u8"二代"));
    EXPECT_EQ(read.desc, sm::ToUnicode(u8"修复"));
    EXPECT_EQ(read.downloadUrl, u8"http://x/安装") << "the address is used as received";

    VersionReply refused = ReadVersionReply(u8R"({"code":10505,"msg":"已在其他设备登录"})");
    EXPECT_EQ(refused.kind, Kind::kRefused);
    // The refusal's code is kept as text.
    EXPECT_EQ(refused.code, "10505");
    EXPECT_EQ(refused.msg, u8"已在其他设备登录");
}

TEST(VersionReply, VersionCodeNumbers) {
    // Leading digits are read: "12abc" gives 12 and text starting with a non-digit gives 0. Values
    // past 32 bits and negatives are kept.
    const std::pair<const char*, int64_t> cases[] = {
        {"1000001", 1000001}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"9000000000", 9000000000LL}, {"-3", -3},
    };
    for (const auto& c : cases) EXPECT_EQ(VersionCodeNumber(c.first), c.second) << c.first;
}

}  // namespace
