// The transfer options every transfer shares, against the stand-in's HTTPS
// port: certificates verified against the shared trust store of the options'
// CA file, TLS sessions resumed only among transfers with the same trust, and
// the time-outs.

#include "utils/sm_curl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/standin.h"

namespace {

struct Outcome {
    CURLcode rc = CURLE_OK;
    long status = 0;
    bool resumed = false;
};

int CollectText(CURL*, curl_infotype type, char* data, size_t size, void* lines) {
    if (type == CURLINFO_TEXT) static_cast<std::vector<std::string>*>(lines)->emplace_back(data, size);
    return 0;
}

size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

Outcome Fetch(const std::string& url, const std::string& caFile, long timeoutMs = 5000,
              curl_slist* connectTo = nullptr) {
    Outcome outcome;
    CurlEasy curl(curl_easy_init());
    EXPECT_TRUE(curl);
    if (!curl) return outcome;
    std::vector<std::string> text;
    EXPECT_EQ(CurlSetCommonOptions(curl.get(), {timeoutMs, timeoutMs, caFile, false}), CURLE_OK);
    // libcurl's own account of the connection tells whether a session was resumed.
    curl_easy_setopt(curl.get(), CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_DEBUGFUNCTION, &CollectText);
    curl_easy_setopt(curl.get(), CURLOPT_DEBUGDATA, &text);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &Discard);
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_CONNECT_TO, connectTo);
    outcome.rc = curl_easy_perform(curl.get());
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &outcome.status);
    for (const std::string& line : text) outcome.resumed |= line.find("SSL re-using session ID") != std::string::npos;
    return outcome;
}

class CurlCommonOptions : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sm_test::StandInReset());
        ASSERT_TRUE(sm_test::StandInScript({{"path", "/ok"}, {"json", {{"code", 0}}}, {"times", 100}}));
    }
    const std::string url_ = sm_test::StandInTlsUrl() + "/ok";
};

TEST_F(CurlCommonOptions, PeerIsVerifiedAgainstTheTrustedAuthorities) {
    struct Case {
        std::string caFile;
        CURLcode rc;
    };
    const Case cases[] = {
        {"", CURLE_PEER_FAILED_VERIFICATION},
        {sm_test::StandInCaFile(), CURLE_OK},
        {"Z:\\nonexistent\\authorities.pem", CURLE_PEER_FAILED_VERIFICATION},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Fetch(url_, c.caFile);
        EXPECT_EQ(outcome.rc, c.rc) << c.caFile;
        EXPECT_EQ(outcome.status, c.rc == CURLE_OK ? 200 : 0) << c.caFile;
    }
}

TEST_F(CurlCommonOptions, HostNameIsVerified) {
    // The stand-in's certificate names 127.0.0.1 and localhost, not this
    // name, which is sent to the stand-in all the same.
    CurlList connectTo;
    ASSERT_TRUE(CurlListAppend(connectTo, "unnamed.example::127.0.0.1:"));
    const std::string port = url_.substr(url_.rfind(':'));
    const Outcome outcome =
        Fetch("https://unnamed.example" + port + "/ok", sm_test::StandInCaFile(), 5000, connectTo.get());
    EXPECT_EQ(outcome.rc, CURLE_PEER_FAILED_VERIFICATION);
    EXPECT_EQ(outcome.status, 0);
}

TEST_F(CurlCommonOptions, SessionsAreResumedOnlyUnderTheSameTrust) {
    const Outcome first = Fetch(url_, sm_test::StandInCaFile());
    const Outcome second = Fetch(url_, sm_test::StandInCaFile());
    ASSERT_EQ(first.rc, CURLE_OK);
    ASSERT_EQ(second.rc, CURLE_OK);
    EXPECT_TRUE(second.resumed) << "a later connection resumes the earlier session";
    // A transfer trusting only the system's roots does not pick up the
    // session of one that trusted the stand-in's certificate.
    const Outcome untrusted = Fetch(url_, "");
    EXPECT_EQ(untrusted.rc, CURLE_PEER_FAILED_VERIFICATION);
    EXPECT_FALSE(untrusted.resumed);
}

TEST_F(CurlCommonOptions, TimeOutEndsASlowTransfer) {
    ASSERT_TRUE(sm_test::StandInScript({{"path", "/slow"}, {"json", {{"code", 0}}}, {"delay_ms", 3000}}));
    const Outcome outcome = Fetch(sm_test::StandInTlsUrl() + "/slow", sm_test::StandInCaFile(), 500);
    EXPECT_EQ(outcome.rc, CURLE_OPERATION_TIMEDOUT);
}

}  // namespace
