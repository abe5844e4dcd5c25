// The OCR dispatch and the translation against the stand-in services, which
// check every request's signature with their own implementation and refuse
// a wrong one in the service's own error form.

#include <gtest/gtest.h>

#include "logic/baidu_ocr_client.h"
#include "logic/lexoria_services.h"
#include "tests/logic/lexoria_test_util.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_image.h"
#include "utils/sm_string.h"

#include <curl/curl.h>

namespace {

using namespace lexoria_test;
using Lines = std::vector<LexoriaResult>;

class LexoriaServices : public ::testing::Test {
  protected:
    void SetUp() override {
        // ASSERT inside SetUp stops the test when the reset fails, instead of letting it read
        // requests left over from an earlier test.
        ASSERT_TRUE(sm_test::StandInReset());
        UseStandIn(true);
        task_.image = sm_test::TextLikeJpeg(80, 40);
        // In the translation tests below, source language 2 goes out as "from=en" and target
        // language 0 comes back as "[zh-CHS]".
        task_.srcLang = 2;
        task_.dstLang = 0;
    }
    LexoriaSource task_;
    Lines lines_;
};

// Box values are x, y, width and height, as FixtureLine takes them.
const nlohmann::json kTwoLines = {FixtureLine("first", 10, 10, 100, 20), FixtureLine("second", 10, 40, 90, 20)};

TEST_F(LexoriaServices, EachEngineNameReachesItsService) {
    struct Case {
        const char* engine;
        const char* service;
        const char* path;
    };
    // "huoshan" reaches the volc_ocr service on path "/", because VolcEngine names its action in
    // the query rather than in the path.
    const Case cases[] = {
        {"baidu", "baidu_ocr", kBaiduOcrPath},
        {"youdao", "youdao_ocr", kYoudaoOcrPath},
        {"huoshan", "volc_ocr", "/"},
    };
    for (const Case& c : cases) {
        // Resetting for each case makes the final RequestsTo count only this engine's request, and
        // it also clears the fixture loaded by the previous case.
        ASSERT_TRUE(sm_test::StandInReset());
        ASSERT_TRUE(sm_test::StandInFixture({{"service", c.service}, {"lines", kTwoLines}}));
        SetRemote(c.engine, false);
        // A copy is used so that the ocrVendor written by one case cannot satisfy the next case's
        // check.
        LexoriaSource task = task_;
        Lines lines;
        ASSERT_TRUE(Lexoria::OCR(false, task, lines)) << c.engine;
        EXPECT_EQ(task.ocrVendor, c.engine);
        ASSERT_EQ(lines.size(), 2u) << c.engine;
        EXPECT_EQ(lines[1].src, "second");
        // Each returned line carries the task's languages, not any language from the service
        // reply.
        EXPECT_EQ(lines[0].srcLang, 2);
        EXPECT_EQ(lines[0].dstLang, 0);
        // Exactly one request shows that the engine succeeded on the first try and no fallback
        // ran.
        EXPECT_EQ(RequestsTo(c.path).size(), 1u) << c.engine;
    }
}

TEST_F(LexoriaServices, YoudaoRegionGivesDirectionAndLanguage) {
    // The first region is vertical ("dir" "v") and in Japanese. The second region has no direction
    // and is in German.
    ASSERT_TRUE(sm_test::StandInFixture({{"service", "youdao_ocr"},
                                         {"lines",
                                          {{{"text", "tate"}, {"box", {200, 0, 30, 120}}, {"dir", "v"}, {"lang", "ja"}},
                                           {{"text", "x"}, {"box", {0, 0, 10, 10}}, {"lang", "de"}}}}}));
    task_.srcLang = 3;
    ASSERT_TRUE(Lexoria::OCRYoudao(false, task_, lines_));
    ASSERT_EQ(lines_.size(), 2u);
    EXPECT_TRUE(lines_[0].vertical);
    EXPECT_EQ(lines_[0].srcLang, 3);
    // The expected rect sits 2 pixels inside the fixture box 200,0,30,120: left is 200+2=202 and
    // bottom is 0+120-2=118.
    EXPECT_EQ(lines_[0].rect.left, 202);
    EXPECT_EQ(lines_[0].rect.bottom, 118);
    // The "de" region keeps no source language and ends with 0, while the "ja" region gets the
    // task's 3.
    EXPECT_EQ(lines_[1].srcLang, 0);
    const auto body = RequestsTo(kYoudaoOcrPath)[0]["body"].get<std::string>();
    // With srcLang 3 the request asks for langType=ja.
    EXPECT_NE(body.find("&langType=ja&detectType=10012&imageType=1&appKey="), std::string::npos);
    EXPECT_NE(body.find("&signType=v3&sign="), std::string::npos);
}

TEST_F(LexoriaServices, VolcEngineTypeAndMode) {
    ASSERT_TRUE(sm_test::StandInFixture({{"service", "volc_ocr"}, {"lines", kTwoLines}}));
    // Three calls with source languages 0, 2 and 3. The first argument of OCRVolcEngine is true
    // only for language 3.
    const std::pair<int, const char*> types[] = {{0, "default"}, {2, "default"}, {3, "auto"}};
    for (const auto& [lang, type] : types) {
        task_.srcLang = lang;
        lines_.clear();
        ASSERT_TRUE(Lexoria::OCRVolcEngine(lang == 3, task_, lines_));
        EXPECT_EQ(lines_.size(), 2u);
    }
    const auto requests = RequestsTo("/");
    ASSERT_EQ(requests.size(), 3u);
    // The action and version travel in the query string, which is why all three requests share
    // path "/".
    EXPECT_EQ(requests[0]["query"], "Action=OCRNormal&Version=2020-08-26");
    const std::string last = requests[2]["body"];
    EXPECT_NE(requests[0]["body"].get<std::string>().find("&type=default&approximate_pixel=0&mode=default"),
              std::string::npos);
    const std::string tail = "&type=auto&approximate_pixel=0&mode=text_block";
    // The last body is compared by its tail, because the base64 image comes earlier in the body
    // and varies with the JPEG.
    EXPECT_EQ(last.substr(last.size() - tail.size()), tail);
}

TEST_F(LexoriaServices, BaiduSignsWhenTheTokenLacksTheScope) {
    ASSERT_TRUE(sm_test::StandInFixture({{"service", "baidu_ocr"}, {"lines", kTwoLines}, {"log_id", "abc"}}));
    // In token mode the query starts with access_token= and no authorization header is sent.
    ASSERT_TRUE(Lexoria::OCRBaidu(false, task_, lines_));  // token mode
    // The token reply now grants a scope list that the client does not accept, so the next call
    // must sign the request instead.
    ASSERT_TRUE(sm_test::StandInFixture({{"service", "baidu_token"}, {"scope", "public vis-ocr_ocr"}}));
    Lines signedLines;
    ASSERT_TRUE(Lexoria::OCRBaidu(false, task_, signedLines));
    EXPECT_EQ(signedLines.size(), 2u);
    // logId comes from the OCR fixture's "log_id".
    EXPECT_EQ(task_.logId, "abc");
    const auto requests = RequestsTo(kBaiduOcrPath);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0]["query"].get<std::string>().rfind("access_token=", 0), 0u);
    EXPECT_FALSE(HasHeader(requests[0], "authorization"));
    // The signed request's query keeps only the SDK parameters, each followed by '&'.
    EXPECT_EQ(requests[1]["query"], "aipSdk=C&aipSdkVersion=0.3.3&");
    EXPECT_TRUE(HasHeader(requests[1], "authorization"));
    EXPECT_TRUE(HasHeader(requests[1], "x-bce-date"));
    EXPECT_EQ(RequestsTo(kBaiduTokenPath).size(), 2u);  // one per client
    const std::string body = requests[1]["body"];
    // The body parameters appear in alphabetical key order: detect_direction, detect_language,
    // image, language_type, paragraph, probability, recognize_granularity, vertexes_location. That
    // is why detect_direction comes first.
    EXPECT_EQ(body.rfind("detect_direction=true&detect_language=false&image=", 0), 0u);
    EXPECT_NE(body.find("&language_type=CHN_ENG&paragraph=false&probability=true&recognize_granularity=big&"
                        "vertexes_location=true&"),
              std::string::npos);
}

