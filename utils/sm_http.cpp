/*
 * Implements the HTTP client. Each request is validated and copied into an HttpRequest record, and
 * RequestOnce performs it on a fresh libcurl easy handle. That happens either on the caller's
 * thread or on the request thread, which hands each finished record to the response thread for its
 * callback. Queued requests are performed only while the threads started by Init run, and Uninit
 * stops them in the order records flow, request side first. The need-login handler is the one
 * piece of state shared with callers; it is guarded by a mutex and copied out before it runs.
 */
#include "utils/sm_http.h"

#include <curl/curl.h>
#include <shellapi.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "utils/sm_api_reply.h"
#include "utils/sm_curl.h"
#include "utils/sm_log.h"
#include "utils/sm_log_text.h"
#include "utils/sm_string.h"
#include "utils/sm_web_url.h"

namespace sm {

// The time-out argument is checked but not stored, and a call made while the threads run returns
// true without touching libcurl or the queues. That keeps each curl_global_init paired with one
// curl_global_cleanup in Uninit.
bool Http::Init(int timeout) {
    if (timeout <= 0) {
        SM_LOG_WARN("timeout {} is invalid", timeout);
        return false;
    }
    if (reqThread_.Joinable()) {
        SM_LOG_INFO("already inited");
        return true;
    }
    const CURLcode code = curl_global_init(CURL_GLOBAL_ALL);
    if (code != CURLE_OK) {
        SM_LOG_ERROR("curl_global_init failed with {}, {}", static_cast<int>(code), CurlErrorText(code));
        return false;
    }
    // Both queues are reopened because Uninit closes them, so a restart after Uninit hands the new
    // threads open queues.
    reqQueue_.Reopen();
    respQueue_.Reopen();
    // The response thread starts first so that whatever the request thread pushes has a consumer.
    // If the request thread then fails to start, the response thread is stopped by closing its
    // queue and joined before libcurl is cleaned up.
    if (!respThread_.Start([this] { RespTh(this); })) {
        curl_global_cleanup();
        return false;
    }
    if (!reqThread_.Start([this] { ReqTh(this); })) {
        respQueue_.Close();
        respThread_.Join();
        curl_global_cleanup();
        return false;
    }
    return true;
}

void Http::Uninit() {
    // A joinable request thread marks a running client, so a call after a failed Init, a second
    // call, or the destructor's call after an explicit one does nothing.
    if (!reqThread_.Joinable()) return;
    // The threads sleep until there is work: closing a queue wakes its thread,
    // which still carries out what was queued before. Joins that keep serving
    // this thread's windows: a request thread may be sending the need-login
    // notice to one of them.
    reqQueue_.Close();
    reqThread_.Join();
    // The response queue is closed only after the request thread has been joined, so the request
    // thread's last pushes all go to a queue that is still open.
    respQueue_.Close();
    respThread_.Join();
    curl_global_cleanup();
}

void Http::SetNeedLoginHandler(NeedLoginHandler handler) {
    std::lock_guard<std::mutex> lock(needLoginLock_);
    needLogin_ = std::move(handler);
}

// Only validation can fail here; the outcome of the transfer reaches the caller solely through the
// callback on the response thread.
bool Http::GetAsync(Callback callback, const std::string& url, const Headers& headers, int timeout, bool checkLogin) {
    if (!checkRequest(url, headers)) {
        SM_LOG_WARN("request is invalid");
        return false;
    }
    HttpRequest request = MakeRequest(false, url, headers, "", timeout, checkLogin);
    request.callback = std::move(callback);
    reqQueue_.Push(request);
    return true;
}

bool Http::PostAsync(Callback callback, const std::string& url, const Headers& headers, const std::string& body,
                     int timeout, bool checkLogin) {
    if (!checkRequest(url, headers)) {
        SM_LOG_WARN("request is invalid");
        return false;
    }
    HttpRequest request = MakeRequest(true, url, headers, body, timeout, checkLogin);
    request.callback = std::move(callback);
    reqQueue_.Push(request);
    return true;
}

// RequestOnce runs on the caller's thread, so the call blocks until the transfer ends or times
// out, and a triggered need-login handler runs on this thread too. The three outputs are copied
// from the record whether or not the transfer succeeded.
bool Http::GetSync(std::string& error, int& status, std::string& response, const std::string& url,
                   const Headers& headers, int timeout, bool checkLogin) {
    if (!checkRequest(url, headers)) {
        error = "request is invalid";
        SM_LOG_WARN("{}", error);
        return false;
    }
    HttpRequest request = MakeRequest(false, url, headers, "", timeout, checkLogin);
    if (!RequestOnce(request)) SM_LOG_WARN("RequestOnce failed");
    error = request.error;
    status = request.status;
    response = request.response;
    return request.success;
}

// The same as GetSync, with body sent as the POST fields.
bool Http::PostSync(std::string& error, int& status, std::string& response, const std::string& url,
                    const Headers& headers, const std::string& body, int timeout, bool checkLogin) {
    if (!checkRequest(url, headers)) {
        error = "request is invalid";
        SM_LOG_WARN("{}", error);
        return false;
    }
    HttpRequest request = MakeRequest(true, url, headers, body, timeout, checkLogin);
    if (!RequestOnce(request)) SM_LOG_WARN("RequestOnce failed");
    error = request.error;
    status = request.status;
    response = request.response;
    return request.success;
}

HttpRequest Http::MakeRequest(bool post, const std::string& url, const Headers& headers, const std::string& body,
                              int timeout, bool checkLogin) const {
    HttpRequest request;
    request.post = post;
    request.url = url;
    request.headers = headers;
    request.body = body;
    // For example, a time-out of 0 or -5 becomes defaultTimeout_, 3000 ms, while 500 stays 500.
    request.timeout = timeout > 0 ? timeout : defaultTimeout_;
    request.checkLogin = checkLogin;
    return request;
}

// An empty url or any header with an empty key is refused; an empty header value is allowed and is
// written in libcurl's no-value form by RequestOnce.
bool Http::checkRequest(const std::string& url, const Headers& headers) {
    if (url.empty()) {
        SM_LOG_WARN("param is invalid");
        return false;
    }
    for (const auto& header : headers) {
        if (header.first.empty()) {
            SM_LOG_WARN("key is empy");
            return false;
        }
    }
    return true;
}

bool Http::SetOptions(void* handle, HttpRequest& request) {
    CURL* curl = handle;
    CURLcode code = CURLE_OK;
    const long post = request.post ? 1L : 0L;
    const long timeout = request.timeout;
    if ((code = curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str())) != CURLE_OK) {
        SM_LOG_ERROR("curl_easy_setopt(..., CURLOPT_URL, {}) failed with {}, {}", request.url, static_cast<int>(code),
                     CurlErrorText(code));
        return false;
    }
    if ((code = curl_easy_setopt(curl, CURLOPT_POST, post)) != CURLE_OK) {
        SM_LOG_ERROR("curl_easy_setopt(..., CURLOPT_POST, {}) failed with {}, {}", post, static_cast<int>(code),
                     CurlErrorText(code));
        return false;
    }
    if (request.post) {
        // libcurl keeps only the pointer: the record outlives the transfer.
        if ((code = curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data())) != CURLE_OK) {
            SM_LOG_ERROR("curl_easy_setopt(..., CURLOPT_POSTFIELDS, ...) failed with {}, {}", static_cast<int>(code),
                         CurlErrorText(code));
            return false;
        }
        // The size is set explicitly so that libcurl does not measure the body with strlen, which
        // would stop at the first zero byte; binary bodies go out whole.
        const long size = static_cast<long>(request.body.size());
        if ((code = curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, size)) != CURLE_OK) {
            SM_LOG_ERROR("curl_easy_setopt(..., CURLOPT_POSTFIELDSIZE, {}) failed with {}, {}", size,
                         static_cast<int>(code), CurlErrorText(code));
            return false;
        }
    }
    // libcurl passes each chunk of the reply to OnWriteData together with the pointer set as
    // CURLOPT_WRITEDATA, so the chunks accumulate in request.response while curl_easy_perform
    // runs.
    if ((code = curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Http::OnWriteData)) != CURLE_OK) {
        SM_LOG_ERROR("curl_easy_setopt(..., CURLOPT_WRITEFUNCTION, ...) failed with {}, {}", static_cast<int>(code),
                     CurlErrorText(code));
        return false;
    }
    if ((code = curl_easy_setopt(curl, CURLOPT_WRITEDATA, &request.response)) != CURLE_OK) {
        SM_LOG_ERROR("curl_easy_setopt(..., CURLOPT_WRITEDATA, ...) failed with {}, {}", static_cast<int>(code),
                     CurlErrorText(code));
        return false;
    }
    // Peers are verified against the system's roots, and their certificate
    // must name the host.
    return CurlSetCommonOptions(curl, {timeout, timeout, "", false}) == CURLE_OK;
}

