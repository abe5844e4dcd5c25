#include "tests/support/standin_accounts.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/standin.h"

namespace sm_test {
namespace {

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

size_t AppendBody(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// GET (empty body) or POST (JSON body) of /__standin/accounts; true on status 200.
bool AccountsControl(const std::string& body, std::string& reply) {
    static const CURLcode init = curl_global_init(CURL_GLOBAL_ALL);
    (void)init;
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    std::unique_ptr<curl_slist, SlistDeleter> headers(curl_slist_append(nullptr, "Content-Type: application/json"));
    if (!curl || !headers || StandInUrl().empty()) {
        ADD_FAILURE() << "no stand-in to control: run the test through scripts/wine-test";
        return false;
    }
    const std::string url = StandInUrl() + "/__standin/accounts";
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, 10000L);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &reply);
    if (!body.empty()) {
        curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    const CURLcode rc = curl_easy_perform(curl.get());
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    if (rc != CURLE_OK || status != 200) {
        ADD_FAILURE() << url << " failed: " << curl_easy_strerror(rc) << ", status " << status << ", reply " << reply;
        return false;
    }
    return true;
}

}  // namespace

bool StandInAccounts(const nlohmann::json& settings) {
    std::string reply;
    return AccountsControl(settings.dump(), reply);
}

int StandInQrPolls(const std::string& kind) {
    std::string reply;
    if (!AccountsControl("", reply)) return -1;
    try {
        return nlohmann::json::parse(reply).at("polls").at(kind).get<int>();
    } catch (const nlohmann::json::exception& e) {
        ADD_FAILURE() << "unexpected reply " << reply << ": " << e.what();
        return -1;
    }
}

}  // namespace sm_test