TEST_F(LexoriaServices, BaiduSignsWhenNoTokenIsGranted) {
    ASSERT_TRUE(sm_test::StandInFixture({{"service", "baidu_ocr"}, {"lines", kTwoLines}}));
    // Three ways of getting no token: a closed connection, a 401 reply without a token, and a body
    // that is not JSON.
    const nlohmann::json tokenScripts[] = {
        {{"close", true}},                                           // transport failure
        {{"status", 401}, {"json", {{"error", "invalid_client"}}}},  // no token in the reply
        {{"body", "not json"}},
    };
    for (const nlohmann::json& script : tokenScripts) {
        nlohmann::json token = script;
        token["path"] = kBaiduTokenPath;
        // "times" 1 limits each script to one token request, so the OCR request that follows is
        // answered by the fixture.
        token["times"] = 1;
        ASSERT_TRUE(sm_test::StandInScript(token));
        BaiduOcrClient client(kBaiduAppId, kBaiduApiKey, kBaiduSecretKey);
        // Empty options mean the client sends only the image.
        const Json::Value reply = client.General(task_.image, {});
        EXPECT_EQ(reply["words_result"].size(), 2u) << script.dump();  // the stand-in checked the signature
    }
    const auto requests = RequestsTo(kBaiduOcrPath);
    // One signed OCR request per token failure, so none of the failures stopped the call.
    ASSERT_EQ(requests.size(), 3u);
    for (const auto& request : requests) {
        EXPECT_TRUE(HasHeader(request, "authorization"));
        const std::string body = request["body"];
        EXPECT_EQ(body.rfind("image=", 0), 0u);  // the image alone
        // JoinParams puts an '&' after every pair. A body whose only '&' is its last character
        // therefore holds exactly one parameter.
        EXPECT_EQ(body.find('&'), body.size() - 1);
    }
}

