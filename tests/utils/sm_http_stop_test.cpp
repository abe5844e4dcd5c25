// Stopping the HTTP client while its request thread sends the need-login
// notice to a window of the stopping thread: the stop serves the send. A
// plain join would hang, so the scenario runs in a child process.

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/child_process.h"
#include "tests/support/standin.h"
#include "tests/support/this_thread_window.h"
#include "utils/sm_http.h"

namespace {

constexpr wchar_t kChildFlag[] = L"SUNMERE_HTTP_STOP_CHILD";
constexpr UINT kNotice = WM_USER + 200;

TEST(HttpStopChild, UninitServesANoticeSentToItsThread) {
    if (!sm_test::InTestChild(kChildFlag)) GTEST_SKIP() << "child only";
    ASSERT_TRUE(sm_test::StandInScript({{"path", "/api"}, {"json", {{"code", 10505}}}}));
    sm_test::ThisThreadWindow own;
    HANDLE sending = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    sm::Http http;
    http.SetNeedLoginHandler([&] {
        SetEvent(sending);
        SendMessageW(own.Hwnd(), kNotice, 0, 0);
    });
    ASSERT_TRUE(http.Init(3000));
    ASSERT_TRUE(http.GetAsync(nullptr, sm_test::StandInUrl() + "/api", {}, -1, true));
    // Nothing pumps this thread's messages from here on but the stop.
    ASSERT_EQ(WaitForSingleObject(sending, 60000), WAIT_OBJECT_0);
    http.Uninit();
    CloseHandle(sending);
    EXPECT_EQ(own.Count(kNotice), 1);
}

TEST(HttpStop, UninitServesANoticeSentToItsThread) {
    if (sm_test::InTestChild(kChildFlag)) GTEST_SKIP() << "parent only";
    EXPECT_EQ(sm_test::RunTestChild(kChildFlag, L"HttpStopChild.*"), 0u);
}

}  // namespace
