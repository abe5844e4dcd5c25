// The engine's worker: order of tasks, start and stop, and what each task
// carries back, with real requests to the stand-in services.

#include <gtest/gtest.h>

#include <thread>

#include "tests/logic/lexoria_test_util.h"
#include "tests/support/child_process.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_image.h"
#include "tests/support/this_thread_window.h"

namespace {

using namespace lexoria_test;

class LexoriaWorker : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sm_test::StandInReset());
        UseStandIn(true);
        SetRemote("baidu", false);
        ASSERT_TRUE(sm_test::StandInFixture(
            {{"service", "baidu_ocr"},
             {"lines", {FixtureLine("alpha", 10, 10, 200, 20), FixtureLine("beta", 10, 40, 120, 20)}}}));
    }
    const std::string jpeg_ = sm_test::TextLikeJpeg(64, 32);
    // The region is 64 by 32, the same size as the JPEG.
    const RECT region_{100, 200, 164, 232};
};

TEST_F(LexoriaWorker, TasksQueuedBeforeInitRunInOrder) {
    Recorder recorder;
    Lexoria engine;
    // Tasks added before Init wait in the queue and run in order once Init starts the worker.
    for (int id = 1; id <= 3; ++id) engine.AddTask(id, 2, 0, jpeg_, region_);
    ASSERT_TRUE(engine.Init(&recorder));
    // Waiting comes before Uninit because Uninit drops queued tasks that have not started.
    ASSERT_TRUE(recorder.Wait(3));
    engine.Uninit();
    const std::vector<Result> results = recorder.Results();
    ASSERT_EQ(results.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const Result& r = results[i];
        EXPECT_EQ(r.id, i + 1);
        EXPECT_EQ(r.task.id, i + 1);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.task.region.left, 100);
        EXPECT_EQ(r.task.region.bottom, 232);
        EXPECT_EQ(r.task.ocrVendor, "baidu");
        // The Baidu fixture's log_id comes back as a string.
        EXPECT_EQ(r.task.logId, "1234567890123456789");
        EXPECT_EQ(r.task.totalLines, 2);
        ASSERT_EQ(r.lines.size(), 2u);
        EXPECT_EQ(r.lines[0].src, "alpha");
        EXPECT_EQ(r.lines[0].dst, L"[zh-CHS]alpha");
        EXPECT_EQ(r.lines[1].dst, L"[zh-CHS]beta");
        EXPECT_EQ(r.lines[1].rect.top, 40);
        // The box 10,40,120,20 becomes top 40 and right 10+120=130.
        EXPECT_EQ(r.lines[1].rect.right, 130);
    }
    EXPECT_EQ(RequestsTo(kBaiduOcrPath).size(), 3u);
    EXPECT_EQ(RequestsTo(kTranslatePath).size(), 3u);
}

TEST_F(LexoriaWorker, ParagraphFlagMergesBeforeTranslationAndCountsOcrLines) {
    SetRemote("baidu", true);
    // "one " and "two" sit at y 10 and 34 and merge into "one two" with bottom 34+20=54. "far"
    // lies apart and stays alone.
    ASSERT_TRUE(sm_test::StandInFixture({{"service", "baidu_ocr"},
                                         {"lines",
                                          {FixtureLine("one ", 10, 10, 200, 20), FixtureLine("two", 10, 34, 150, 20),
                                           FixtureLine("far", 400, 300, 50, 20)}}}));
    Recorder recorder;
    Lexoria engine;
    engine.Init(&recorder);
    // Target language 1 comes back as "[zh-CHT]".
    engine.AddTask(5, 2, 1, jpeg_, region_);
    ASSERT_TRUE(recorder.Wait(1));
    engine.Uninit();
    const Result r = recorder.Results()[0];
    ASSERT_TRUE(r.ok);
    // totalLines counts the three OCR lines from before the merge, not the two lines translated.
    EXPECT_EQ(r.task.totalLines, 3);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[0].src, "one two");
    EXPECT_EQ(r.lines[0].dst, L"[zh-CHT]one two");
    EXPECT_EQ(r.lines[0].rect.bottom, 54);
    EXPECT_EQ(r.lines[1].dst, L"[zh-CHT]far");
    const auto requests = RequestsTo(kBaiduOcrPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0]["body"].get<std::string>().find("&paragraph=true&"), std::string::npos);
}