TEST_F(LexoriaServices, BaiduTransportFailureIsReturnedAsCurlError) {
    ASSERT_TRUE(sm_test::StandInScript({{"path", kBaiduOcrPath}, {"close", true}}));
    BaiduOcrClient client(kBaiduAppId, kBaiduApiKey, kBaiduSecretKey);
    // The option named "image" must not replace the image the client encodes; the body check below
    // shows the "ignored" value never appears.
    const Json::Value reply = client.General(task_.image, {{"image", "ignored"}});
    ASSERT_TRUE(reply.isObject());
    // On a transport failure the reply holds only the curl error code, with no words_result.
    EXPECT_EQ(reply.getMemberNames(), std::vector<std::string>{"curl_error_code"});
    EXPECT_NE(reply["curl_error_code"].asInt(), 0);
    const std::string body = RequestsTo(kBaiduOcrPath).at(0)["body"];
    EXPECT_EQ(body.find("ignored"), std::string::npos);
}

TEST_F(LexoriaServices, UnsupportedNameGoesToYoudao) {
    ASSERT_TRUE(sm_test::StandInFixture({{"service", "youdao_ocr"}, {"lines", kTwoLines}}));
    // The capitalised "Huoshan" and the empty name are both unknown, so both fall back to youdao.
    // LogCapture is made inside the loop, so each name's message is counted once on its own.
    for (const char* name : {"Huoshan", ""}) {
        sm_test::LogCapture log;
        SetRemote(name, false);
        LexoriaSource task = task_;
        ASSERT_TRUE(Lexoria::OCR(false, task, lines_)) << name;
        EXPECT_EQ(task.ocrVendor, "youdao");
        EXPECT_EQ(log.Count(std::string("unsupported ocr type ") + name + ", default use youdao"), 1);
    }
    EXPECT_EQ(RequestsTo(kYoudaoOcrPath).size(), 2u);
    // The VolcEngine path stays unused even though "Huoshan" differs from "huoshan" only in case.
    EXPECT_TRUE(RequestsTo("/").empty());
}

