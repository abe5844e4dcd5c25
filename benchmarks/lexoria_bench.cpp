// Pushes an 800x200 text-like JPEG through the engine against the stand-in
// services and prints, per OCR service, the time of one task split into the
// engine's own work and the time spent waiting on the services:
//   - end to end: wall time per task on the worker, the worker thread's CPU
//     time per task (the engine's own work; the thread sleeps while it waits
//     on a reply), and the rest (waiting on the services);
//   - the engine's local steps on the same image, timed one by one;
//   - the goals: the Baidu task's engine CPU within twice the Youdao task's
//     (its TLS connections share one trust store instead of importing the
//     system's roots each), and the process's peak working set under 60 MB
//     for 100 tasks, flat as the task count grows.

#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <condition_variable>
#include <string>
#include <vector>

#include <curl/curl.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "config/config_manager.h"
#include "logic/lexoria.h"
#include "logic/lexoria_services.h"
#include "tests/logic/lexoria_test_util.h"
#include "tests/support/standin.h"
#include "tests/support/test_image.h"
#include "utils/sm_string.h"
#include "utils/sm_time.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kQueued = 4;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double ThreadCpuMs() {
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
    auto value = [](const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return (value(kernel) + value(user)) / 10000.0;
}

// Wall and CPU time at every callback, taken on the worker thread.
class Timer : public ILexoriaCallback {
  public:
    void OnLexoriaResult(int, bool ok, LexoriaSource& task, std::vector<LexoriaResult>& lines) override {
        std::lock_guard<std::mutex> lock(mutex_);
        marks_.push_back({Clock::now(), ThreadCpuMs(), ok, task.ocrTime, task.transTime, lines.size()});
        cond_.notify_all();
    }
    struct Mark {
        Clock::time_point wall;
        double cpuMs;
        bool ok;
        int64_t ocrMs;
        int64_t transMs;
        size_t lines;
    };
    std::vector<Mark> WaitFor(size_t n) {
        std::unique_lock<std::mutex> lock(mutex_);
        cond_.wait(lock, [&] { return marks_.size() >= n; });
        return marks_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable cond_;
    std::vector<Mark> marks_;
};

nlohmann::json FixtureLines() {
    nlohmann::json lines = nlohmann::json::array();
    for (int i = 0; i < 8; ++i) {
        lines.push_back(lexoria_test::FixtureLine("The quick brown fox " + std::to_string(i), 8, 5 + 24 * i, 700, 14));
    }
    return lines;
}

// Returns the engine CPU per task.
double EndToEnd(const char* engine, const char* service, const std::string& jpeg, int tasks) {
    sm_test::StandInReset();
    sm_test::StandInFixture({{"service", service}, {"lines", FixtureLines()}});
    lexoria_test::SetRemote(engine, false);
    Timer timer;
    Lexoria lexoria;
    lexoria.Init(&timer);
    const RECT region{0, 0, 800, 200};
    lexoria.AddTask(0, 2, 0, jpeg, region);  // warm-up: connection set-up, first allocations
    timer.WaitFor(1);
    // At most kQueued tasks wait at a time, as a user's hot key would queue
    // them: each holds its own copy of the image, and a queue of every task
    // would make the peak working set grow with the task count.
    for (int i = 1; i <= tasks; ++i) {
        if (i + 1 > kQueued) timer.WaitFor(static_cast<size_t>(i + 1 - kQueued));
        lexoria.AddTask(i, 2, 0, jpeg, region);
    }
    const std::vector<Timer::Mark> marks = timer.WaitFor(tasks + 1);
    lexoria.Uninit();

    double wall = 0, cpu = 0, ocr = 0, trans = 0;
    int failed = 0;
    for (int i = 1; i <= tasks; ++i) {
        wall += Ms(marks[i].wall - marks[i - 1].wall);
        cpu += marks[i].cpuMs - marks[i - 1].cpuMs;
        ocr += static_cast<double>(marks[i].ocrMs);
        trans += static_cast<double>(marks[i].transMs);
        failed += marks[i].ok && marks[i].lines == 8 ? 0 : 1;
    }
    std::printf(
        "%-8s tasks %3d (failed %d)  per task: wall %7.2f ms = engine CPU %6.2f ms + waiting %7.2f ms"
        "   [ocr step %7.2f ms, translation step %6.2f ms]\n",
        engine, tasks, failed, wall / tasks, cpu / tasks, (wall - cpu) / tasks, ocr / tasks, trans / tasks);
    return cpu / tasks;
}

double PeakWorkingSetMb() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))) return 0;
    return static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
}

