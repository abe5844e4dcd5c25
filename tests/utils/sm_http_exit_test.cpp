// A process whose HTTP threads are still running when it leaves its entry
// function must still end: the single instance stops them while the process
// runs its exit-time destructors, and the threads write their last lines to
// the log file on their way out.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "logic/main_utils.h"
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
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(exe) + L"\" --gtest_filter=HttpExitChild.*";
    SetEnvironmentVariableW(kChildFlag, L"1");
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    const BOOL started =
        CreateProcessW(exe, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
    SetEnvironmentVariableW(kChildFlag, nullptr);
    if (!started) return WAIT_FAILED;
    // A guard against a hang, not a measure of speed.
    const DWORD waited = WaitForSingleObject(process.hProcess, 60000);
    DWORD code = STILL_ACTIVE;
    if (waited == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
    if (waited != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return waited == WAIT_OBJECT_0 ? code : WAIT_TIMEOUT;
}

TEST(HttpExit, ProcessEndsWithTheClientStillRunning) {
    if (GetEnvironmentVariableW(kChildFlag, nullptr, 0) != 0) GTEST_SKIP() << "parent only";
    EXPECT_EQ(RunChild(), 0u);
}

}  // namespace