TEST_F(LexoriaServices, FailureFallsBackToBaiduOnce) {
    ASSERT_TRUE(
        sm_test::StandInFixture({{"service", "baidu_ocr"}, {"lines", {FixtureLine("from baidu", 1, 1, 50, 20)}}}));
    // Youdao appends one line, then meets a line it cannot read.
    ASSERT_TRUE(sm_test::StandInFixture(
        {{"service", "youdao_ocr"},
         {"lines",
          {FixtureLine("from youdao", 1, 1, 50, 20), {{"raw", {{"text", 7}, {"boundingBox", "1,2,3,4,5,6,7,8"}}}}}}}));
    SetRemote("youdao", false);
    sm_test::LogCapture log;
    // Youdao fails after adding one line. The result holds only Baidu's line, so the partial
    // Youdao line is discarded.
    ASSERT_TRUE(Lexoria::OCR(false, task_, lines_));
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0].src, "from baidu");
    // ocrVendor still names the configured engine even though Baidu produced the lines.
    EXPECT_EQ(task_.ocrVendor, "youdao");
    EXPECT_EQ(log.Count("first time ocr failed with engine youdao, now try baidu"), 1);

    // A VolcEngine server error and then a failing Baidu: the task fails.
    ASSERT_TRUE(sm_test::StandInScript({{"path", "/"}, {"status", 500}, {"body", "oops"}}));
    ASSERT_TRUE(sm_test::StandInScript({{"path", kBaiduOcrPath}, {"body", "not json"}}));
    SetRemote("huoshan", false);
    LexoriaSource task = task_;
    // Clearing logId keeps anything from the first part's Baidu reply out of this task.
    task.logId.clear();
    EXPECT_FALSE(Lexoria::OCR(false, task, lines_));
    EXPECT_EQ(task.ocrVendor, "huoshan");
    // The error text comes from the Baidu attempt, which is the last engine tried.
    EXPECT_EQ(task.ocrErrInfo.rfind("ocr : result json is invalid, no \"log_id\", ", 0), 0u);
    // Counted once more for this task, so there is a single fallback and no retry loop.
    EXPECT_EQ(log.Count("first time ocr failed with engine huoshan, now try baidu"), 1);
}

TEST_F(LexoriaServices, UnsupportedSourceLanguageSendsNothing) {
    // Source language 9 makes both engines return false before sending anything, and ocrErrInfo
    // stays empty.
    task_.srcLang = 9;
    EXPECT_FALSE(Lexoria::OCRBaidu(false, task_, lines_));
    EXPECT_FALSE(Lexoria::OCRYoudao(false, task_, lines_));
    EXPECT_TRUE(task_.ocrErrInfo.empty());
    EXPECT_TRUE(sm_test::StandInRequests().empty());
}

// Builds a line with the fixture's default languages, source 2 and target 0.
LexoriaResult Line(const std::string& src, int srcLang = 2, int dstLang = 0) {
    LexoriaResult line;
    line.src = src;
    line.srcLang = srcLang;
    line.dstLang = dstLang;
    return line;
}

TEST_F(LexoriaServices, TranslationSendsAllLinesAndMatchesPiecesByPosition) {
    // All lines go in one request, each followed by a line feed (%0A). from and to come from the
    // first line only: the second line's languages 3 and 4 are ignored, and its dst still starts
    // with "[zh-CHS]".
    Lines lines = {Line("a"), Line("b", 3, 4), Line("c")};
    ASSERT_TRUE(Lexoria::Translate(task_, lines));
    EXPECT_EQ(lines[0].dst, L"[zh-CHS]a");
    EXPECT_EQ(lines[1].dst, L"[zh-CHS]b");
    EXPECT_EQ(lines[2].dst, L"[zh-CHS]c");
    const auto requests = RequestsTo(kTranslatePath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["body"].get<std::string>().rfind("q=a%0Ab%0Ac%0A&from=en&to=zh-CHS&appKey=", 0), 0u);

    // The reply is split at line feeds and matched to lines by position. "X\n" fills only the
    // first line. "X\n\nZ" leaves the middle line empty. With five pieces, the two beyond the
    // third line are dropped.
    const std::pair<const char*, std::vector<std::wstring>> answers[] = {
        {"X\n", {L"X", L"", L""}},
        {"X\n\nZ", {L"X", L"", L"Z"}},
        {"1\n2\n3\n4\n5\n", {L"1", L"2", L"3"}},
    };
    for (const auto& [answer, dst] : answers) {
        // This fixture replaces the default reply with a fixed translation text.
        ASSERT_TRUE(sm_test::StandInFixture(
            {{"service", "youdao_translate"}, {"reply", {{"errorCode", "0"}, {"translation", {answer}}}}}));
        Lines three = {Line("a"), Line("b"), Line("c")};
        ASSERT_TRUE(Lexoria::Translate(task_, three)) << answer;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(three[i].dst, dst[i]) << answer << " #" << i;
    }
}

TEST_F(LexoriaServices, TranslationSignsLongAndChineseTexts) {
    std::string chinese;
    for (int i = 0; i < 21; ++i) chinese += "\xE6\xB9\x84";  // 20 units plus the line feed below
    // Each text is sent with a trailing line feed. The 19- and 20-character ASCII texts therefore
    // give 20 and 21 units, one on each side of the 20-unit sign cut tested in lexoria_sign_test.
    const std::string texts[] = {"0123456789abcdefghi", "0123456789abcdefghij", chinese.substr(3), chinese};
    for (const std::string& text : texts) {
        Lines lines = {Line(text, 0, 2)};
        ASSERT_TRUE(Lexoria::Translate(task_, lines)) << text;  // the stand-in refuses a wrong sign
        // The expected dst is the UTF-8 text widened with sm::ToUnicodeW, so multibyte characters
        // survive the round trip.
        EXPECT_EQ(lines[0].dst, L"[en]" + sm::ToUnicodeW(text));
    }
}

