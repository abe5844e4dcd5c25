// The crash handler, each crash in a child process: this executable copied
// into a folder of its own (so the child's log folder and dump are its own)
// and started with "--crash-child <scenario>", which runs the scenario in
// place of the tests.

#include "utils/crash_handler.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/test_files.h"
#include "utils/sm_env.h"
#include "utils/sm_log.h"
#include "utils/sm_string.h"

namespace {

// Exit code that the breakpoint and replace-filter scenarios reach only if execution goes on past
// DebugBreak, so the tests read it as proof that the handler stepped over the breakpoint.
constexpr int kBreakpointChildExit = 7;
// Exit code that only ReplacementFilter produces, so an exit code of kBreakpointChildExit also
// shows the replacement never ran.
constexpr int kReplacedFilterExit = 55;
const wchar_t kBoxText[] = L"程序异常退出";

// The child's log: the program's line layout, in the child's log folder.
void OpenChildLog() {
    // In the child, sm::LogDir() resolves to the log folder beside the copied executable, which is
    // the same path as CrashChild::LogDir().
    const std::string path = sm::ToString(sm::LogDir() + L"\\crash.log");
    auto logger = spdlog::basic_logger_mt("crash child", path, true);
    spdlog::set_default_logger(logger);
    // Flushing at every level puts each line on disk before the crash ends the process.
    spdlog::flush_on(spdlog::level::debug);
    // The "[%L]" level letter and "[%!] " function name in this pattern are what HasLine and
    // CountWalkLines match on.
    spdlog::set_pattern("[%L][%x %X.%e][%t][%5o][%s:%#][%!] %v", spdlog::pattern_time_type::local);
}

// noipa keeps this a frame of its own, so the stack walk names it. The volatile pointer keeps the
// null store from being dropped.
__attribute__((noipa)) void CrashByAccessViolation(int* volatile target) {
    *target = 1;  // the faulting line
}

// If this ever ran, it would log its line and end the child with kReplacedFilterExit.
// LaterFilterDoesNotReplaceIt checks that neither happens.
LONG WINAPI ReplacementFilter(EXCEPTION_POINTERS* /*pointers*/) {
    SM_LOG_INFO("replacement filter called");
    ExitProcess(kReplacedFilterExit);
    return EXCEPTION_EXECUTE_HANDLER;
}

// noinline keeps this function as its own frame, because the access-violation test expects exactly
// one walk line naming it.
__attribute__((noinline)) int RunChildScenario(const std::string& scenario) {
    // The log must be open before the handler is installed, so the handler's lines land in
    // crash.log.
    OpenChildLog();
    InstallCrashHandler();
    if (scenario == "access-violation") {
        CrashByAccessViolation(nullptr);
        return 3;  // not reached: the filter ends the process
    }
    if (scenario == "breakpoint") {
        // Raises 0x80000003. The handler logs that it skips it and resumes past it, so the next
        // line and the return both run.
        DebugBreak();
        SM_LOG_INFO("after the breakpoint");
        return kBreakpointChildExit;
    }
    if (scenario == "replace-filter") {
        // This runs after InstallCrashHandler. The test expects the call to report null, the
        // replacement never to run, and the handler still to skip the breakpoint.
        const LPTOP_LEVEL_EXCEPTION_FILTER previous = SetUnhandledExceptionFilter(ReplacementFilter);
        SM_LOG_INFO("SetUnhandledExceptionFilter returned {}", previous ? "a filter" : "null");
        DebugBreak();  // an exception that reaches the top-level filter
        SM_LOG_INFO("after the breakpoint");
        return kBreakpointChildExit;
    }
    // An unknown scenario name ends the child with 2.
    return 2;
}

// A child of this executable, copied into <test folder>\<name>.
class CrashChild {
  public:
    explicit CrashChild(const std::wstring& name) : dir_(sm::ExeDir() + L"\\" + name) {}
    // A child still running, for example after WaitForEnd timed out, is killed first, because
    // Windows cannot delete the image file of a running process.
    ~CrashChild() {
        if (process_.hThread) CloseHandle(process_.hThread);
        if (process_.hProcess) {
            if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 1);
            CloseHandle(process_.hProcess);
        }
        DeleteFileW(Exe().c_str());  // the logs stay; the copy of the executable is large
    }
    CrashChild(const CrashChild&) = delete;
    CrashChild& operator=(const CrashChild&) = delete;

