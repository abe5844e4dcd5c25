// A test process under Wine reaches the stand-ins of the online services at the
// base addresses that wine-test exports, with the build's credentials.

#include "tests/support/standin.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct Fetched {
    CURLcode rc = CURLE_FAILED_INIT;
    long status = 0;
    nlohmann::json body;
};

// Appends each chunk to the string set as WRITEDATA. Returning the full byte count tells libcurl
// the chunk was taken; any smaller number would end the transfer with a write error.
size_t Append(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// An unset variable and an empty one both give `fallback`. With the default fallback, an absent
// base address reads as "", and the equality check below fails instead of crashing.
std::string Env(const char* name, const char* fallback = "") {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// POST when `form` is given, GET otherwise.
Fetched Fetch(const std::string& url, const std::string* form = nullptr) {
    Fetched out;
    std::string text;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    const std::string ca = sm_test::StandInCaFile();
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl.get(), CURLOPT_CAINFO, ca.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, 10000L);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &text);
    if (form) {
        // libcurl does not copy POSTFIELDS, so `form` must outlive the perform call. The explicit
        // size sends exactly its bytes.
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, form->data());
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(form->size()));
    }
    out.rc = curl_easy_perform(curl.get());
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &out.status);
    // Parsing with exceptions off turns a non-JSON reply into a discarded value, so a bad body
    // fails the later assertions instead of throwing out of the test.
    out.body = nlohmann::json::parse(text, nullptr, false);
    return out;
}

TEST(ServicesReach, BaseAddressesPointAtTheStandIn) {
    ASSERT_FALSE(sm_test::StandInUrl().empty());
    for (const char* name : {"SUNMERE_BAIDU_BASE", "SUNMERE_YOUDAO_BASE", "SUNMERE_VOLC_BASE"}) {
        EXPECT_EQ(Env(name), sm_test::StandInUrl()) << name;
    }
}

TEST(ServicesReach, BaiduTokenThenOcrAnswersTheFixtureLines) {
    ASSERT_TRUE(sm_test::StandInReset());
    ASSERT_TRUE(
        sm_test::StandInFixture({{"service", "baidu_ocr"}, {"lines", {{{"text", "你好"}, {"box", {5, 6, 70, 20}}}}}}));
    // Over HTTPS here, as the real service, trusting the test certificate.
    const std::string base = sm_test::StandInTlsUrl();
    const Fetched token = Fetch(base + "/oauth/2.0/token?grant_type=client_credentials&client_id=" +
                                Env("SUNMERE_BAIDU_API_KEY", "QwErTy7uIoPaSdFgHjKlZx2C") + "&client_secret=" +
                                Env("SUNMERE_BAIDU_SECRET_KEY", "Mn9xZiQc8AdLxSiZjO6bZwWhKp1PuV6v") + "&");
    ASSERT_EQ(token.rc, CURLE_OK) << curl_easy_strerror(token.rc);
    ASSERT_EQ(token.status, 200) << token.body.dump();
    const std::string image = "image=%2F9j%2F4HN0YW5kaW4ganBlZyBieXRlcw%3D%3D&language_type=CHN_ENG&";
    const Fetched ocr =
        Fetch(base + "/rest/2.0/ocr/v1/general?access_token=" + token.body["access_token"].get<std::string>() +
                  "&aipSdk=C&aipSdkVersion=0.3.3&",
              &image);
    ASSERT_EQ(ocr.rc, CURLE_OK) << curl_easy_strerror(ocr.rc);
    ASSERT_TRUE(ocr.body.contains("words_result")) << ocr.body.dump();
    // The fixture box {5, 6, 70, 20} must come back as left 5, top 6, width 70, height 20, so the
    // box is read in left, top, width, height order.
    EXPECT_EQ(ocr.body["words_result"][0]["words"], "你好");
    EXPECT_EQ(ocr.body["words_result"][0]["location"],
              nlohmann::json({{"top", 6}, {"left", 5}, {"width", 70}, {"height", 20}}));
}

TEST(ServicesReach, UnsignedRequestsAreRefusedInEachServicesOwnForm) {
    const std::string form = "q=a&from=en&to=zh-CHS";
    const Fetched youdao = Fetch(Env("SUNMERE_YOUDAO_BASE") + "/api", &form);
    // Youdao's refusal comes back as HTTP 200 with the error only in the body. Volc's refusal
    // below uses a 401 status and a nested error object instead.
    EXPECT_EQ(youdao.status, 200);
    EXPECT_EQ(youdao.body, nlohmann::json({{"errorCode", "101"}}));
    const Fetched volc = Fetch(Env("SUNMERE_VOLC_BASE") + "/?Action=OCRNormal&Version=2020-08-26", &form);
    EXPECT_EQ(volc.status, 401);
    EXPECT_EQ(volc.body["ResponseMetadata"]["Error"]["Code"], "MissingAuthenticationToken") << volc.body.dump();
}

}  // namespace