TEST_F(LexoriaServices, TranslationFailures) {
    struct Case {
        int from;
        int to;
        nlohmann::json script;  // on /api, or null
        const char* errInfo;
        bool sent;
    };
    // Unsupported languages fail before any request and name the language. A 500 status reports
    // its code and body. An errorCode of 108 and a non-JSON body both fail with transErrInfo left
    // empty.
    const Case cases[] = {
        {9, 0, nullptr, "src lang 9 is not supported", false},
        {2, -1, nullptr, "dst lang -1 is not supported", false},
        {2, 0, {{"status", 500}, {"body", "internal"}}, "translate request failed response code 500, internal", true},
        {2, 0, {{"json", {{"errorCode", "108"}}}}, "", true},
        {2, 0, {{"body", "<html>"}}, "", true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(sm_test::StandInReset());
        if (!c.script.is_null()) {
            nlohmann::json script = c.script;
            script["path"] = kTranslatePath;
            ASSERT_TRUE(sm_test::StandInScript(script));
        }
        // A fresh task, so transErrInfo starts empty and an empty expected text really means
        // nothing was written.
        LexoriaSource task;
        // Only the first line's languages matter. The second line uses the defaults.
        Lines lines = {Line("text", c.from, c.to), Line("more")};
        EXPECT_FALSE(Lexoria::Translate(task, lines)) << c.errInfo;
        EXPECT_EQ(task.transErrInfo, c.errInfo);
        EXPECT_TRUE(lines[0].dst.empty());
        EXPECT_EQ(RequestsTo(kTranslatePath).size(), c.sent ? 1u : 0u) << c.errInfo;
    }
}

TEST_F(LexoriaServices, NoLinesNeedNoTranslation) {
    sm_test::LogCapture log;
    Lines none;
    // An empty list counts as success and sends no request.
    EXPECT_TRUE(Lexoria::Translate(task_, none));
    EXPECT_EQ(log.Count("no need to translate"), 1);
    EXPECT_TRUE(sm_test::StandInRequests().empty());
}

TEST_F(LexoriaServices, CertificatesAreVerified) {
    UseStandIn(false);  // the stand-in's certificate is self-signed
    LexoriaSource task;
    Lines lines = {Line("a")};
    EXPECT_FALSE(Lexoria::Translate(task, lines));
    // The expected text carries libcurl's numeric code for a failed peer check.
    EXPECT_EQ(task.transErrInfo, "curl_easy_perform failed with " + std::to_string(CURLE_PEER_FAILED_VERIFICATION));
    EXPECT_FALSE(Lexoria::OCRBaidu(false, task_, lines));
    EXPECT_TRUE(sm_test::StandInRequests().empty());
}

// The authorities of SUNMERE_CA_FILE (the stand-in's certificate, set by
// UseStandIn) are trusted besides the system's roots, by both of the engine's
// own transfers.
TEST_F(LexoriaServices, ExtraAuthoritiesAreTrusted) {
    // This sends the translation to the HTTPS port as well, so both transfers checked below must
    // trust the CA file.
    SetEnvironmentVariableA("SUNMERE_YOUDAO_BASE", sm_test::StandInTlsUrl().c_str());
    Lines lines = {Line("a")};
    ASSERT_TRUE(Lexoria::Translate(task_, lines)) << task_.transErrInfo;
    EXPECT_EQ(lines[0].dst, L"[zh-CHS]a");
    ASSERT_TRUE(sm_test::StandInFixture({{"service", "baidu_ocr"}, {"lines", kTwoLines}}));
    Lines read;
    ASSERT_TRUE(Lexoria::OCRBaidu(false, task_, read));
    EXPECT_EQ(read.size(), 2u);
    for (const char* path : {kTranslatePath, kBaiduOcrPath}) {
        const auto requests = RequestsTo(path);
        ASSERT_EQ(requests.size(), 1u) << path;
        EXPECT_EQ(requests[0]["scheme"], "https") << path;
    }
}

}  // namespace