    bool Start(const std::wstring& scenario) {
        // The folder is wiped first, so a log or dump from an earlier run cannot satisfy the
        // checks, such as the breakpoint test's check that no dump exists. On any failure this
        // returns false, and the caller prints GetLastError.
        if (!sm_test::RemoveTree(dir_) || !CreateDirectoryW(dir_.c_str(), nullptr)) return false;
        const std::wstring exe = Exe();
        if (!CopyFileW(sm_test::SelfPath().c_str(), exe.c_str(), FALSE)) return false;
        // The quoted path becomes argv[0], so main sees argc == 3 and enters child mode.
        std::wstring command = L"\"" + exe + L"\" --crash-child " + scenario;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        // The working folder is the copy's folder, and the handles go into process_ for the
        // destructor to close.
        return CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, dir_.c_str(), &startup,
                              &process_);
    }

    // Waits up to `wait_ms` (a guard against a hang) for the end; meanwhile
    // closes the process's box that shows `box_text`, when given. False when
    // the child was still running at the end of the wait.
    bool WaitForEnd(DWORD wait_ms, const wchar_t* box_text = nullptr) {
        // Each wait lasts at most 100 ms, so the box search runs between polls. If the deadline
        // passes, exit_code_ stays STILL_ACTIVE.
        const ULONGLONG deadline = GetTickCount64() + wait_ms;
        while (GetTickCount64() < deadline) {
            if (WaitForSingleObject(process_.hProcess, 100) == WAIT_OBJECT_0) {
                GetExitCodeProcess(process_.hProcess, &exit_code_);
                return true;
            }
            // The search stops once a WM_COMMAND has been posted to a matching box.
            if (box_text && !box_closed_) box_closed_ = CloseBox(box_text);
        }
        return false;
    }

    bool BoxClosed() const { return box_closed_; }
    DWORD ExitCode() const { return exit_code_; }
    std::wstring LogDir() const { return dir_ + L"\\log"; }
    std::wstring Exe() const { return dir_ + L"\\crash_handler_test.exe"; }
    std::vector<std::string> LogLines() const {
        return sm_test::Lines(sm_test::ReadFileBytes(LogDir() + L"\\crash.log"));
    }

  private:
    // Passed through LPARAM to both callbacks. HasText sets found to the matching child control,
    // and FindBox then replaces it with that control's top-level window.
    struct BoxSearch {
        DWORD process_id;
        const wchar_t* text;
        HWND found;
    };

    // Compares each child window's text exactly, up to 255 characters. Returning FALSE stops the
    // enumeration at the first match.
    static BOOL CALLBACK HasText(HWND wnd, LPARAM param) {
        auto* search = reinterpret_cast<BoxSearch*>(param);
        wchar_t text[256] = {};
        GetWindowTextW(wnd, text, 256);
        if (std::wcscmp(text, search->text) != 0) return TRUE;
        search->found = wnd;
        return FALSE;
    }

    // Looks only at visible top-level windows owned by the child process.
    static BOOL CALLBACK FindBox(HWND wnd, LPARAM param) {
        auto* search = reinterpret_cast<BoxSearch*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(wnd, &owner);
        if (owner != search->process_id || !IsWindowVisible(wnd)) return TRUE;
        EnumChildWindows(wnd, HasText, param);
        if (!search->found) return TRUE;
        search->found = wnd;
        return FALSE;
    }

    bool CloseBox(const wchar_t* text) {
        BoxSearch search{process_.dwProcessId, text, nullptr};
        EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
        if (!search.found) return false;
        // Posting acts like a click on OK without waiting on the child's message loop. True means
        // the message was posted, not that the box closed.
        return PostMessageW(search.found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0) != FALSE;
    }

    std::wstring dir_;
    PROCESS_INFORMATION process_{};
    DWORD exit_code_ = STILL_ACTIVE;
    bool box_closed_ = false;
};

// Matches the "[function] message" tail of the log pattern. The text only has to begin the
// message.
bool HasLine(const std::vector<std::string>& lines, const std::string& function, const std::string& text) {
    for (const std::string& line : lines) {
        if (line.find("[" + function + "] " + text) != std::string::npos) return true;
    }
    return false;
}

// Report lines of the stack walk that contain every one of `parts`.
int CountWalkLines(const std::vector<std::string>& lines, std::initializer_list<std::string> parts) {
    int count = 0;
    for (const std::string& line : lines) {
        // Keeps only error-level lines (rfind at 0 tests the prefix) written by
        // StackWalkerToLog::OnOutput.
        if (line.rfind("[E]", 0) != 0 || line.find("[StackWalkerToLog::OnOutput] ") == std::string::npos) continue;
        bool all = true;
        // A line counts only if it contains every part. An empty list counts every such line.
        for (const std::string& part : parts) all = all && line.find(part) != std::string::npos;
        count += all ? 1 : 0;
    }
    return count;
}

