#pragma once
// Facts about the running program and its machine.

#include <string>

namespace sm {

// The running executable's folder without a trailing backslash; empty when it
// cannot be determined (reported to the debugger output: the log may not exist yet).
std::wstring ExeDir();

// ExeDir() + "\log", created when missing; any existing file-system object of
// that name counts. Empty when it cannot be created. Checked anew at every call.
std::wstring LogDir();

}  // namespace sm
