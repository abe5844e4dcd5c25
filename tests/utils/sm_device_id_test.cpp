// The device id lives in the registry across runs, so every case runs the id
// in a fresh process: this executable started again with only the child test
// selected. Each child sees HKEY_CURRENT_USER redirected to a private key of
// the real registry, so that cases and other test programs never meet.
#include <windows.h>

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/test_files.h"
#include "utils/sm_env.h"
#include "utils/sm_string.h"

namespace {

const char kRootVar[] = "SUNMERE_TEST_DEVICE_ID_ROOT";
const char kOutVar[] = "SUNMERE_TEST_DEVICE_ID_OUT";
const char kIdKey[] = "SOFTWARE\\SunMere";

std::string EnvVar(const char* name) {
    char value[1024] = {};
    const DWORD n = GetEnvironmentVariableA(name, value, sizeof(value));
    return n > 0 && n < sizeof(value) ? std::string(value, n) : std::string();
}

// The child: the device id of one process start, followed by every line logged.
TEST(DeviceIdChild, Report) {
    const std::string root = EnvVar(kRootVar);
    if (root.empty()) GTEST_SKIP() << "runs only as the child of the cases below";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, root.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, key), ERROR_SUCCESS);
    RegCloseKey(key);

    const std::shared_ptr<spdlog::logger> previous = spdlog::default_logger();
    std::ostringstream log;
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(log);
    sink->set_pattern("%l %v");
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("child", sink));

    const std::string id = sm::DeviceId();
    EXPECT_EQ(sm::DeviceId(), id) << "kept for the rest of the run";
    spdlog::set_default_logger(previous);  // before the stream goes away
    ASSERT_TRUE(sm_test::WriteFileBytes(sm::ToWString(EnvVar(kOutVar)), id + "\n" + log.str()));
}

struct ChildRun {
    std::string id;
    std::vector<std::string> log;
};

// Starts this executable as the child with HKEY_CURRENT_USER at `root`.
std::optional<ChildRun> RunChild(const std::string& root) {
    const std::string out = "device_id_child.txt";
    sm_test::RemoveTree(sm::ToWString(out));
    SetEnvironmentVariableA(kRootVar, root.c_str());
    SetEnvironmentVariableA(kOutVar, out.c_str());
    const DWORD code = sm_test::RunChild(sm_test::SelfPath(), L"--gtest_filter=DeviceIdChild.Report --gtest_brief=1");
    SetEnvironmentVariableA(kRootVar, nullptr);
    SetEnvironmentVariableA(kOutVar, nullptr);
    if (code != 0) return std::nullopt;
    std::vector<std::string> lines = sm_test::Lines(sm_test::ReadFileBytes(sm::ToWString(out)));
    if (lines.empty()) return std::nullopt;
    ChildRun run{lines.front(), std::vector<std::string>(lines.begin() + 1, lines.end())};
    return run;
}

// A private stand-in for HKEY_CURRENT_USER, removed with everything below it.
class TestRoot {
  public:
    explicit TestRoot(const std::string& name)
        : path_("Software\\SunMereTest\\" + std::to_string(GetCurrentProcessId()) + "-" + name) {
        RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());
    }
    ~TestRoot() {
        RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\SunMereTest");  // only once nothing else is below it
    }
    TestRoot(const TestRoot&) = delete;
    TestRoot& operator=(const TestRoot&) = delete;

    const std::string& Path() const { return path_; }
    std::string IdKey() const { return path_ + "\\" + kIdKey; }

    bool Store(DWORD type, const std::string& bytes) const {
        return RegSetKeyValueA(HKEY_CURRENT_USER, IdKey().c_str(), "device_id", type, bytes.data(),
                               static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
    }
    // The stored value's type and bytes (type REG_NONE when there is none).
    std::pair<DWORD, std::string> Stored() const {
        char data[512] = {};
        DWORD type = REG_NONE;
        DWORD size = sizeof(data);
        if (RegGetValueA(HKEY_CURRENT_USER, IdKey().c_str(), "device_id", RRF_RT_ANY | RRF_NOEXPAND, &type, data,
                         &size) != ERROR_SUCCESS) {
            return {REG_NONE, std::string()};
        }
        return {type, std::string(data, size)};
    }

  private:
    std::string path_;
};

const std::regex kNewId("[0-9a-f]{32}");
const std::regex kReadFailed("error RegGetValueA failed with \\d+, last error \\d+");

TEST(DeviceId, FirstRunMakesAndStoresAnIdThatLaterRunsReadSilently) {
    TestRoot root("two-runs");
    const std::optional<ChildRun> first = RunChild(root.Path());
    ASSERT_TRUE(first);
    EXPECT_TRUE(std::regex_match(first->id, kNewId)) << first->id;
    ASSERT_EQ(first->log.size(), 1u);
    EXPECT_TRUE(std::regex_match(first->log[0], kReadFailed)) << first->log[0];
    EXPECT_EQ(root.Stored(), std::make_pair(DWORD{REG_SZ}, first->id + '\0'));

    const std::optional<ChildRun> second = RunChild(root.Path());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->id, first->id);
    EXPECT_TRUE(second->log.empty()) << second->log.front();
}

TEST(DeviceId, StoredValuesOfEveryKind) {
    const std::string long_text(128, 'x');
    const std::string longest_kept(127, 'y');
    const DWORD number = 7;
    struct Case {
        const char* name;
        DWORD type;
        std::string bytes;
        bool replaced;     // a new id made, logged and stored
        std::string kept;  // otherwise the id read (and the value left alone)
    };
    const Case cases[] = {
        {"number", REG_DWORD, std::string(reinterpret_cast<const char*>(&number), sizeof(number)), true, ""},
        {"128 characters", REG_SZ, long_text + '\0', true, ""},
        {"127 characters, the most that fits", REG_SZ, longest_kept + '\0', false, longest_kept},
        {"expandable text, read unexpanded", REG_EXPAND_SZ, std::string("id-%SystemRoot%") + '\0', false,
         "id-%SystemRoot%"},
        {"multi-string, its first string", REG_MULTI_SZ, std::string("first\0second\0\0", 14), false, "first"},
        {"empty text stays", REG_SZ, std::string(1, '\0'), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRoot root(c.name);
        ASSERT_TRUE(root.Store(c.type, c.bytes));
        const std::optional<ChildRun> run = RunChild(root.Path());
        ASSERT_TRUE(run);
        if (c.replaced) {
            EXPECT_TRUE(std::regex_match(run->id, kNewId)) << run->id;
            ASSERT_EQ(run->log.size(), 1u);
            EXPECT_TRUE(std::regex_match(run->log[0], kReadFailed)) << run->log[0];
            EXPECT_EQ(root.Stored(), std::make_pair(DWORD{REG_SZ}, run->id + '\0'));
        } else {
            EXPECT_EQ(run->id, c.kept);
            EXPECT_TRUE(run->log.empty()) << run->log.front();
            EXPECT_EQ(root.Stored(), std::make_pair(c.type, c.bytes));
        }
    }
}

}  // namespace
