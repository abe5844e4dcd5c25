// The HTTP client against the local stand-in service over real loopback.

#include "utils/sm_http.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/support/api_code_cases.h"
#include "tests/support/log_capture.h"
#include "tests/support/standin.h"
#include "tests/support/ui_thread_window.h"
#include "utils/sm_singleton.h"
#include "utils/sm_string.h"

namespace {

using nlohmann::json;
using sm::Http;
using sm_test::StandInRequests;
using sm_test::StandInScript;
using sm_test::StandInUrl;

// The account manager's notice of a sign-in elsewhere (WM_USER_NEED_LOGIN),
// which it sends to its listeners from the handler it installs.
constexpr UINT kNeedLogin = WM_USER + 200;

// The handler holds the listener by reference, so callers reset it to nullptr, or destroy the
// client, before the listener goes out of scope.
Http::NeedLoginHandler SendNeedLoginTo(const sm_test::UiThreadWindow& listener) {
    return [&listener] { SendMessageW(listener.Hwnd(), kNeedLogin, 0, 0); };
}

// The fields keep their defaults wherever the client writes nothing back.
struct SyncResult {
    bool ok = false;
    std::string error;
    int status = 0;
    std::string response;
};

// Runs on the shared singleton client. A timeout of -1 means the 3000 ms default, as the timeout
// table below shows.
SyncResult Get(const std::string& path, int timeout = -1, bool checkLogin = false, const Http::Headers& headers = {}) {
    SyncResult r;
    r.ok = sm::Singleton<Http>::Instance()->GetSync(r.error, r.status, r.response, StandInUrl() + path, headers,
                                                    timeout, checkLogin);
    return r;
}

// What an asynchronous request's callback was given, and on which thread.
struct Completion {
    bool success = false;
    std::string error;
    int status = 0;
    std::string response;
    std::string url;
    std::string body;
    int timeout = 0;
    DWORD thread = 0;
};

// Collects completions from the response thread.
class Completions {
  public:
    // Each callback captures this, so the Completions object must outlive any callback the client
    // can still run. The tests call Uninit before it goes out of scope.
    Http::Callback Callback() {
        return [this](bool success, const std::string& error, int status, const std::string& response,
                      const std::string& url, const std::string& body, int timeout) {
            std::lock_guard<std::mutex> lock(lock_);
            done_.push_back({success, error, status, response, url, body, timeout, GetCurrentThreadId()});
            changed_.notify_all();
        };
    }
    // Waits until `count` completions have come (a deadline keeps a broken
    // client from hanging the run); returns what has come.
    std::vector<Completion> WaitFor(size_t count) {
        std::unique_lock<std::mutex> lock(lock_);
        // Returns when count completions have arrived or after 60 s. In either case the caller's
        // size assertion reports a shortfall.
        changed_.wait_for(lock, std::chrono::seconds(60), [&] { return done_.size() >= count; });
        return done_;
    }
    // Returns a copy taken under the lock, so callers can read it while callbacks keep arriving.
    std::vector<Completion> Done() {
        std::lock_guard<std::mutex> lock(lock_);
        return done_;
    }

