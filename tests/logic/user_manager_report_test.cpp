// The report of a finished translation, as the stand-in receives it.
#include "logic/user_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/account_test.h"
#include "tests/support/standin.h"
#include "utils/sm_hardware.h"
#include "utils/sm_string.h"

namespace {

using nlohmann::json;
using sm_test::AccountLog;
using sm_test::WaitUntil;

// The computer's texts as they appear in a body: JSON strings in UTF-8.
std::string Machine() { return "\"brandModel\":" + json(sm::ToUtf8(sm::BrandModel())).dump(); }
std::string Os() { return "\"osVersion\":" + json(sm::ToUtf8(sm::OSVersion())).dump(); }

// Fixture whose helpers read what the test server recorded; each recorded request is a JSON object
// with "path", "method", "body" and "headers", and the headers are [name, value] pairs.
class TranslateReport : public sm_test::AccountTest {
  protected:
    // The reports received, after waiting for `count` of them.
    static json Reports(size_t count) {
        // The list is rebuilt from empty on every poll, because each poll walks all recorded
        // requests again; appending across polls would count the same report several times.
        json reports = json::array();
        WaitUntil([&] {
            reports = json::array();
            for (const auto& r : sm_test::StandInRequests()) {
                if (r["path"] == "/trans/report") reports.push_back(r);
            }
            return reports.size() >= count;
        });
        return reports;
    }
    // Collects every Access-Token header value, so a missing header gives an empty vector and an
    // empty token gives {""}.
    static std::vector<std::string> Tokens(const json& request) {
        std::vector<std::string> tokens;
        for (const auto& h : request["headers"]) {
            if (h[0] == "Access-Token") tokens.push_back(h[1]);
        }
        return tokens;
    }
    // Returns the first Content-Type value, or an empty string when the header is absent.
    static std::string ContentType(const json& request) {
        for (const auto& h : request["headers"]) {
            if (h[0] == "Content-Type") return h[1];
        }
        return "";
    }
};

// Builds one translated line from a narrow source text and a wide translation, the two forms
// TranslateEnd takes.
LexoriaResult Line(const std::string& src, const std::wstring& dst) {
    LexoriaResult line;
    line.src = src;
    line.dst = dst;
    return line;
}

// Worked example of the body: srcLang 3 and dstLang 0 come out as "jap" and "chs", and totalTime
// is ocrTime plus transTime, 120 + 330 = 450. The two lines sharing the source こんにちは collapse into
// one entry that keeps the later translation 您好, and "abc" sorts before it.
TEST_F(TranslateReport, BodyOfAKnownTask) {
    LexoriaSource task;
    task.srcLang = 3;
    task.dstLang = 0;
    task.ocrVendor = "youdao";
    task.transLogId = "tl-9";        // stands in for the empty OCR log id
    task.transErrInfo = "译文不全";  // stands in for the empty OCR error
    task.ocrTime = 120;
    task.transTime = 330;
    task.totalLines = 3;
    // totalLines stays 3 from the task even though transText ends up with two entries.
    const std::vector<LexoriaResult> lines = {Line("こんにちは", L"你好"), Line("abc", L"x1"),
                                              Line("こんにちは", L"您好")};
    Manager().TranslateEnd(task, lines);

    const json reports = Reports(1);
    ASSERT_EQ(reports.size(), 1u);
    // Keys come out in alphabetical order, and transText is itself a JSON array serialised into a
    // string, hence the escaped quotes.
    const std::string expected =
        "{" + Machine() +
        R"(,"cacheLines":0,"errInfo":"译文不全","fromLang":"jap","gameId":0,"image":"","logId":"tl-9","ocrTime":120,)"
        R"("ocrVendor":"youdao",)" +
        Os() +
        R"(,"packageId":"","platform":"windows","status":1,"toLang":"chs","totalLines":3,"totalTime":450,)"
        R"("transText":"[{\"cache\":0,\"trans\":\"x1\",\"words\":\"abc\"},)"
        R"({\"cache\":0,\"trans\":\"您好\",\"words\":\"こんにちは\"}]",)"
        R"("transTime":330,"transType":2,"transVendor":"youdao"})";
    EXPECT_EQ(reports[0]["body"], expected);
    EXPECT_EQ(reports[0]["method"], "POST");
    EXPECT_EQ(ContentType(reports[0]), "application/json");
    // With nobody signed in, the Access-Token header is still sent, carrying an empty value.
    EXPECT_EQ(Tokens(reports[0]), std::vector<std::string>{""}) << "nobody is signed in";
}

TEST_F(TranslateReport, NoLinesAndNotOk) {
    // A default LexoriaSource gives "jap", "chs" and ocrVendor "baidu", and no lines give
    // transText "null".
    Manager().TranslateEnd(LexoriaSource(), {});
    Manager().TranslateEnd(false, "L", "E", "en", "fr", {}, "baidu", 5, "youdao", 7, 9, 1);
    const json reports = Reports(2);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0]["body"],
              "{" + Machine() +
                  R"(,"cacheLines":0,"errInfo":"","fromLang":"jap","gameId":0,"image":"","logId":"","ocrTime":0,)"
                  R"("ocrVendor":"baidu",)" +
                  Os() +
                  R"(,"packageId":"","platform":"windows","status":1,"toLang":"chs","totalLines":0,)"
                  R"("totalTime":0,"transText":"null","transTime":0,"transType":2,"transVendor":"youdao"})");
    // The overload taking explicit values writes its languages verbatim and sets status 0 for
    // false. Its body has no cacheLines, gameId, packageId or totalLines, and totalTime is 5 + 7 =
    // 12.
    EXPECT_EQ(reports[1]["body"],
              "{" + Machine() + R"(,"fromLang":"en","image":"","logId":"L","ocrTime":5,"ocrVendor":"baidu",)" + Os() +
                  R"(,"platform":"windows","status":0,"toLang":"fr","totalTime":12,"transText":"null",)"
                  R"("transTime":7,"transType":2,"transVendor":"youdao"})");
}

