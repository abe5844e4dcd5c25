// A process whose HTTP threads are still running when it leaves its entry
// function must still end: the single instance stops them while the process
// runs its exit-time destructors, and the threads write their last lines to
// the log file on their way out.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "logic/main_utils.h"
#include "tests/support/child_process.h"
#include "utils/sm_http.h"
#include "utils/sm_singleton.h"

namespace {

constexpr wchar_t kChildFlag[] = L"SUNMERE_HTTP_EXIT_CHILD";

// Runs only in the child: starts the client and returns without stopping it.
TEST(HttpExitChild, LeavesWithThreadsRunning) {
    if (GetEnvironmentVariableW(kChildFlag, nullptr, 0) == 0) GTEST_SKIP() << "child only";
    ASSERT_TRUE(InitLog());
    ASSERT_TRUE(sm::Singleton<sm::Http>::Instance()->Init(3000));
}

// Starts this executable again as the child and waits for it to end.
DWORD RunChild() {
    SetEnvironmentVariableW(kChildFlag, L"1");
    const DWORD code = sm_test::RunChild(sm_test::SelfPath(), L"--gtest_filter=HttpExitChild.*", L"", 60000);
    SetEnvironmentVariableW(kChildFlag, nullptr);
    return code;
}

TEST(HttpExit, ProcessEndsWithTheClientStillRunning) {
    if (GetEnvironmentVariableW(kChildFlag, nullptr, 0) != 0) GTEST_SKIP() << "parent only";
    EXPECT_EQ(RunChild(), 0u);
}

}  // namespace