  private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<Completion> done_;
};

class HttpTest : public ::testing::Test {
  protected:
    // The entry function initialises libcurl before any synchronous request.
    static void SetUpTestSuite() { curl_global_init(CURL_GLOBAL_ALL); }
    static void TearDownTestSuite() { curl_global_cleanup(); }
    // Recorded request counts in every test start from zero, which depends on this reset.
    void SetUp() override { ASSERT_TRUE(sm_test::StandInReset()); }
};

TEST_F(HttpTest, TimeoutArgumentOrDefaultLimitsTheTransfer) {
    // A reply delayed by 4 s is beyond the default of 3000 ms (time-out 0 or
    // -1) and within 20000 ms; a positive time-out is used as given.
    struct Case {
        int timeout;
        int delayMs;
        bool ok;
    };
    // The timeout and delay pairs, in order: 0/4000 fails and -1/4000 fails against the 3000 ms
    // default, 20000/4000 succeeds, 1000/2000 fails, and -1/1000 succeeds.
    const Case cases[] = {
        {0, 4000, false}, {-1, 4000, false}, {20000, 4000, true}, {1000, 2000, false}, {-1, 1000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("timeout " + std::to_string(c.timeout) + ", delay " + std::to_string(c.delayMs));
        // "times": 1 makes the script serve one request, so each case gets a fresh delay.
        ASSERT_TRUE(StandInScript({{"path", "/slow"}, {"json", {{"code", 0}}}, {"delay_ms", c.delayMs}, {"times", 1}}));
        const SyncResult r = Get("/slow", c.timeout);
        EXPECT_EQ(r.ok, c.ok);
        // A timed-out transfer has no HTTP status, so the status stays 0.
        EXPECT_EQ(r.error, c.ok ? "" : "perform request failed");
        EXPECT_EQ(r.status, c.ok ? 200 : 0);
    }
}

TEST_F(HttpTest, StatusAndBodyOfTheReply) {
    struct Case {
        json script;
        bool ok;
        const char* error;
        int status;
        const char* response;
    };
    // Any status other than 200, 204 included, counts as failure with "response error" but still
    // reports its status and body. A closed connection reports 0.
    const Case cases[] = {
        {{{"status", 200}, {"body", "{\"code\":0}"}}, true, "", 200, "{\"code\":0}"},
        {{{"status", 200}}, true, "", 200, ""},
        {{{"status", 204}}, false, "response error", 204, ""},
        {{{"status", 404}, {"body", "not here"}}, false, "response error", 404, "not here"},
        {{{"status", 200}, {"close", true}}, false, "perform request failed", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script.dump());
        json script = c.script;
        script["path"] = "/reply";
        script["times"] = 1;
        ASSERT_TRUE(StandInScript(script));
        const SyncResult r = Get("/reply");
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.response, c.response);
    }
}

using HeaderPairs = std::vector<std::pair<std::string, std::string>>;

// The recorded headers of `request` whose names are keys of `ours`, in the order sent.
HeaderPairs RecordedHeaders(const json& request, const Http::Headers& ours) {
    HeaderPairs found;
    for (const json& h : request["headers"]) {
        if (ours.count(h[0].get<std::string>())) found.emplace_back(h[0], h[1]);
    }
    return found;
}

TEST_F(HttpTest, HeadersGoInKeyOrderAndBodyAsIs) {
    ASSERT_TRUE(StandInScript({{"path", "/echo"}, {"json", {{"code", 0}}}}));
    // The map is ordered by key, so Access-Token ("A") is sent before Content-Type ("C").
    const Http::Headers headers = {{"Content-Type", "application/json"}, {"Access-Token", "tok:1"}};
    const Http::Headers emptyToken = {{"Content-Type", "application/json"}, {"Access-Token", ""}};
    // The length constructor keeps the NUL and the tail: 16 bytes in all. The recorded body is
    // compared as base64, byte for byte.
    const std::string body("{\"a\":\"\xd6\xd0\"}\0tail", 16);  // not UTF-8, with a NUL byte
    SyncResult r;
    r.ok = sm::Singleton<Http>::Instance()->PostSync(r.error, r.status, r.response, StandInUrl() + "/echo?x=1&y=2",
                                                     headers, body, -1, false);
    EXPECT_TRUE(r.ok) << r.error;
    // A header with an empty value is still sent, with an empty value.
    EXPECT_TRUE(Get("/echo", -1, false, emptyToken).ok);

    const json requests = StandInRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0]["method"], "POST");
    EXPECT_EQ(RecordedHeaders(requests[0], headers),
              (HeaderPairs{{"Access-Token", "tok:1"}, {"Content-Type", "application/json"}}));
    EXPECT_EQ(requests[0]["query"], "x=1&y=2");
    EXPECT_EQ(requests[0]["body_b64"], sm::ToBase64(body));
    EXPECT_EQ(requests[1]["method"], "GET");
    EXPECT_EQ(RecordedHeaders(requests[1], emptyToken),
              (HeaderPairs{{"Access-Token", ""}, {"Content-Type", "application/json"}}));
    EXPECT_EQ(requests[1]["body_b64"], "");
}

