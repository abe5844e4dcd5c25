#include "tests/support/standin.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace sm_test {
namespace {

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// The function-local static makes curl_global_init run only on the first call, even with several
// threads; its result is ignored.
void InitCurlOnce() {
    static const CURLcode init = curl_global_init(CURL_GLOBAL_ALL);
    (void)init;
}

// libcurl write callback: appends each chunk to the std::string given as CURLOPT_WRITEDATA and
// returns the full byte count, since any other value makes libcurl abort the transfer.
size_t AppendBody(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

std::string EnvText(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

bool StandInControl(const char* method, const std::string& path, const std::string& body, std::string& reply) {
    const std::string base = StandInUrl();
    if (base.empty()) {
        ADD_FAILURE() << "SUNMERE_STANDIN_URL is not set: run the test through scripts/wine-test";
        return false;
    }
    InitCurlOnce();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    // The header list is built on every call but attached only for POST; a null list is treated
    // like a failed init.
    std::unique_ptr<curl_slist, SlistDeleter> headers(curl_slist_append(nullptr, "Content-Type: application/json"));
    if (!curl || !headers) {
        ADD_FAILURE() << "curl_easy_init failed";
        return false;
    }
    const std::string url = base + path;
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, method);
    // "*" turns off any proxy for this request, so a proxy set in the environment never sees the
    // loopback calls.
    curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, 10000L);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &reply);
    // Only POST sends a body, and its size is set explicitly from the string rather than found by
    // searching for a terminating zero.
    if (std::string(method) == "POST") {
        curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    const CURLcode rc = curl_easy_perform(curl.get());
    long status = 0;
    // status stays 0 when no response arrived, so a transport error and an answer other than 200
    // both fail here.
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    if (rc != CURLE_OK || status != 200) {
        ADD_FAILURE() << method << " " << url << " failed: " << curl_easy_strerror(rc) << ", status " << status
                      << ", reply " << reply;
        return false;
    }
    return true;
}

std::string StandInUrl() { return EnvText("SUNMERE_STANDIN_URL"); }

std::string StandInTlsUrl() { return EnvText("SUNMERE_STANDIN_TLS_URL"); }

std::string StandInCaFile() { return EnvText("SUNMERE_STANDIN_CA"); }

bool StandInScript(const nlohmann::json& script) {
    std::string reply;
    // A compact dump; invalid UTF-8 in strings is replaced instead of throwing.
    const std::string body = script.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return StandInControl("POST", "/__standin/script", body, reply);
}

bool StandInFixture(const nlohmann::json& fixture) {
    std::string reply;
    const std::string body = fixture.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return StandInControl("POST", "/__standin/fixture", body, reply);
}

bool StandInReset() {
    std::string reply;
    return StandInControl("POST", "/__standin/reset", "{}", reply);
}

nlohmann::json StandInRequests() {
    std::string reply;
    // A failed call, a reply that is not JSON and a reply that is not an array each give an empty
    // array after the failure is reported.
    if (!StandInControl("GET", "/__standin/requests", "", reply)) return nlohmann::json::array();
    try {
        nlohmann::json requests = nlohmann::json::parse(reply);
        if (requests.is_array()) return requests;
    } catch (const nlohmann::json::exception& e) {
        ADD_FAILURE() << "stand-in requests are not JSON: " << e.what();
        return nlohmann::json::array();
    }
    ADD_FAILURE() << "stand-in requests are not an array: " << reply;
    return nlohmann::json::array();
}

}  // namespace sm_test