template <typename F>
double TimeMs(int repeat, F f) {
    const Clock::time_point t0 = Clock::now();
    for (int i = 0; i < repeat; ++i) f();
    return Ms(Clock::now() - t0) / repeat;
}

void LocalSteps(const std::string& jpeg) {
    const int n = 50;
    std::string body;
    std::printf("\nengine's local steps on the %zu-byte JPEG (mean of %d):\n", jpeg.size(), n);
    std::printf("  Base64 + form encoding of the image   %8.3f ms\n",
                TimeMs(n, [&] { body = "img=" + sm::UrlEncode(sm::ToBase64(jpeg)); }));
    std::printf("  Youdao sign (SHA-256)                 %8.3f ms\n",
                TimeMs(n, [&] { Lexoria::MakeYoudaoSign("k", "s", Lexoria::YoudaoOcrSignInput(body), "salt", "1"); }));
    std::printf("  VolcEngine signature (body hash, HMAC chain) %8.3f ms\n",
                TimeMs(n, [&] { Lexoria::SignVolcEngine("h", sm::NowSeconds(), body, "ak", "sk"); }));

    nlohmann::json regions = nlohmann::json::array();
    nlohmann::json lines = nlohmann::json::array();
    for (int i = 0; i < 8; ++i) {
        lines.push_back({{"text", "The quick brown fox"}, {"boundingBox", "8,5,708,5,708,19,8,19"}});
    }
    regions.push_back({{"dir", "h"}, {"lang", "en"}, {"lines", lines}});
    const std::string reply = nlohmann::json{{"errorCode", "0"}, {"Result", {{"regions", regions}}}}.dump();
    std::printf("  Youdao OCR reply reading (8 lines)    %8.3f ms\n", TimeMs(n, [&] {
                    LexoriaSource task;
                    std::vector<LexoriaResult> out;
                    Lexoria::ReadYoudaoOcrReply(reply, task, out);
                }));
    std::vector<LexoriaResult> block(8);
    for (int i = 0; i < 8; ++i) {
        block[i].src = "The quick brown fox";
        block[i].rect = {8, 5 + 24 * i, 708, 19 + 24 * i};
    }
    std::printf("  paragraph merging (8 lines)           %8.3f ms\n", TimeMs(n, [&] {
                    std::vector<LexoriaResult> copy = block;
                    Lexoria::ParagraphParse(copy);
                }));
}

}  // namespace

int main(int argc, char** argv) {
    const int tasks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    if (sm_test::StandInUrl().empty()) {
        std::fprintf(stderr, "run through scripts/wine-test, which starts the stand-in services\n");
        return 1;
    }
    curl_global_init(CURL_GLOBAL_ALL);
    spdlog::set_level(spdlog::level::warn);
    lexoria_test::UseStandIn(true);
    const std::string jpeg = sm_test::TextLikeJpeg(800, 200);
    std::printf(
        "800x200 JPEG, %zu bytes; stand-in services on loopback: Baidu over HTTPS with certificate\n"
        "checks (a new client, so a token request and two TLS handshakes, per task), Youdao OCR,\n"
        "VolcEngine and the translation over plain HTTP\n\n",
        jpeg.size());
    const double baidu = EndToEnd("baidu", "baidu_ocr", jpeg, tasks);
    const double youdao = EndToEnd("youdao", "youdao_ocr", jpeg, tasks);
    EndToEnd("huoshan", "volc_ocr", jpeg, tasks);
    LocalSteps(jpeg);
    const double ratio = youdao > 0 ? baidu / youdao : 0;
    std::printf("\ngoal: Baidu engine CPU per task within 2x of Youdao's: %.2f ms / %.2f ms = %.1fx (%s)\n", baidu,
                youdao, ratio, ratio <= 2.0 ? "met" : "missed");
    const double peak = PeakWorkingSetMb();
    std::printf(
        "goal: peak working set under 60 MB for 100 tasks: %.1f MB after %d tasks per engine, %d queued at most (%s)\n",
        peak, tasks, kQueued, peak < 60.0 ? "met" : "missed");
    curl_global_cleanup();
    return 0;
}
