// Opening a URL in the default browser, with a private URL scheme whose handler
// (url_recorder.exe beside this test) writes down the URL it is given.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/log_capture.h"
#include "tests/support/test_files.h"
#include "utils/sm_env.h"
#include "utils/sm_http.h"
#include "utils/sm_string.h"

namespace {

const wchar_t kScheme[] = L"smtest";

bool SetValue(HKEY root, const std::wstring& subkey, const wchar_t* name, const std::wstring& value) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, subkey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const LONG rc = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

bool KeyExists(HKEY root, const std::wstring& subkey) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subkey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

bool RegisterScheme(HKEY root, const std::wstring& base, const std::wstring& command) {
    return SetValue(root, base, nullptr, L"URL:smtest") && SetValue(root, base, L"URL Protocol", L"") &&
           SetValue(root, base + L"\\shell\\open\\command", nullptr, command);
}

// Registers the private "smtest:" scheme for the lifetime of the object; its
// handler writes each URL it receives to `output`. The per-user classes are
// the place for it; a registry that does not show them in HKEY_CLASSES_ROOT
// (Wine's) gets the scheme there directly. Both are removed afterwards.
class PrivateScheme {
  public:
    explicit PrivateScheme(const std::wstring& output) {
        const std::wstring command = L"\"" + sm::ExeDir() + L"\\url_recorder.exe\" \"" + output + L"\" \"%1\"";
        ok_ = RegisterScheme(HKEY_CURRENT_USER, UserKey(), command);
        if (ok_ && !KeyExists(HKEY_CLASSES_ROOT, kScheme)) ok_ = RegisterScheme(HKEY_CLASSES_ROOT, kScheme, command);
    }
    ~PrivateScheme() {
        RegDeleteTreeW(HKEY_CURRENT_USER, UserKey().c_str());
        if (KeyExists(HKEY_CLASSES_ROOT, kScheme)) RegDeleteTreeW(HKEY_CLASSES_ROOT, kScheme);
    }
    bool Ok() const { return ok_; }

  private:
    static std::wstring UserKey() { return std::wstring(L"Software\\Classes\\") + kScheme; }
    bool ok_ = false;
};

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
    PrivateScheme scheme(output);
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
