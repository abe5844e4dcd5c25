#pragma once
// The program's HTTP client over libcurl's easy interface. Requests run either
// on the caller's thread (GetSync, PostSync) or are queued to a request thread
// and completed on a response thread that calls the caller's callback
// (GetAsync, PostAsync). A successful reply of a request with checkLogin set is
// inspected for the API server's "signed in elsewhere" code, which is reported
// to the need-login handler (the account manager installs one). The program
// uses the one instance sm::Singleton<sm::Http>::Instance().

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "utils/blocking_queue.h"
#include "utils/sm_worker_thread.h"

namespace sm {

// One transfer: its parameters and its outcome. Copied by value into and out
// of the queues, so each thread owns the copy it holds.
struct HttpRequest {
    // Runs on the response thread: the outcome (success, error text, HTTP
    // status, reply body) followed by the request's url, body and time-out.
    using Callback = std::function<void(bool success, const std::string& error, int status, const std::string& response,
                                        const std::string& url, const std::string& body, int timeout)>;

    bool post = false;
    std::string url;                             // query included
    std::map<std::string, std::string> headers;  // sent in key order
    std::string body;                            // POST body, sent as is
    int timeout = 16666;                         // connect and total time-out, ms
    bool checkLogin = true;
    Callback callback;  // empty for synchronous requests

    bool success = false;  // only when the reply had status 200
    std::string error;     // failure text; unchanged on success
    int status = 0;        // 0 when no reply was read
    std::string response;  // reply body as received
};

class Http {
  public:
    using Headers = std::map<std::string, std::string>;
    using Callback = HttpRequest::Callback;
    // Told that the API server answered "signed in elsewhere" (code 10505).
    using NeedLoginHandler = std::function<void()>;

    Http() = default;
    // Stops the threads when the shut-down sequence has not done so.
    ~Http() { Uninit(); }
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    // Starts the response thread, then the request thread. The argument is only
    // validated; requests without a time-out of their own use the default.
    bool Init(int timeout);
    // Stops both threads once their queues are empty, then cleans up libcurl.
    // Every request queued before the stop is still performed, but the response
    // thread may leave before the last records reach it: their callbacks never
    // run. Requests queued afterwards stay queued and are never performed.
    // While it waits, messages that the threads send to the calling thread's
    // windows are handled.
    void Uninit();

    // Installs the handler of reply code 10505, or removes it (an empty one).
    // It runs on the thread that made the request, before the request returns;
    // a handler being run when it is replaced still finishes.
    void SetNeedLoginHandler(NeedLoginHandler handler);

    // True when queued. A time-out of 0 or below means the default (3000 ms).
    bool GetAsync(Callback callback, const std::string& url, const Headers& headers, int timeout, bool checkLogin);
    bool PostAsync(Callback callback, const std::string& url, const Headers& headers, const std::string& body,
                   int timeout, bool checkLogin);
    // The transfer's success; error, status and response are filled in unless
    // the request itself is invalid.
    bool GetSync(std::string& error, int& status, std::string& response, const std::string& url, const Headers& headers,
                 int timeout, bool checkLogin);
    bool PostSync(std::string& error, int& status, std::string& response, const std::string& url,
                  const Headers& headers, const std::string& body, int timeout, bool checkLogin);

    // Opens `url` (ANSI code page) in the user's default browser. Only a web
    // address (sm::IsWebUrl) is opened; anything else is logged and refused.
    static bool OpenUrlWithDefaultBrowser(const std::string& url);

  private:
    HttpRequest MakeRequest(bool post, const std::string& url, const Headers& headers, const std::string& body,
                            int timeout, bool checkLogin) const;
    bool RequestOnce(HttpRequest& request);
    // Sets the transfer's options on a libcurl easy handle; false (logged) at
    // the first option libcurl refuses.
    static bool SetOptions(void* curl, HttpRequest& request);
    static void ReqTh(Http* http);
    static void RespTh(Http* http);
    static size_t OnWriteData(char* data, size_t size, size_t count, void* user);
    static bool checkRequest(const std::string& url, const Headers& headers);
    void checkNeedLogin(const std::string& response);
    // Runs the need-login handler, if one is installed, on this thread.
    void NotifyNeedLogin();
    static std::string CurlErrorText(int code);

    int defaultTimeout_ = 3000;
    WorkerThread reqThread_;
    BlockingQueue<HttpRequest> reqQueue_;
    WorkerThread respThread_;
    BlockingQueue<HttpRequest> respQueue_;
    std::mutex needLoginLock_;
    NeedLoginHandler needLogin_;  // guarded by needLoginLock_
};

}  // namespace sm
