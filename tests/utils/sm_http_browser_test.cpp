// Opening a URL in the default browser: the "browser" is url_recorder.exe
// beside this test, put in place of the handler of https (and of a private
// scheme), which writes down the URL it is given. Only web addresses are
// handed to the shell.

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

TEST(HttpBrowser, OpensAWebAddressWithTheRegisteredHandler) {
    const std::wstring output = sm::ExeDir() + L"\\opened_url.txt";
    DeleteFileW(output.c_str());
    sm_test::PrivateUrlScheme scheme(L"https", output);
    ASSERT_TRUE(scheme.Ok());

    const std::wstring url = L"HTTPS://open.example/page?id=42&lang=中文";
    ASSERT_TRUE(sm::Http::OpenUrlWithDefaultBrowser(sm::ToString(url)));  // ANSI, as callers pass it
    EXPECT_EQ(WaitForFile(output), sm::ToUtf8(url));
    DeleteFileW(output.c_str());
}

TEST(HttpBrowser, EmptyUrlIsRefused) {
    sm_test::LogCapture log;
    EXPECT_FALSE(sm::Http::OpenUrlWithDefaultBrowser(""));
    EXPECT_EQ(log.Count("url is invalid"), 1);
}

// Whatever is not a web address never reaches the shell, which would start a
// program for a path and a handler for any other scheme: the refusal is the
// one line logged. (The shell, were it asked, would start the recorder for the
// private scheme and fail on the rest with a line of its own.)
TEST(HttpBrowser, AnythingButAWebAddressIsRefusedBeforeTheShell) {
    sm_test::PrivateUrlScheme scheme(L"smtest", sm::ExeDir() + L"\\never_opened.txt");
    ASSERT_TRUE(scheme.Ok());
    const char* const refused[] = {
        "C:\\no such folder\\setup.exe",
        "\\\\no-such-server\\share\\setup.exe",
        "file:///C:/no%20such%20folder/setup.exe",
        "smtest://open/page",
        "smtest-unknown://x",
        "http:/no.example/",
        "https://",
        "https://no.example/\" \"C:\\no such folder\\setup.exe",
    };
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        sm_test::LogCapture log;
        EXPECT_FALSE(sm::Http::OpenUrlWithDefaultBrowser(url));
        const auto lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, spdlog::level::warn);
        EXPECT_EQ(lines[0].text, "url " + std::string(url) + " is not an http or https address, not opened");
    }
}

}  // namespace
