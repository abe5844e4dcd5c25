// A process whose HTTP threads are still running when it leaves its entry
// function must still end: the single instance stops them while the process
// runs its exit-time destructors, and the threads write their last lines to
// the log file on their way out.
#include <windows.h>

#include <gtest/gtest.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <string>

#include "tests/support/child_process.h"
#include "utils/sm_http.h"
#include "utils/sm_singleton.h"

namespace {

constexpr wchar_t kChildFlag[] = L"SUNMERE_HTTP_EXIT_CHILD";

// Runs only in the child: starts the client and returns without stopping it.
TEST(HttpExitChild, LeavesWithThreadsRunning) {
    if (!sm_test::InTestChild(kChildFlag)) GTEST_SKIP() << "child only";
    // A file logger like the program's, flushed after every line.
    spdlog::set_default_logger(spdlog::basic_logger_mt("http exit", "http_exit_child.log", true));
    spdlog::flush_on(spdlog::level::debug);
    ASSERT_TRUE(sm::Singleton<sm::Http>::Instance()->Init(3000));
}

TEST(HttpExit, ProcessEndsWithTheClientStillRunning) {
    if (sm_test::InTestChild(kChildFlag)) GTEST_SKIP() << "parent only";
    EXPECT_EQ(sm_test::RunTestChild(kChildFlag, L"HttpExitChild.*"), 0u);
}

}  // namespace