bool Http::RequestOnce(HttpRequest& request) {
    // success is reset first so that every early return reports failure, with error naming the
    // stage that stopped.
    request.success = false;
    // Declared before the handle, so the list is freed only after the handle
    // has been cleaned up.
    CurlList headers;
    // A new easy handle per request, so no option set for one transfer carries over to the next.
    CurlEasy curl(curl_easy_init());
    if (!curl) {
        request.error = "curl_easy_init failed";
        SM_LOG_ERROR("{}", request.error);
        return false;
    }
    if (!SetOptions(curl.get(), request)) {
        request.error = "generate request failed";
        return false;
    }
    // One entry per header, key:value without a space, in key order. libcurl
    // reads "key:" as "drop the header", so an empty value is written "key;",
    // its form for a header sent with no value.
    for (const auto& header : request.headers) {
        const std::string line = header.second.empty() ? header.first + ";" : header.first + ":" + header.second;
        CurlListAppend(headers, line);  // no memory: the list is left as it was
    }
    CURLcode code = curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    if (code != CURLE_OK) {
        SM_LOG_ERROR("curl_easy_setopt(..., CURLOPT_HTTPHEADER, ...) failed with {}, {}", static_cast<int>(code),
                     CurlErrorText(code));
        request.error = "generate request failed";
        return false;
    }
    // Blocks for the whole transfer. On a transport failure status keeps its previous value, which
    // is 0 for a freshly made record.
    code = curl_easy_perform(curl.get());
    if (code != CURLE_OK) {
        SM_LOG_ERROR("curl_easy_perform failed with {}, {}", static_cast<int>(code), CurlErrorText(code));
        request.error = "perform request failed";
        return false;
    }
    long status = 0;
    code = curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    if (code != CURLE_OK) {
        SM_LOG_ERROR("curl_easy_getinfo failed with {}, {}", static_cast<int>(code), CurlErrorText(code));
        request.error = "get response code failed";
        return false;
    }
    request.status = static_cast<int>(status);
    // Only 200 counts as success. Any other status, 201 and 204 included, is reported as "response
    // error", while status and the body read so far are kept.
    if (status == 200) {
        request.success = true;
    } else {
        SM_LOG_ERROR("http request failed with response code {}", status);
        request.error = "response error";
    }
    // Only successful replies are checked for the need-login code, and the handler runs before
    // RequestOnce returns: on the caller's thread for synchronous requests, on the request thread
    // for queued ones.
    if (request.success && request.checkLogin) checkNeedLogin(request.response);
    return request.success;
}

