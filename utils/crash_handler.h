#pragma once
// The process's last line of defence: an exception that no handler catches
// writes a full-memory dump "exception.dmp" into the log folder, logs the
// faulting thread's stack, and ends the process with a message box.
// Breakpoints are stepped over and the program goes on.

#include <windows.h>

#include "utils/stack_walker.h"

// Installs ExceptionFilter as the top-level filter, then keeps any later
// caller (the runtime, a loaded library) from replacing it.
void InstallCrashHandler();

// The top-level exception filter. Returns only for a breakpoint
// (EXCEPTION_CONTINUE_EXECUTION); any other exception ends the process.
LONG WINAPI ExceptionFilter(EXCEPTION_POINTERS* pointers);

// Makes SetUnhandledExceptionFilter return null without doing anything, for
// the rest of the process's life. Failures are logged; the filter then stays
// installed but replaceable.
void PreventExceptionFilter();

// A stack walker that writes every report line into the log (err level).
class StackWalkerToLog : public StackWalker {
  public:
    StackWalkerToLog();

  protected:
    void OnOutput(const char* text) override;
};