TEST_F(HttpTest, InvalidRequestIsNeitherSentNorQueued) {
    sm_test::LogCapture log;
    Http http;
    ASSERT_TRUE(http.Init(3000));
    Completions completions;
    const std::string url = StandInUrl() + "/never";
    const struct {
        std::string url;
        Http::Headers headers;
    } cases[] = {{"", {}}, {url, {{"", "value"}}}};
    for (const auto& c : cases) {
        std::string error;
        // Sentinel values show that a refused request leaves every output untouched.
        int status = -7;
        std::string response = "untouched";
        EXPECT_FALSE(http.GetSync(error, status, response, c.url, c.headers, -1, true));
        EXPECT_EQ(error, "request is invalid");
        EXPECT_EQ(status, -7);
        EXPECT_EQ(response, "untouched");
        EXPECT_FALSE(http.PostSync(error, status, response, c.url, c.headers, "b", -1, true));
        EXPECT_FALSE(http.GetAsync(completions.Callback(), c.url, c.headers, -1, true));
        EXPECT_FALSE(http.PostAsync(completions.Callback(), c.url, c.headers, "b", -1, true));
    }
    http.Uninit();
    EXPECT_TRUE(completions.Done().empty());
    EXPECT_TRUE(StandInRequests().empty());
    // Two cases times four calls, and each refused call logs one line.
    EXPECT_EQ(log.Count("param is invalid"), 4);
    EXPECT_EQ(log.Count("key is empy"), 4);
}

TEST_F(HttpTest, SignedInElsewhereReachesTheListenerWindows) {
    struct Case {
        json script;
        bool checkLogin;
        int notified;
        int parseErrors;
    };
    // Only the integer 10505 and the text "10505" notify. A float, a missing code, an array or an
    // unchecked request does not. A 500 reply is never inspected. Text that is not JSON logs
    // exactly one parse error.
    const Case cases[] = {
        {{{"json", {{"code", 10505}, {"msg", "elsewhere"}}}}, true, 1, 0},
        {{{"json", {{"code", "10505"}}}}, true, 1, 0},
        {{{"body", "{\"code\":10505.0}"}}, true, 0, 0},
        {{{"json", {{"msg", "no code"}}}}, true, 0, 0},
        {{{"json", json::array({10505})}}, true, 0, 0},
        {{{"body", "code 10505"}}, true, 0, 1},
        {{{"json", {{"code", 10505}}}}, false, 0, 0},
        {{{"json", {{"code", 10505}}}, {"status", 500}}, true, 0, 0},
    };
    Http* client = sm::Singleton<Http>::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script.dump() + (c.checkLogin ? " checked" : " unchecked"));
        json script = c.script;
        script["path"] = "/api";
        script["times"] = 1;
        ASSERT_TRUE(StandInScript(script));
        sm_test::UiThreadWindow listener;
        client->SetNeedLoginHandler(SendNeedLoginTo(listener));
        sm_test::LogCapture log;
        Get("/api", -1, c.checkLogin);
        // Cleared before listener is destroyed, because the handler refers to it.
        client->SetNeedLoginHandler(nullptr);
        // The notice is sent before the request returns: no waiting here.
        const auto received = listener.Received();
        ASSERT_EQ(static_cast<int>(received.size()), c.notified);
        for (const auto& m : received) {
            EXPECT_EQ(m.message, kNeedLogin);
            EXPECT_EQ(m.wParam, 0u);
            EXPECT_EQ(m.lParam, 0);
            // Delivered by SendMessage, not posted.
            EXPECT_TRUE(m.fromSend);
        }
        int parseErrors = 0;
        for (const auto& line : log.Lines()) {
            // rfind(prefix, 0) == 0 tests whether the line starts with prefix.
            parseErrors += line.text.rfind("parse json failed with exception, byte ", 0) == 0 ? 1 : 0;
        }
        EXPECT_EQ(parseErrors, c.parseErrors);
    }
}

