// The worker thread whose join keeps serving the joining thread's windows.
// The scenario that a plain join turns into a hang runs in a child process.

#include "utils/sm_worker_thread.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/child_process.h"
#include "tests/support/log_capture.h"
#include "tests/support/this_thread_window.h"

namespace {

constexpr wchar_t kChildFlag[] = L"SUNMERE_WORKER_THREAD_CHILD";
constexpr UINT kNotice = WM_USER + 7;

// A manual-reset event, closed at the end of the scope.
class Event {
  public:
    Event() : handle_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~Event() { CloseHandle(handle_); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    HANDLE Get() const { return handle_; }

  private:
    HANDLE handle_;
};

TEST(WorkerThreadChild, JoinServesASendToTheJoiningThread) {
    if (!sm_test::InTestChild(kChildFlag)) GTEST_SKIP() << "child only";
    sm_test::ThisThreadWindow own;
    Event sending;
    sm::WorkerThread worker;
    ASSERT_TRUE(worker.Start([&] {
        SetEvent(sending.Get());
        SendMessageW(own.Hwnd(), kNotice, 0, 0);
    }));
    // Nothing pumps this thread's messages from here on but the join.
    ASSERT_EQ(WaitForSingleObject(sending.Get(), 60000), WAIT_OBJECT_0);
    worker.Join();
    EXPECT_FALSE(worker.Joinable());
    EXPECT_EQ(own.Count(kNotice), 1);
}

TEST(WorkerThread, JoinServesASendToTheJoiningThread) {
    if (sm_test::InTestChild(kChildFlag)) GTEST_SKIP() << "parent only";
    EXPECT_EQ(sm_test::RunTestChild(kChildFlag, L"WorkerThreadChild.JoinServesASendToTheJoiningThread"), 0u);
}

TEST(WorkerThread, StartsAgainOnlyOnceJoined) {
    Event release;
    sm::WorkerThread worker;
    int runs = 0;
    ASSERT_TRUE(worker.Start([&] {
        ++runs;
        WaitForSingleObject(release.Get(), 60000);
    }));
    sm_test::LogCapture log;
    EXPECT_FALSE(worker.Start([&] { runs += 100; }));
    EXPECT_EQ(log.Count("the previous thread has not been joined"), 1);
    SetEvent(release.Get());
    worker.Join();
    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(worker.Start([&] { ++runs; }));
    worker.Join();
    EXPECT_EQ(runs, 2);
}

TEST(WorkerThread, AThreadJoiningItselfIsRefused) {
    sm_test::LogCapture log;
    Event started;
    sm::WorkerThread worker;
    // The body waits until Start has stored the thread it runs on.
    ASSERT_TRUE(worker.Start([&] {
        WaitForSingleObject(started.Get(), 60000);
        worker.Join();
    }));
    SetEvent(started.Get());
    worker.Join();
    EXPECT_EQ(log.Count("a thread cannot join itself"), 1);
}

}  // namespace