// Returning anything other than size * count makes libcurl abort the transfer with a write error,
// which is what the zero returned for a missing target causes.
size_t Http::OnWriteData(char* data, size_t size, size_t count, void* user) {
    if (user == nullptr) {
        SM_LOG_WARN("user ptr is invalid, bug ?");
        return 0;
    }
    const size_t bytes = size * count;
    static_cast<std::string*>(user)->append(data, bytes);
    return bytes;
}

// Loops until WaitPop returns false. Each record is performed and then passed on to the response
// queue whether or not it succeeded, so its callback also learns of failures.
void Http::ReqTh(Http* http) {
    SM_LOG_INFO("request thread in");
    for (;;) {
        HttpRequest request;  // freed with its callback before the next wait
        if (!http->reqQueue_.WaitPop(request)) break;
        if (!http->RequestOnce(request)) SM_LOG_WARN("request once failed");
        http->respQueue_.Push(request);
    }
    SM_LOG_INFO("request thread out");
}

// Callbacks run one at a time in the order records were pushed, so a slow callback delays every
// later one. A record without a callback is simply dropped.
void Http::RespTh(Http* http) {
    SM_LOG_INFO("response thread in");
    for (;;) {
        HttpRequest request;  // freed with its callback before the next wait
        if (!http->respQueue_.WaitPop(request)) break;
        if (request.callback) {
            request.callback(request.success, request.error, request.status, request.response, request.url,
                             request.body, request.timeout);
        }
    }
    SM_LOG_INFO("response thread out");
}

// An empty reply is skipped without parsing. Exceptions from checking are caught and logged, with
// the reply cut by LogText, so a malformed reply never escapes RequestOnce and the request still
// counts as successful.
void Http::checkNeedLogin(const std::string& response) {
    if (response.empty()) return;
    try {
        if (!SaysSignedInElsewhere(response)) return;
        NotifyNeedLogin();
    } catch (const nlohmann::json::parse_error& e) {
        SM_LOG_ERROR("parse json failed with exception, byte {}, id {}, {}, json is \r\n {}", e.byte, e.id,
                     sm::LogText(e.what()), sm::LogText(response));
    } catch (const std::exception&) {
        SM_LOG_ERROR("parse json failed with exception, json is \r\n{}", sm::LogText(response));
    }
}

void Http::NotifyNeedLogin() {
    // Called without the lock: the handler sends to windows synchronously,
    // and their thread may be the one replacing it.
    NeedLoginHandler handler;
    {
        std::lock_guard<std::mutex> lock(needLoginLock_);
        handler = needLogin_;
    }
    if (handler) handler();
}

// A null text from libcurl becomes an empty string, so the result can always be formatted into a
// log line.
std::string Http::CurlErrorText(int code) {
    const char* text = curl_easy_strerror(static_cast<CURLcode>(code));
    return text != nullptr ? text : "";
}

bool Http::OpenUrlWithDefaultBrowser(const std::string& url) {
    if (url.empty()) {
        SM_LOG_WARN("url is invalid");
        return false;
    }
    // The ANSI text is widened once, so the web-address check and ShellExecuteW see the same
    // characters.
    const std::wstring wide = ToWString(url);
    if (!IsWebUrl(wide)) {
        // The shell would start a program for a path and any handler for
        // another scheme: an address from a server must not do that.
        SM_LOG_WARN("url {} is not an http or https address, not opened", LogText(wide));
        return false;
    }
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", wide.c_str(), L"", nullptr, SW_SHOW);
    const INT_PTR code = reinterpret_cast<INT_PTR>(result);
    // ShellExecuteW reports success with a value above 32; a value of 32 or below is an error
    // code, logged here together with GetLastError.
    if (code > 32) return true;
    SM_LOG_ERROR("ShellExecute failed with {}, url {}, last error {}", static_cast<long long>(code), LogText(url),
                 GetLastError());
    return false;
}

}  // namespace sm