TEST_F(LexoriaWorker, TimingsCoverEachStep) {
    // Scripted replies answer after a delay, so each step lasts at least that long.
    ASSERT_TRUE(sm_test::StandInScript(
        {{"path", kBaiduOcrPath},
         {"delay_ms", 300},
         {"json",
          {{"log_id", 5},
           {"words_result",
            {{{"words", "w"},
              {"location", {{"left", 1}, {"top", 2}, {"width", 3}, {"height", 4}}},
              {"vertexes_location",
               {{{"x", 1}, {"y", 2}}, {{"x", 4}, {"y", 2}}, {{"x", 4}, {"y", 6}}, {{"x", 1}, {"y", 6}}}}}}}}}}));
    ASSERT_TRUE(sm_test::StandInScript(
        {{"path", kTranslatePath}, {"delay_ms", 200}, {"json", {{"errorCode", "0"}, {"translation", {"W\n"}}}}}));
    Recorder recorder;
    Lexoria engine;
    engine.Init(&recorder);
    engine.AddTask(1, 2, 0, jpeg_, region_);
    ASSERT_TRUE(recorder.Wait(1));
    engine.Uninit();
    const Result r = recorder.Results()[0];
    ASSERT_TRUE(r.ok);
    // A numeric log_id 5 is stored as the string "5".
    EXPECT_EQ(r.task.logId, "5");
    EXPECT_GE(r.task.ocrTime, 300);
    EXPECT_GE(r.task.transTime, 200);
    EXPECT_EQ(r.task.totalLines, 1);
    // The trailing line feed of "W\n" only ends the single piece.
    EXPECT_EQ(r.lines[0].dst, L"W");
}

TEST_F(LexoriaWorker, EmptyOcrResultIsASuccessWithANote) {
    ASSERT_TRUE(sm_test::StandInFixture({{"service", "baidu_ocr"}, {"lines", nlohmann::json::array()}}));
    sm_test::LogCapture log;
    Recorder recorder;
    Lexoria engine;
    engine.Init(&recorder);
    engine.AddTask(9, 2, 0, jpeg_, region_);
    ASSERT_TRUE(recorder.Wait(1));
    engine.Uninit();
    const Result r = recorder.Results()[0];
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.lines.empty());
    // An empty OCR result still succeeds. The note goes into ocrErrInfo and no translation is
    // sent.
    EXPECT_EQ(r.task.totalLines, 0);
    EXPECT_EQ(r.task.ocrErrInfo, "ocr result is empty, maybe no char has to be translated ?");
    EXPECT_EQ(log.Count("ocr result is empty, maybe no char has to be translated ?"), 1);
    EXPECT_TRUE(RequestsTo(kTranslatePath).empty());
}

TEST_F(LexoriaWorker, FailedOcrReportsTheTaskAsFailed) {
    // A reply with error_code and no log_id fails the OCR step. The translation request is never
    // made.
    ASSERT_TRUE(sm_test::StandInScript({{"path", kBaiduOcrPath}, {"json", {{"error_code", 17}}}}));
    sm_test::LogCapture log;
    Recorder recorder;
    Lexoria engine;
    engine.Init(&recorder);
    engine.AddTask(4, 2, 0, jpeg_, region_);
    ASSERT_TRUE(recorder.Wait(1));
    engine.Uninit();
    const Result r = recorder.Results()[0];
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.task.ocrErrInfo.rfind("ocr : result json is invalid, no \"log_id\", ", 0), 0u);
    EXPECT_EQ(log.Count("OCR failed for task id 4"), 1);
    EXPECT_TRUE(RequestsTo(kTranslatePath).empty());
}