// Returns up to size bytes, fewer for a shorter file, and an empty string when the file cannot be
// opened.
std::string FileHead(const std::wstring& path, DWORD size) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::string();
    std::string head(size, '\0');
    DWORD read = 0;
    ReadFile(file, head.data(), size, &read, nullptr);
    CloseHandle(file);
    head.resize(read);
    return head;
}

TEST(CrashHandler, AccessViolationLogsTheStackWritesTheDumpAndEndsThroughTheBox) {
    CrashChild child(L"access_violation");
    ASSERT_TRUE(child.Start(L"access-violation")) << GetLastError();
    // In this scenario the box with kBoxText has to be dismissed for the child to end, so
    // WaitForEnd closes it while polling.
    ASSERT_TRUE(child.WaitForEnd(180000, kBoxText)) << "the crashed child did not end";
    EXPECT_TRUE(child.BoxClosed()) << "no box with the text of the abnormal end";
    // If the exit code were 3, RunChildScenario would have returned normally after the faulting
    // store.
    EXPECT_NE(child.ExitCode(), 3u);

    const std::vector<std::string> lines = child.LogLines();
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    EXPECT_TRUE(HasLine(lines, "ExceptionFilter", "exception code 0xc0000005")) << all;
    EXPECT_FALSE(HasLine(lines, "ExceptionFilter", "skip exception")) << all;
    EXPECT_EQ(CountWalkLines(lines, {"SymInit: Symbol-SearchPath: '", "', symOptions: ", ", UserName: '"}), 1) << all;
    // Module lines, the executable's own among them.
    EXPECT_GE(CountWalkLines(lines, {", size: ", " (result: ", "), SymType: '", "', PDB: '"}), 3) << all;
    EXPECT_EQ(CountWalkLines(lines, {"crash_handler_test.exe:crash_handler_test.exe (", ", size: "}), 1) << all;
    // Frame lines naming this test's functions and its source file.
    EXPECT_EQ(CountWalkLines(lines, {"crash_handler_test.cpp (", "): ", "CrashByAccessViolation"}), 1) << all;
    EXPECT_EQ(CountWalkLines(lines, {"crash_handler_test.cpp (", "): ", "RunChildScenario"}), 1) << all;

    const std::wstring dump = child.LogDir() + L"\\exception.dmp";
    // Minidump files start with the "MDMP" signature.
    EXPECT_EQ(FileHead(dump, 4), "MDMP");
    DeleteFileW(dump.c_str());  // a full-memory dump is large
}

TEST(CrashHandler, BreakpointIsSteppedOverAndTheProgramGoesOn) {
    CrashChild child(L"breakpoint");
    ASSERT_TRUE(child.Start(L"breakpoint")) << GetLastError();
    // Continuing at the breakpoint itself would raise it for ever.
    ASSERT_TRUE(child.WaitForEnd(30000)) << "the child hangs at its breakpoint";
    // Exit code 7 proves DebugBreak returned and the scenario ran to its end.
    EXPECT_EQ(child.ExitCode(), static_cast<DWORD>(kBreakpointChildExit));

    const std::vector<std::string> lines = child.LogLines();
    EXPECT_TRUE(HasLine(lines, "ExceptionFilter", "exception code 0x80000003"));
    EXPECT_TRUE(HasLine(lines, "ExceptionFilter", "skip exception 0x80000003"));
    EXPECT_TRUE(HasLine(lines, "RunChildScenario", "after the breakpoint"));
    EXPECT_FALSE(sm_test::ListDir(child.LogDir(), L"exception.dmp").size() > 0) << "a breakpoint writes no dump";
}

TEST(CrashHandler, LaterFilterDoesNotReplaceIt) {
    CrashChild child(L"replace_filter");
    ASSERT_TRUE(child.Start(L"replace-filter")) << GetLastError();
    ASSERT_TRUE(child.WaitForEnd(30000)) << "the child did not end";
    EXPECT_EQ(child.ExitCode(), static_cast<DWORD>(kBreakpointChildExit));

    const std::vector<std::string> lines = child.LogLines();
    // A null result means the crash handler's filter was not handed back as the previous one.
    EXPECT_TRUE(HasLine(lines, "RunChildScenario", "SetUnhandledExceptionFilter returned null"));
    EXPECT_FALSE(HasLine(lines, "ReplacementFilter", "replacement filter called"));
    EXPECT_TRUE(HasLine(lines, "ExceptionFilter", "skip exception 0x80000003"));
}

}  // namespace

// Runs a crash scenario when started as a child, the tests otherwise.
int main(int argc, char** argv) {
    // In child mode, the scenario's return value becomes the process exit code and no test runs.
    if (argc == 3 && std::strcmp(argv[1], "--crash-child") == 0) return RunChildScenario(argv[2]);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
