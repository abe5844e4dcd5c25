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

}  // namespace sm_test
