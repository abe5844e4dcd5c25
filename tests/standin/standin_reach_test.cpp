// A test process under Wine reaches its own stand-in service: scripted replies
// come back over HTTP and HTTPS, and the requests are recorded as sent.

#include "tests/support/standin.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Fetched {
    CURLcode rc = CURLE_FAILED_INIT;
    long status = 0;
    std::string headers;
    std::string body;
};

// Serves both the header and the body callbacks here, each appending into the string its *DATA
// option points to.
size_t Append(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// POST when `body` is given, GET otherwise; the certificate of the stand-in is the only one trusted.
Fetched Fetch(const std::string& url, const std::vector<std::string>& headers, const std::string* body = nullptr) {
    Fetched out;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> list(nullptr, curl_slist_free_all);
    // Each append takes the head out of the unique_ptr and puts back the head libcurl returns, so
    // the whole list is freed once on exit. With no headers the list stays null and no custom
    // headers are sent.
    for (const std::string& h : headers) list.reset(curl_slist_append(list.release(), h.c_str()));
    const std::string ca = sm_test::StandInCaFile();
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl.get(), CURLOPT_CAINFO, ca.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, 10000L);
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, list.get());
    // The header callback receives every header line with its trailing CRLF, status line included,
    // which is why the test below searches for "X-Probe: yes\r\n".
    curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, Append);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &out.headers);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &out.body);
    if (body) {
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body->data());
        // The explicit size sends every byte. Without it libcurl would take strlen of the data and
        // stop at the NUL in the test body.
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(body->size()));
    }
    out.rc = curl_easy_perform(curl.get());
    // status stays 0 when no response arrived.
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &out.status);
    return out;
}

TEST(StandInReach, ScriptedReplyIsServedOnceAndRequestIsRecorded) {
    ASSERT_TRUE(sm_test::StandInReset());
    ASSERT_TRUE(sm_test::StandInScript({{"method", "POST"},
                                        {"path", "/probe/echo"},
                                        {"status", 201},
                                        {"json", {{"answer", "你好"}}},
                                        {"headers", {{"X-Probe", "yes"}}},
                                        {"times", 1}}));
    const std::string body("a\0\xff{", 4);
    // The headers go out as X-Second before X-First, against alphabetical order, so the check
    // below shows the record keeps the order sent. The trailing "y=" checks that an empty query
    // value is kept.
    const Fetched first = Fetch(sm_test::StandInUrl() + "/probe/echo?x=1&y=", {"X-Second: 2", "X-First: 1"}, &body);
    ASSERT_EQ(first.rc, CURLE_OK) << curl_easy_strerror(first.rc);
    EXPECT_EQ(first.status, 201);
    EXPECT_EQ(first.body, "{\"answer\":\"\xe4\xbd\xa0\xe5\xa5\xbd\"}");
    EXPECT_NE(first.headers.find("X-Probe: yes\r\n"), std::string::npos) << first.headers;

    // The one scripted reply is used up; the path has no built-in handler.
    const Fetched second = Fetch(sm_test::StandInUrl() + "/probe/echo", {}, &body);
    EXPECT_EQ(second.status, 404);

    const nlohmann::json requests = sm_test::StandInRequests();
    // Both requests are recorded, the refused 404 one included.
    ASSERT_EQ(requests.size(), 2u) << requests.dump();
    const nlohmann::json& r = requests[0];
    EXPECT_EQ(r["method"], "POST");
    EXPECT_EQ(r["path"], "/probe/echo");
    EXPECT_EQ(r["query"], "x=1&y=");
    // The base64 form of the four bytes sent, which lets the NUL and 0xff travel inside the JSON
    // record.
    EXPECT_EQ(r["body_b64"], "YQD/ew==");
    std::vector<std::string> names;
    // Each recorded header is a [name, value] pair, so h[0] is the name.
    for (const auto& h : r["headers"]) names.push_back(h[0].get<std::string>());
    const auto second_at = std::find(names.begin(), names.end(), "X-Second");
    ASSERT_NE(second_at, names.end()) << r["headers"].dump();
    EXPECT_EQ(*(second_at + 1), "X-First");

    ASSERT_TRUE(sm_test::StandInReset());
    EXPECT_TRUE(sm_test::StandInRequests().empty());
}

TEST(StandInReach, HttpsPortVerifiesWithTheTestCertificate) {
    ASSERT_FALSE(sm_test::StandInTlsUrl().empty());
    // With no "times", the script lasts. With no status, the test expects 200. "body" is served as
    // raw text, not as JSON.
    ASSERT_TRUE(sm_test::StandInScript({{"path", "/probe/tls"}, {"body", "not json"}}));
    for (int i = 0; i < 2; ++i) {  // a lasting script answers every time
        const Fetched got = Fetch(sm_test::StandInTlsUrl() + "/probe/tls", {});
        ASSERT_EQ(got.rc, CURLE_OK) << curl_easy_strerror(got.rc);
        EXPECT_EQ(got.status, 200);
        EXPECT_EQ(got.body, "not json");
    }
    const nlohmann::json requests = sm_test::StandInRequests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back()["scheme"], "https");
    EXPECT_EQ(requests.back()["method"], "GET");
}

TEST(StandInReach, ApiBaseAddressPointsAtTheStandIn) {
    const char* base = std::getenv("SUNMERE_API_BASE");
    ASSERT_NE(base, nullptr);
    const Fetched got = Fetch(std::string(base) + "/app/update", {});
    ASSERT_EQ(got.rc, CURLE_OK) << curl_easy_strerror(got.rc);
    const nlohmann::json reply = nlohmann::json::parse(got.body, nullptr, false);
    ASSERT_TRUE(reply.is_object()) << got.body;
    EXPECT_EQ(reply["code"], 0);
    EXPECT_TRUE(reply["data"].contains("versionCode")) << got.body;
}

}  // namespace
