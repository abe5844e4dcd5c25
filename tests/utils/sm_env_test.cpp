#include "utils/sm_env.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/support/test_files.h"

namespace {

std::wstring ModuleDir() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path);
    return dir.substr(0, dir.find_last_of(L'\\'));
}

TEST(SmEnv, ExeDirIsTheExecutablesFolderWithoutTrailingBackslash) {
    const std::wstring dir = sm::ExeDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_NE(dir.back(), L'\\');
    // The folder holds this executable, and a file made there is found in
    // the working folder, where CTest starts each test beside its executable.
    EXPECT_NE(GetFileAttributesW((dir + L"\\sm_env_test.exe").c_str()), INVALID_FILE_ATTRIBUTES);
    const std::wstring marker = dir + L"\\exe_dir_marker.txt";
    ASSERT_TRUE(sm_test::WriteFileBytes(marker, "x"));
    EXPECT_NE(GetFileAttributesW(L"exe_dir_marker.txt"), INVALID_FILE_ATTRIBUTES);
    DeleteFileW(marker.c_str());
}

TEST(SmEnv, LogDirIsCreatedWhenMissing) {
    const std::wstring log = ModuleDir() + L"\\log";
    ASSERT_TRUE(sm_test::RemoveTree(log));
    EXPECT_EQ(sm::LogDir(), log);
    const DWORD attributes = GetFileAttributesW(log.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(sm::LogDir(), log) << "an existing folder is returned as it is";
}

TEST(SmEnv, PlainFileNamedLogCountsAsTheFolder) {
    const std::wstring log = ModuleDir() + L"\\log";
    ASSERT_TRUE(sm_test::RemoveTree(log));
    ASSERT_TRUE(sm_test::WriteFileBytes(log, "not a folder"));
    EXPECT_EQ(sm::LogDir(), log);
    EXPECT_FALSE(GetFileAttributesW(log.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(sm_test::ReadFileBytes(log), "not a folder");
    ASSERT_TRUE(sm_test::RemoveTree(log));
}

// The shared capture, read as "level message" lines.
class LogCapture {
  public:
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const sm_test::LogCapture::Line& line : capture_.Lines()) {
            lines.push_back(std::string(spdlog::level::to_string_view(line.level).data()) + " " + line.text);
        }
        return lines;
    }

  private:
    sm_test::LogCapture capture_;
};

std::string EnvVar(const char* name) {
    char value[1024] = {};
    const DWORD n = GetEnvironmentVariableA(name, value, sizeof(value));
    return n > 0 && n < sizeof(value) ? std::string(value, n) : std::string();
}

// HKEY_CURRENT_USER of this process redirected to a private key of the real
// registry, holding the device id `id`; undone and removed at the end.
class DeviceIdRoot {
  public:
    explicit DeviceIdRoot(const std::string& id)
        : path_("Software\\SunMereTest\\" + std::to_string(GetCurrentProcessId()) + "-server-url") {
        RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());
        const std::string key = path_ + "\\SOFTWARE\\SunMere";
        stored_ = RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), "device_id", REG_SZ, id.c_str(),
                                  static_cast<DWORD>(id.size() + 1)) == ERROR_SUCCESS;
        HKEY root = nullptr;
        if (stored_ && RegOpenKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, KEY_ALL_ACCESS, &root) == ERROR_SUCCESS) {
            overridden_ = RegOverridePredefKey(HKEY_CURRENT_USER, root) == ERROR_SUCCESS;
            RegCloseKey(root);
        }
    }
    ~DeviceIdRoot() {
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\SunMereTest");  // only once nothing else is below it
    }
    DeviceIdRoot(const DeviceIdRoot&) = delete;
    DeviceIdRoot& operator=(const DeviceIdRoot&) = delete;

    bool Ready() const { return stored_ && overridden_; }

  private:
    std::string path_;
    bool stored_ = false;
    bool overridden_ = false;
};

// The common query is built once per process, so this is the only test here
// that asks for an address.
TEST(ServerUrl, BaseAddressPathAndCommonQuery) {
    const std::string id = "0123456789abcdef0123456789abcdef";
    DeviceIdRoot root(id);
    ASSERT_TRUE(root.Ready());
    const std::string saved_base = EnvVar("SUNMERE_API_BASE");

    const std::string base = "http://127.0.0.1:8";
    ASSERT_TRUE(SetEnvironmentVariableA("SUNMERE_API_BASE", base.c_str()));
    const std::string query = "?version=" + std::to_string(sm::VersionNumber()) + "&channel=default&u=" + id + "&uid=";
    const std::pair<std::string, std::string> cases[] = {
        {"/user/info", base + "/user/info" + query},
        {"user/info", base + "/user/info" + query},
        {"", base + "/" + query},
        {"/login//qq/ouath", base + "/login//qq/ouath" + query},
    };
    for (const auto& [path, url] : cases) EXPECT_EQ(sm::ServerUrl(path), url) << path;

    // Without the variable: the deployment's compiled-in address.
    ASSERT_TRUE(SetEnvironmentVariableA("SUNMERE_API_BASE", nullptr));
    EXPECT_EQ(sm::ServerUrl("/app/update"), std::string(SUNMERE_API_BASE_DEFAULT) + "/app/update" + query);

    SetEnvironmentVariableA("SUNMERE_API_BASE", saved_base.empty() ? nullptr : saved_base.c_str());
}

// Where the system reports its DPI, OSDpi only passes the call's answer on;
// what it does of its own is the fallback on systems without the call (Wine 8).
TEST(OSDpi, Gives96WithALoggedErrorWhereTheSystemCannotTell) {
    if (GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetSystemDpiForProcess")) {
        GTEST_SKIP() << "the system reports its DPI";
    }
    LogCapture log;
    EXPECT_EQ(sm::OSDpi(), 96u);
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(
        lines[0], std::regex(R"(error GetSystemDpiForProcess for GetDpiForWindow failed, last error is \d+)")))
        << lines[0];
}

}  // namespace
