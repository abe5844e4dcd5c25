/*
 * Holds the process-wide exit flag and hides the calling thread's shown windows when the exit
 * begins. The flag is atomic, so any thread may read it. RefuseBoxWhileExiting logs a box instead
 * of letting it open.
 */
#include "ui/program_exit.h"

#include <windows.h>

#include <atomic>

#include "utils/sm_log.h"
#include "utils/sm_log_text.h"

namespace {

std::atomic<bool> g_exiting{false};

BOOL CALLBACK HideShownWindow(HWND hwnd, LPARAM hidden) {
    if (!::IsWindowVisible(hwnd)) return TRUE;
    ::ShowWindow(hwnd, SW_HIDE);
    // Counts each hidden window for the log line; returning TRUE keeps the enumeration going.
    ++*reinterpret_cast<int*>(hidden);
    return TRUE;
}

}  // namespace

void BeginProgramExit() {
    // Set first: hiding a window runs its handlers, which must open nothing.
    g_exiting = true;
    int hidden = 0;
    ::EnumThreadWindows(::GetCurrentThreadId(), HideShownWindow, reinterpret_cast<LPARAM>(&hidden));
    SM_LOG_INFO("program exit begins, {} windows hidden", hidden);
}

bool ProgramExiting() { return g_exiting; }

bool RefuseBoxWhileExiting(const std::wstring& title, const std::wstring& message) {
    if (!ProgramExiting()) return false;
    SM_LOG_INFO("box not shown, the program is ending: {}, {}", sm::LogText(title), sm::LogText(message));
    return true;
}
