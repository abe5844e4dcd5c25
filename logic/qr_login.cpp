/*
 * Runs a QR-code login on a background worker for the QQ and WeChat users, each supplying through
 * Names its log class name and server paths. Login starts the worker, which fetches a state and a
 * URL from the server, opens the URL in the default browser, then posts the state every two
 * seconds until a reply carries an access token. As its last step the worker stores the token in
 * token_ under token_mutex_, so IsLoggedIn can join it once the token appears. stop_ ends the
 * worker at its next check; StopWorker also wakes it through worker_cv_ and joins it, while Reset
 * only sets the flag and clears the token.
 */
#include "logic/qr_login.h"

#include <chrono>
#include <map>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "logic/user_qq.h"
#include "logic/user_wechat.h"
#include "utils/sm_api_reply.h"
#include "utils/sm_env.h"
#include "utils/sm_http.h"
#include "utils/sm_log_text.h"

// The QQ and WeChat logins share this code but log under their own class
// names ("UserQQ::Worker", "UserWechat::Worker"), in the line form of SM_LOG.
// The name is built at every call, without a function-local static: a worker
// logging for the first time while the process runs its exit-time destructors
// (its owner joining it) would block for ever in the static's registration.
#define QR_LOG(lvl, method, ...)                                                                        \
    spdlog::default_logger_raw()->log(                                                                  \
        spdlog::source_loc{__FILE__, __LINE__, (std::string(Names::kClass) + "::" + (method)).c_str()}, \
        spdlog::level::lvl, __VA_ARGS__)

namespace {

// Timeout in milliseconds for the QR request and for each poll; the interval is the wait before
// every poll, the first included.
constexpr int kRequestTimeoutMs = 20000;
constexpr auto kPollInterval = std::chrono::milliseconds(2000);

}  // namespace

template <typename Names>
QrLogin<Names>::~QrLogin() {
    // Joins the worker before the members it uses are destroyed.
    StopWorker();
}

template <typename Names>
bool QrLogin<Names>::Login() {
    {
        std::lock_guard<std::mutex> lock(token_mutex_);
        // An existing token means no QR flow is started.
        if (!token_.empty()) {
            QR_LOG(info, "Login", "already login");
            return true;
        }
    }
    if (StartWorker()) return true;
    // StartWorker cleared stop_ before trying to start; setting it back leaves the flag showing no
    // running worker.
    stop_ = true;
    QR_LOG(warn, "Login", "start worker failed");
    return false;
}

template <typename Names>
bool QrLogin<Names>::StartWorker() {
    // Any earlier worker is stopped and joined first, so this path never leaves two workers on one
    // object.
    StopWorker();
    {
        std::lock_guard<std::mutex> lock(token_mutex_);
        token_.clear();
    }
    // stop_ goes false only after the old worker has been joined, so that worker cannot see the
    // flag cleared.
    stop_ = false;
    return worker_.Start([this] { Worker(); });
}

template <typename Names>
void QrLogin<Names>::StopWorker() {
    {
        // Set under the worker mutex so that the worker cannot miss the wake-up
        // between its look at the flag and its wait.
        std::lock_guard<std::mutex> lock(worker_mutex_);
        stop_ = true;
        worker_cv_.notify_one();
    }
    // No lock held: the worker needs both mutexes to finish.
    worker_.Join();
}

template <typename Names>
void QrLogin<Names>::Reset() {
    std::lock_guard<std::mutex> lock(token_mutex_);
    // Reset neither notifies worker_cv_ nor joins. A polling worker notices stop_ when its current
    // wait times out, at most kPollInterval later, or when its request returns, and it then stores
    // an empty token.
    stop_ = true;
    token_.clear();
}

template <typename Names>
bool QrLogin<Names>::IsLoggedIn() {
    {
        std::lock_guard<std::mutex> lock(token_mutex_);
        if (token_.empty()) return false;
    }
    StopWorker();  // it has stored the token and ended
    // The token is read again under the lock, since a Reset during the join may have cleared it.
    std::lock_guard<std::mutex> lock(token_mutex_);
    return !token_.empty();
}

template <typename Names>
std::string QrLogin<Names>::GetToken() {
    std::lock_guard<std::mutex> lock(token_mutex_);
    return token_;
}

template <typename Names>
bool QrLogin<Names>::Stopped() {
    // stop_ is read without a lock, and only between steps, so a stop takes effect at the next
    // check and not during a running request.
    if (!stop_) return false;
    QR_LOG(info, "Worker", "worker stopped");
    return true;
}

