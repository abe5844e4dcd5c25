/*
 * Tests the logging helpers: the log file name built from a SYSTEMTIME, the logger that InitLog
 * sets up, and the reduction of a compiler function signature to its qualified name. The name test
 * feeds hand-built times through Time and compares whole names. The logger test empties the log
 * folder, initialises the logger once, writes from a static member, from a lambda and from a free
 * function, and then reads the newest file back while the logger is still open. The function-name
 * table checks return types, static, parameters, the anonymous namespace and lambdas one case
 * each.
 */
#include "ui/main_utils.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "tests/support/test_files.h"
#include "utils/sm_env.h"
#include "utils/sm_log.h"
#include "utils/sm_string.h"

namespace {

// Fills the fields in argument order. wDayOfWeek stays zero from the value-initialisation, and
// none of the expected names carries a weekday.
SYSTEMTIME Time(WORD y, WORD mo, WORD d, WORD h, WORD mi, WORD s, WORD ms) {
    SYSTEMTIME t{};
    t.wYear = y;
    t.wMonth = mo;
    t.wDay = d;
    t.wHour = h;
    t.wMinute = mi;
    t.wSecond = s;
    t.wMilliseconds = ms;
    return t;
}

TEST(LogFileName, ZeroFilledFieldsGiveOneLength) {
    // Each field is zero-filled to a fixed width, so every name has the same length: 2026-1-2
    // 3:4:5.6 becomes 20260102-030405.006, and 0 ms becomes .000.
    const std::pair<SYSTEMTIME, std::string> cases[] = {
        {Time(2026, 1, 2, 3, 4, 5, 6), "\\sunmere-lexoria-20260102-030405.006.log"},
        {Time(2026, 12, 31, 23, 59, 59, 999), "\\sunmere-lexoria-20261231-235959.999.log"},
        {Time(2027, 10, 9, 0, 0, 0, 0), "\\sunmere-lexoria-20271009-000000.000.log"},
        {Time(2026, 6, 15, 12, 30, 9, 42), "\\sunmere-lexoria-20260615-123009.042.log"},
    };
    for (const auto& [time, name] : cases) {
        EXPECT_EQ(LogFileName(time), name);
        // The size check fails apart from the text check, so a missing zero-fill shows up as a
        // length difference even where the digits look alike.
        EXPECT_EQ(LogFileName(time).size(), name.size());
    }
}

// Logs from a static member and from a lambda inside another static member, so the logged function
// names can be checked in their class-qualified and lambda forms.
struct LogProbe {
    static void Write(int value) { SM_LOG_INFO("probe line {}", value); }
    static void WriteFromLambda() {
        auto inner = [] { SM_LOG_WARN("from a lambda"); };
        inner();
    }
};

// Sits in the anonymous namespace, and the log is expected to show it as FreeFunctionWrite with no
// {anonymous} scope.
void FreeFunctionWrite() { SM_LOG_ERROR("failed with {}, last error {}", 0, 5); }

// Each name embeds a zero-filled timestamp, so lexical order is time order and the last entry
// after sorting is the newest. Returns an empty string when the folder holds no log.
std::wstring NewestLog() {
    std::vector<std::wstring> names = sm_test::ListDir(sm::LogDir(), L"sunmere-lexoria-*.log");
    std::sort(names.begin(), names.end());
    return names.empty() ? std::wstring() : sm::LogDir() + L"\\" + names.back();
}

// One process, one logger: the whole life of the log is checked in one test.
TEST(InitLog, WritesFlushedLinesInTheDocumentedLayout) {
    // With the folder removed first, the only file found afterwards is the one this InitLog call
    // creates.
    ASSERT_TRUE(sm_test::RemoveTree(sm::ExeDir() + L"\\log"));
    ASSERT_TRUE(InitLog());
    const std::wstring path = NewestLog();
    ASSERT_FALSE(path.empty()) << "no log file in the log folder";
    // find_last_of leaves the backslash in place, so the name starts with a backslash as
    // LogFileName's result does.
    const std::string name = sm::ToString(path.substr(path.find_last_of(L'\\')));
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(\\sunmere-lexoria-\d{8}-\d{6}\.\d{3}\.log)"))) << name;

    LogProbe::Write(42);
    LogProbe::WriteFromLambda();
    FreeFunctionWrite();
    // Below the logger's level, so it must not appear among the three lines expected.
    spdlog::debug("below the threshold");

    // Read while the logger is still open: every line must already be on disk.
    const std::vector<std::string> lines = sm_test::Lines(sm_test::ReadFileBytes(path));
    ASSERT_EQ(lines.size(), 3u);
    // The prefix that follows the level letter: a date and time with milliseconds, then two
    // bracketed numbers (the second may be padded with leading spaces), then this file's name and
    // line.
    const std::string head = R"(\[\d\d/\d\d/\d\d \d\d:\d\d:\d\d\.\d{3}\]\[\d+\]\[ *\d+\]\[main_utils_test\.cpp:\d+\])";
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\[I\])" + head + R"(\[LogProbe::Write\] probe line 42)")))
        << lines[0];
    EXPECT_TRUE(std::regex_match(
        lines[1], std::regex(R"(\[W\])" + head + R"(\[LogProbe::WriteFromLambda::<lambda>\] from a lambda)")))
        << lines[1];
    EXPECT_TRUE(std::regex_match(
        lines[2], std::regex(R"(\[E\])" + head + R"(\[FreeFunctionWrite\] failed with 0, last error 5)")))
        << lines[2];
}

TEST(QualifiedFunctionName, Table) {
    const std::pair<const char*, const char*> cases[] = {
        {"bool sm::Http::RequestOnce(sm::HttpRequest&)", "sm::Http::RequestOnce"},
        {"int wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)", "wWinMain"},
        {"std::map<int, std::__cxx11::basic_string<char> > Foo::Bar(int)", "Foo::Bar"},
        {"sm::Http::Init(int)::<lambda()>", "sm::Http::Init::<lambda>"},
        {"static void UserManager::NotifyListeners(UINT, WPARAM, LPARAM)", "UserManager::NotifyListeners"},
        {"ResultWnd::ResultWnd()", "ResultWnd::ResultWnd"},
        {"void {anonymous}::FreeFunctionWrite()", "FreeFunctionWrite"},
        {"bool Foo<T>::operator<(const Foo<T>&) const [with T = int]", "Foo<T>::operator<"},
    };
    // The pretty signature loses its return type, static, parameter list and trailing qualifiers.
    // The class's own template part stays, as in Foo<T>, and <lambda()> becomes <lambda>.
    for (const auto& [pretty, name] : cases) EXPECT_EQ(sm::QualifiedFunctionName(pretty), name) << pretty;
}

}  // namespace
