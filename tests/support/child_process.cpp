/*
 * Starts an executable, often a copy of the running test binary, and waits for it within a bound.
 * RunTestChild marks the child with an environment variable that the child inherits and
 * InTestChild reads. It then removes the variable from the parent once the child has ended or been
 * killed.
 */
#include "tests/support/child_process.h"

namespace sm_test {

std::wstring SelfPath() {
    std::wstring self(MAX_PATH, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), MAX_PATH));
    return self;
}

DWORD RunChild(const std::wstring& exe, const std::wstring& arguments, const std::wstring& dir, DWORD wait_ms) {
    std::wstring command = L"\"" + exe + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into its command line, hence the mutable buffer. On failure the
    // caller gets WAIT_FAILED instead of an exit code.
    if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        dir.empty() ? nullptr : dir.c_str(), &startup, &process)) {
        return WAIT_FAILED;
    }
    DWORD code = WAIT_TIMEOUT;
    if (WaitForSingleObject(process.hProcess, wait_ms) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.hProcess, &code);
    } else {
        // A child still running at the deadline is killed, and WAIT_TIMEOUT is returned.
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

bool InTestChild(const wchar_t* flag) { return GetEnvironmentVariableW(flag, nullptr, 0) != 0; }

DWORD RunTestChild(const wchar_t* flag, const std::wstring& filter, DWORD wait_ms) {
    SetEnvironmentVariableW(flag, L"1");
    const DWORD code = RunChild(SelfPath(), L"--gtest_filter=" + filter, L"", wait_ms);
    SetEnvironmentVariableW(flag, nullptr);
    return code;
}

}  // namespace sm_test