template <typename Names>
void QrLogin<Names>::Worker() {
    QR_LOG(info, "Worker", "worker in");
    if (Stopped()) return;

    // The QR page is fetched with an empty Access-Token header; any failure before polling ends
    // the worker with token_ left empty.
    const std::map<std::string, std::string> headers = {{"Access-Token", ""}};
    std::string error;
    int status = 0;
    std::string reply;
    if (!sm::Singleton<sm::Http>::Instance()->GetSync(error, status, reply, sm::ServerUrl(Names::kPagePath), headers,
                                                      kRequestTimeoutMs, true)) {
        QR_LOG(warn, "Worker", "request qr failed");
        return;
    }
    if (Stopped()) return;

    std::string state;
    std::string url;
    if (!ParseQrUrl(reply, state, url)) {
        QR_LOG(warn, "Worker", "ParseQrUrl failed, response is \r\n{}", sm::LogText(reply));
        return;
    }
    if (Stopped()) return;

    if (!sm::Singleton<sm::Http>::Instance()->OpenUrlWithDefaultBrowser(url)) {
        QR_LOG(warn, "Worker", "open url failed, url {}", sm::LogText(url));
        return;
    }
    if (Stopped()) return;
    QR_LOG(info, "Worker", "open url {} ok", sm::LogText(url));

    // The state comes out of a parsed reply, so it is valid UTF-8 and the
    // serialisation cannot fail.
    const std::string token = PollToken(nlohmann::json{{"state", state}}.dump());

    std::lock_guard<std::mutex> lock(token_mutex_);
    // A token that arrives after a reset (sign-out, the other login finishing)
    // is dropped: the reset must not be undone.
    token_ = stop_ ? std::string() : token;
}

template <typename Names>
std::string QrLogin<Names>::PollToken(const std::string& body) {
    const std::map<std::string, std::string> headers = {{"Content-Type", "application/json"}, {"Access-Token", ""}};
    const std::string url = sm::ServerUrl(Names::kPollPath);
    // Each round waits first, so the first poll comes one interval after the browser opens. A
    // failed request or a reply without a token starts the next round, so only stop_ ends the loop
    // without a token.
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(worker_mutex_);
            // The predicate checks stop_ under worker_mutex_, which StopWorker also holds while
            // setting it, so a notify cannot fall between the check and the wait.
            worker_cv_.wait_for(lock, kPollInterval, [this] { return stop_.load(); });
            if (stop_) {
                QR_LOG(info, "Worker", "need stop");
                return std::string();
            }
        }
        std::string error;
        int status = 0;
        std::string reply;
        if (!sm::Singleton<sm::Http>::Instance()->PostSync(error, status, reply, url, headers, body, kRequestTimeoutMs,
                                                           true)) {
            QR_LOG(warn, "Worker", "request result failed");
            continue;
        }
        std::string token;
        if (ParseAccessToken(reply, token)) {
            QR_LOG(info, "Worker", "get token ok");
            return token;
        }
    }
}

template <typename Names>
bool QrLogin<Names>::ParseQrUrl(const std::string& reply, std::string& state, std::string& url) {
    if (reply.empty()) {
        QR_LOG(warn, "ParseQrUrl", "json is empty");
        return false;
    }
    try {
        const sm::ApiReply envelope = sm::ReadApiReply(reply);
        // The envelope's code must be 0; otherwise its code and msg are logged.
        if (!envelope.code.Is(0)) {
            QR_LOG(warn, "ParseQrUrl", "parse qr state and url failed, code {}, msg {}", envelope.code.Text(),
                   sm::LogText(envelope.msg));
            return false;
        }
        const auto& json = envelope.json;
        state = json.at("data").at("state").get<std::string>();
        if (state.empty()) {
            QR_LOG(warn, "ParseQrUrl", "state is invalid");
            return false;
        }
        url = json.at("data").at("url").get<std::string>();
        if (url.empty()) {
            QR_LOG(warn, "ParseQrUrl", "qr url is invalid, {}", sm::LogText(url));
            return false;
        }
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        QR_LOG(err, "ParseQrUrl", "parse json failed with exception, byte {}, id {}, {}, json is \r\n {}", e.byte, e.id,
               sm::LogText(e.what()), sm::LogText(reply));
    } catch (const std::exception&) {
        QR_LOG(err, "ParseQrUrl", "parse json failed with exception, json is \r\n{}", sm::LogText(reply));
    }
    return false;
}

template <typename Names>
bool QrLogin<Names>::ParseAccessToken(const std::string& reply, std::string& token) {
    if (reply.empty()) {
        QR_LOG(warn, "ParseAccessToken", "json is empty");
        return false;
    }
    try {
        const sm::ApiReply envelope = sm::ReadApiReply(reply);
        if (!envelope.code.Is(0)) {
            QR_LOG(warn, "ParseAccessToken", "parse access token failed, code {}, msg {}", envelope.code.Text(),
                   sm::LogText(envelope.msg));
            return false;
        }
        token = envelope.json.at("data").at("accessToken").get<std::string>();
        // An empty token counts as not yet issued, so PollToken keeps polling.
        return !token.empty();
    } catch (const nlohmann::json::parse_error& e) {
        QR_LOG(err, "ParseAccessToken", "parse json failed with exception, byte {}, id {}, {}, json is \r\n{}", e.byte,
               e.id, sm::LogText(e.what()), sm::LogText(reply));
    } catch (const std::exception&) {
        QR_LOG(err, "ParseAccessToken", "parse json failed with exception, json is \r\n{}", sm::LogText(reply));
    }
    return false;
}

// The member definitions are in this file, so QrLogin can be used only with these two Names types.
template class QrLogin<UserQQNames>;
template class QrLogin<UserWechatNames>;
