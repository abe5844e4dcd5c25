// Opening a URL in the default browser, with a private URL scheme whose handler
// (url_recorder.exe beside this test) writes down the URL it is given.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/log_capture.h"
#include "tests/support/test_files.h"
#include "tests/support/url_scheme.h"
#include "utils/sm_env.h"
#include "utils/sm_http.h"
#include "utils/sm_string.h"

namespace {

// Waits for the handler process to write its file; empty when it never does.
std::string WaitForFile(const std::wstring& path) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return sm_test::ReadFileBytes(path);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "";
}

TEST(HttpBrowser, OpensTheUrlWithTheRegisteredHandler) {
    const std::wstring output = sm::ExeDir() + L"\\opened_url.txt";
    DeleteFileW(output.c_str());
    sm_test::PrivateUrlScheme scheme(L"smtest", output);
    ASSERT_TRUE(scheme.Ok());

    const std::wstring url = L"smtest://open/page?id=42&lang=中文";
    ASSERT_TRUE(sm::Http::OpenUrlWithDefaultBrowser(sm::ToString(url)));  // ANSI, as callers pass it
    EXPECT_EQ(WaitForFile(output), sm::ToUtf8(url));
    DeleteFileW(output.c_str());
}

TEST(HttpBrowser, EmptyUrlIsRefused) {
    sm_test::LogCapture log;
    EXPECT_FALSE(sm::Http::OpenUrlWithDefaultBrowser(""));
    EXPECT_EQ(log.Count("url is invalid"), 1);
}

}  // namespace