// Every width, sign and type of reply code: only the integer 10505 and a text
// that begins with those digits sign the user out; a large integer never folds
// into 10505.
TEST_F(HttpTest, SignedInElsewhereCodeTable) {
    Http* client = sm::Singleton<Http>::Instance();
    for (const sm_test::ApiCodeCase& c : sm_test::kApiCodeCases) {
        const std::string body = sm_test::ApiCodeReply(c);
        SCOPED_TRACE(body);
        ASSERT_TRUE(StandInScript({{"path", "/api"}, {"times", 1}, {"body", body}}));
        sm_test::UiThreadWindow listener;
        client->SetNeedLoginHandler(SendNeedLoginTo(listener));
        sm_test::LogCapture log;
        const SyncResult r = Get("/api", -1, true);
        client->SetNeedLoginHandler(nullptr);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.response, body);
        EXPECT_EQ(listener.Count(kNeedLogin), c.signsOut ? 1 : 0);
        // No code, matching or not, produces a log line.
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST_F(HttpTest, InitOnlyAcceptsAPositiveTimeout) {
    sm_test::LogCapture log;
    Http http;
    EXPECT_FALSE(http.Init(0));
    EXPECT_FALSE(http.Init(-1));
    EXPECT_EQ(log.Count("timeout 0 is invalid"), 1);
    EXPECT_EQ(log.Count("timeout -1 is invalid"), 1);
    EXPECT_TRUE(http.Init(3000));
    // A second Init is accepted but logs "already inited" and leaves the running client as it is.
    EXPECT_TRUE(http.Init(3000));
    EXPECT_EQ(log.Count("already inited"), 1);
    http.Uninit();
    // Uninit ends both threads, and each logs its exit once.
    EXPECT_EQ(log.Count("request thread out"), 1);
    EXPECT_EQ(log.Count("response thread out"), 1);
}

TEST_F(HttpTest, CallbacksRunOnTheResponseThreadWhileRequestsGoOn) {
    ASSERT_TRUE(StandInScript({{"path", "/first"}, {"json", {{"code", 10505}}}}));
    ASSERT_TRUE(StandInScript({{"path", "/second"}, {"status", 404}, {"body", "no"}}));
    sm_test::UiThreadWindow listener;
    Http http;
    http.SetNeedLoginHandler(SendNeedLoginTo(listener));
    ASSERT_TRUE(http.Init(3000));
    // The first callback holds its thread until the second request has
    // reached the stand-in, which shows that requests are not performed on the
    // thread that runs the callbacks.
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    Completions completions;
    Http::Callback record = completions.Callback();
    // -1 means the first callback never ran.
    std::atomic<int> noticesBeforeFirstCallback{-1};
    auto holdThenRecord = [&](bool success, const std::string& error, int status, const std::string& response,
                              const std::string& url, const std::string& body, int timeout) {
        noticesBeforeFirstCallback = listener.Count(kNeedLogin);
        WaitForSingleObject(release, 60000);
        record(success, error, status, response, url, body, timeout);
    };
    ASSERT_TRUE(http.GetAsync(holdThenRecord, StandInUrl() + "/first", {}, -1, true));
    ASSERT_TRUE(http.PostAsync(record, StandInUrl() + "/second", {}, "payload", 20000, false));
    bool secondArrived = false;
    // Polls for up to 600 × 100 ms = 60 s.
    for (int i = 0; i < 600 && !secondArrived; ++i) {
        secondArrived = StandInRequests().size() == 2;
        if (!secondArrived) Sleep(100);
    }
    EXPECT_TRUE(secondArrived) << "the second request waited for the first callback";
    SetEvent(release);
    const std::vector<Completion> done = completions.WaitFor(2);
    http.Uninit();
    CloseHandle(release);

    ASSERT_EQ(done.size(), 2u);
    EXPECT_TRUE(done[0].success);
    EXPECT_EQ(done[0].error, "");
    EXPECT_EQ(done[0].status, 200);
    EXPECT_EQ(done[0].response, "{\"code\":10505}");
    // The checked reply was reported to the listeners before its callback ran.
    EXPECT_EQ(noticesBeforeFirstCallback, 1);
    EXPECT_EQ(listener.Count(kNeedLogin), 1);
    EXPECT_EQ(done[0].url, StandInUrl() + "/first");
    EXPECT_EQ(done[0].body, "");
    // A request with timeout -1 reports the timeout given to Init, here 3000.
    EXPECT_EQ(done[0].timeout, 3000);
    EXPECT_FALSE(done[1].success);
    EXPECT_EQ(done[1].error, "response error");
    EXPECT_EQ(done[1].status, 404);
    EXPECT_EQ(done[1].response, "no");
    EXPECT_EQ(done[1].body, "payload");
    EXPECT_EQ(done[1].timeout, 20000);
    EXPECT_NE(done[0].thread, GetCurrentThreadId());
    // Both callbacks ran on one thread, and it is not the test's thread.
    EXPECT_EQ(done[0].thread, done[1].thread);
    EXPECT_EQ(StandInRequests()[1]["body"], "payload");
}

TEST_F(HttpTest, UninitPerformsEveryQueuedRequest) {
    ASSERT_TRUE(StandInScript({{"path", "/queued"}, {"json", {{"code", 0}}}}));
    Http http;
    ASSERT_TRUE(http.Init(3000));
    Completions completions;
    constexpr int kQueued = 6;
    for (int i = 0; i < kQueued; ++i) {
        ASSERT_TRUE(
            http.GetAsync(completions.Callback(), StandInUrl() + "/queued?n=" + std::to_string(i), {}, -1, true));
    }
    http.Uninit();

    // Every request queued before the stop was performed, in order.
    const json requests = StandInRequests();
    ASSERT_EQ(static_cast<int>(requests.size()), kQueued);
    for (int i = 0; i < kQueued; ++i) EXPECT_EQ(requests[i]["query"], "n=" + std::to_string(i));
    // The response thread may have stopped before the last records reached it:
    // the callbacks that ran are the first ones, in order, and none runs later.
    const std::vector<Completion> done = completions.Done();
    // There can be fewer than kQueued, but never more.
    ASSERT_LE(static_cast<int>(done.size()), kQueued);
    for (size_t i = 0; i < done.size(); ++i) {
        EXPECT_EQ(done[i].url, StandInUrl() + "/queued?n=" + std::to_string(i));
        EXPECT_TRUE(done[i].success);
    }

    // Queued after the stop: accepted, but no thread is left to perform it.
    EXPECT_TRUE(http.GetAsync(completions.Callback(), StandInUrl() + "/late", {}, -1, true));
    EXPECT_EQ(Get("/after").status, 404) << "synchronous requests still work";
    const json after = StandInRequests();
    ASSERT_EQ(static_cast<int>(after.size()), kQueued + 1);
    EXPECT_EQ(after[kQueued]["path"], "/after");
    EXPECT_EQ(completions.Done().size(), done.size());
}

TEST_F(HttpTest, SelfSignedServerIsRefused) {
    ASSERT_TRUE(StandInScript({{"path", "/secure"}, {"json", {{"code", 0}}}}));
    sm_test::LogCapture log;
    SyncResult r;
    r.ok = sm::Singleton<Http>::Instance()->GetSync(r.error, r.status, r.response, sm_test::StandInTlsUrl() + "/secure",
                                                    {}, 20000, true);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "perform request failed");
    EXPECT_EQ(r.status, 0);
    // The certificate check fails in the handshake, and curl's code and text are logged exactly
    // once.
    EXPECT_EQ(
        log.Count(fmt::format("curl_easy_perform failed with {}, {}", static_cast<int>(CURLE_PEER_FAILED_VERIFICATION),
                              curl_easy_strerror(CURLE_PEER_FAILED_VERIFICATION))),
        1);
    EXPECT_TRUE(StandInRequests().empty());
}

}  // namespace