TEST_F(TranslateReport, CarriesTheSignedInUsersToken) {
    // After signing in, the report carries that user's token in its Access-Token header.
    ASSERT_TRUE(SignIn("tk-report", {{"userId", 1}, {"nickname", "n"}, {"avatar", ""}}));
    Manager().TranslateEnd(LexoriaSource(), {Line("a", L"b")});
    const json reports = Reports(1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(Tokens(reports[0]), std::vector<std::string>{"tk-report"});
}

TEST_F(TranslateReport, TextThatIsNotUtf8DropsTheWholeReport) {
    LexoriaSource task;
    task.logId = "broken";
    // The second line's source bytes are not valid UTF-8, so serialising the body throws.
    Manager().TranslateEnd(task, {Line("ok", L"fine"), Line("\xff\xfe", L"x")});
    task.logId = "after";
    // The next call must still be reported, so one failed build does not stop later reports.
    Manager().TranslateEnd(task, {Line("ok", L"fine")});

    const json reports = Reports(1);
    // Requests go out in the order queued: a report of the first call would come first.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0]["body"].get<std::string>().find(R"("logId":"after")"), std::string::npos);
    int logged = 0;
    for (const auto& line : AccountLog().Lines()) {
        // rfind with position 0 checks for a prefix: the message starts with nlohmann's type_error
        // 316 text, and exactly one such error line is expected from TranslateReportBody.
        logged += line.function == "TranslateReportBody" && line.level == spdlog::level::err &&
                  line.text.rfind("build report failed, [json.exception.type_error.316]", 0) == 0;
    }
    EXPECT_EQ(logged, 1);
}

TEST_F(TranslateReport, ReportsHandedOverAroundCloseAreAllSentInOrder) {
    // Long translations keep the worker building while Close stops it, so most
    // of these are still queued then.
    const std::wstring longText(1 << 18, L'\x5B57');
    std::vector<std::string> logIds;
    LexoriaSource task;
    for (int i = 0; i < 6; ++i) {
        task.logId = "before-" + std::to_string(i);
        logIds.push_back(task.logId);
        Manager().TranslateEnd(task, {Line("src", longText)});
    }
    // The report handed over after Close must still go out, after the six queued before it.
    Manager().Close();
    task.logId = "after";
    logIds.push_back(task.logId);
    Manager().TranslateEnd(task, {Line("src", L"x")});

    const json reports = Reports(logIds.size());
    ASSERT_EQ(reports.size(), logIds.size());
    // Inside transText the translation sits in an escaped JSON string, so the quotes around the
    // key and value are preceded by backslashes.
    const std::string trans = "\\\"trans\\\":\\\"" + sm::ToUtf8(longText) + "\\\"";
    for (size_t i = 0; i < logIds.size(); ++i) {
        const std::string body = reports[i]["body"];
        EXPECT_NE(body.find("\"logId\":\"" + logIds[i] + "\""), std::string::npos) << i;
        // The last report's translation is "x", so only the first six are checked for the long
        // text.
        if (i + 1 < logIds.size()) {
            EXPECT_NE(body.find(trans), std::string::npos) << i;
        }
    }
}

TEST_F(TranslateReport, FailedTransferIsLoggedOnce) {
    // The script answers only the next /trans/report with status 500 and body "oops". The logged
    // failure quotes that body, and a count of exactly one means the failure is logged a single
    // time.
    ASSERT_TRUE(sm_test::StandInScript(
        {{"method", "POST"}, {"path", "/trans/report"}, {"times", 1}, {"status", 500}, {"body", "oops"}}));
    Manager().TranslateEnd(LexoriaSource(), {});
    EXPECT_TRUE(WaitUntil([] { return AccountLog().Count("translate report failed, oops") == 1; }));
}

}  // namespace