TEST_F(LexoriaWorker, FailedTranslationReportsTheTaskAsFailed) {
    // A 503 reply fails the task, and its status code and body end up in transErrInfo.
    ASSERT_TRUE(sm_test::StandInScript({{"path", kTranslatePath}, {"status", 503}, {"body", "busy"}}));
    sm_test::LogCapture log;
    Recorder recorder;
    Lexoria engine;
    engine.Init(&recorder);
    engine.AddTask(6, 2, 0, jpeg_, region_);
    ASSERT_TRUE(recorder.Wait(1));
    engine.Uninit();
    const Result r = recorder.Results()[0];
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.task.transErrInfo, "translate request failed response code 503, busy");
    EXPECT_EQ(log.Count("Translate failed"), 1);
}

TEST_F(LexoriaWorker, SecondInitKeepsTheFirstCallback) {
    sm_test::LogCapture log;
    Recorder first;
    Recorder second;
    Lexoria engine;
    EXPECT_TRUE(engine.Init(&first));
    // A second Init returns true but only logs. The first callback stays, and the second recorder
    // receives nothing.
    EXPECT_TRUE(engine.Init(&second));
    EXPECT_EQ(log.Count("lexoria is already inited"), 1);
    engine.AddTask(1, 2, 0, jpeg_, region_);
    ASSERT_TRUE(first.Wait(1));
    engine.Uninit();
    EXPECT_TRUE(second.Results().empty());
}

TEST_F(LexoriaWorker, UninitWhileIdleEndsTheWorker) {
    sm_test::LogCapture log;
    Recorder recorder;
    Lexoria engine;
    // Uninit before any Init logs neither thread message, so the counts below cover a single start
    // and stop.
    engine.Uninit();  // never started: nothing happens
    engine.Init(&recorder);
    engine.Uninit();
    EXPECT_EQ(log.Count("task thread in"), 1);
    EXPECT_EQ(log.Count("task thread out"), 1);
    EXPECT_TRUE(recorder.Results().empty());
}

TEST_F(LexoriaWorker, UninitFinishesTheRunningTaskAndDropsTheQueue) {
    // The first OCR request is held by the stand-in for two seconds; the
    // request is recorded on arrival, so the task is known to be running.
    ASSERT_TRUE(sm_test::StandInScript({{"path", kBaiduOcrPath},
                                        {"times", 1},
                                        {"delay_ms", 2000},
                                        {"json", {{"log_id", 1}, {"words_result", nlohmann::json::array()}}}}));
    Recorder recorder;
    Lexoria engine;
    engine.Init(&recorder);
    engine.AddTask(1, 2, 0, jpeg_, region_);
    while (RequestsTo(kBaiduOcrPath).empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    engine.AddTask(2, 2, 0, jpeg_, region_);
    engine.AddTask(3, 2, 0, jpeg_, region_);
    // Results are read right after this with no Wait. Uninit must therefore return only after task
    // 1's callback, and it drops tasks 2 and 3 without sending them.
    engine.Uninit();
    const std::vector<Result> results = recorder.Results();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].id, 1);
    EXPECT_TRUE(results[0].ok);
    EXPECT_EQ(RequestsTo(kBaiduOcrPath).size(), 1u);
}

TEST_F(LexoriaWorker, DestroyingARunningEngineStopsItsWorker) {
    sm_test::LogCapture log;
    Recorder recorder;
    {
        Lexoria engine;
        engine.Init(&recorder);
        engine.AddTask(1, 2, 0, jpeg_, region_);
        ASSERT_TRUE(recorder.Wait(1));
    }  // no Uninit: the destructor must not leave a joinable worker behind
    EXPECT_EQ(log.Count("task thread out"), 1);
}

