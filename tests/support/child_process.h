#pragma once
// Runs a test executable (usually this one) again as a child process with
// extra command-line arguments, and waits for it to end.

#include <windows.h>

#include <string>

namespace sm_test {

// The running test executable's full path.
std::wstring SelfPath();

// Starts `exe` with `arguments` (in the folder `dir`, or the current one when
// empty) and waits for it. Returns its exit code; WAIT_FAILED when it could not
// be started; WAIT_TIMEOUT when it was still running after `wait_ms` (a guard
// against a hang, not a measure of speed), in which case it is ended.
DWORD RunChild(const std::wstring& exe, const std::wstring& arguments, const std::wstring& dir = L"",
               DWORD wait_ms = 120000);

// Tests whose scenario may hang (a stop that could deadlock, a process exit)
// run in a child: the parent calls RunTestChild, which starts this executable
// again with only the tests that `filter` selects ("Suite.Name") and with the
// environment variable `flag` set; those tests skip unless InTestChild(flag).
// Returns the child's exit code (0 when its tests passed) as RunChild does.
bool InTestChild(const wchar_t* flag);
DWORD RunTestChild(const wchar_t* flag, const std::wstring& filter, DWORD wait_ms = 60000);

}  // namespace sm_test