TEST_F(LexoriaWorker, WithoutCallbackTasksAreDroppedAndTheWorkerStillStops) {
    sm_test::LogCapture log;
    Recorder recorder;
    Lexoria engine;
    // With a null callback the worker still runs, but each task is logged as "no callback" and
    // dropped before any OCR request.
    engine.Init(nullptr);
    engine.AddTask(1, 2, 0, jpeg_, region_);
    while (log.Count("no callback") == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Giving a callback now does not replace the null one, so the recorder stays empty.
    EXPECT_TRUE(engine.Init(&recorder));  // the running worker is kept
    EXPECT_EQ(log.Count("lexoria is already inited"), 1);
    engine.Uninit();
    EXPECT_EQ(log.Count("task thread out"), 1);
    EXPECT_TRUE(RequestsTo(kBaiduOcrPath).empty());
    EXPECT_TRUE(recorder.Results().empty());
}

TEST_F(LexoriaWorker, RestartsAfterUninit) {
    Recorder recorder;
    Lexoria engine;
    engine.Init(&recorder);
    engine.Uninit();
    // A second Init after Uninit starts a new worker, which runs the next task.
    engine.Init(&recorder);
    engine.AddTask(8, 2, 0, jpeg_, region_);
    ASSERT_TRUE(recorder.Wait(1));
    engine.Uninit();
    EXPECT_EQ(recorder.Results()[0].id, 8);
}

// Reports each result the way the result window does: a synchronous send to a
// window of the thread that owns the engine.
class SendingCallback : public ILexoriaCallback {
  public:
    static constexpr UINT kResult = WM_USER + 924;
    // A manual-reset event starts unset and is set just before the send. This lets the test thread
    // learn the worker has reached the send while the send itself is still blocked.
    explicit SendingCallback(HWND wnd) : wnd_(wnd), sending_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~SendingCallback() { CloseHandle(sending_); }
    void OnLexoriaResult(int id, bool, LexoriaSource&, std::vector<LexoriaResult>&) override {
        SetEvent(sending_);
        // SendMessageW from the worker thread blocks until the window's owning thread processes
        // the message.
        SendMessageW(wnd_, kResult, static_cast<WPARAM>(id), 0);
    }
    bool WaitSending() const { return WaitForSingleObject(sending_, 60000) == WAIT_OBJECT_0; }

  private:
    HWND wnd_;
    HANDLE sending_;
};

// This environment variable's name marks the child run.
constexpr wchar_t kStopChild[] = L"SUNMERE_LEXORIA_STOP_CHILD";

// A plain join hangs here for ever, so this runs in a child process.
TEST_F(LexoriaWorker, ChildUninitServesACallbackSendingToItsThread) {
    // In the normal run this test is skipped. It runs only inside the child started by the test
    // below.
    if (!sm_test::InTestChild(kStopChild)) GTEST_SKIP() << "child only";
    sm_test::ThisThreadWindow own;
    SendingCallback callback(own.Hwnd());
    Lexoria engine;
    ASSERT_TRUE(engine.Init(&callback));
    engine.AddTask(4, 2, 0, jpeg_, region_);
    // Nothing pumps this thread's messages from here on but the stop.
    ASSERT_TRUE(callback.WaitSending());
    engine.Uninit();
    // A count of 1 shows that the message was handled while Uninit waited for the worker.
    EXPECT_EQ(own.Count(SendingCallback::kResult), 1);
}

TEST_F(LexoriaWorker, UninitServesACallbackSendingToTheStoppingThread) {
    if (sm_test::InTestChild(kStopChild)) GTEST_SKIP() << "parent only";
    // The child is run by its full test name. A failed assertion in it gives a nonzero exit code,
    // which fails this test.
    EXPECT_EQ(sm_test::RunTestChild(kStopChild, L"LexoriaWorker.ChildUninitServesACallbackSendingToItsThread"), 0u);
}

}  // namespace
