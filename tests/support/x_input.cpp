/*
 * Runs xdotool commands on the X display that Wine draws on and waits for each one to finish.
 * RunOnX wraps a command in /bin/sh so that a marker file under /tmp is touched afterwards. It
 * then waits for that file through drive Z: and dispatches this thread's messages while it waits,
 * so windows on the calling thread keep handling the input being sent to them. XKeys, XType,
 * XClick and XDrag only build an xdotool command line and pass it to RunOnX with the default
 * timeout.
 */
#include "tests/support/x_input.h"

namespace sm_test {

namespace {

// Copies each char into one wchar_t unchanged, which is right only for ASCII text such as the
// marker path.
std::wstring Widen(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Handles this thread's messages until `path` exists or `maxMs` pass.
bool PumpUntilFile(const std::wstring& path, int maxMs) {
    const ULONGLONG end = ::GetTickCount64() + static_cast<ULONGLONG>(maxMs);
    while (!Exists(path)) {
        if (::GetTickCount64() >= end) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    return true;
}

}  // namespace

bool RunOnX(const std::wstring& command, int maxMs) {
    // A Unix program started from Wine has no process handle to wait on: it
    // leaves a mark when done, which the caller reads through drive Z:.
    const std::string mark = "/tmp/sunmere-x-" + std::to_string(::GetCurrentProcessId()) + "-" +
                             std::to_string(::GetCurrentThreadId()) + ".done";
    const std::wstring markPath = L"Z:" + Widen(mark);
    ::DeleteFileW(markPath.c_str());
    // The command is joined with ';', so the mark appears whether the command succeeds or fails.
    // The result only tells whether it finished in time. The command sits inside double quotes, so
    // it must not hold a double quote of its own.
    std::wstring line = L"/bin/sh -c \"" + command + L"; touch " + Widen(mark) + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    ::CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    // The handles are closed at once because completion is judged by the mark. If CreateProcessW
    // fails, both stay null and the wait simply runs out.
    if (pi.hProcess) ::CloseHandle(pi.hProcess);
    if (pi.hThread) ::CloseHandle(pi.hThread);
    const bool done = PumpUntilFile(markPath, maxMs);
    ::DeleteFileW(markPath.c_str());
    return done;
}

bool XKeys(const std::wstring& keys) { return RunOnX(L"xdotool key --delay 60 " + keys); }

// The text goes inside single quotes within the double-quoted sh argument, so it must not contain
// either quote.
bool XType(const std::wstring& text) { return RunOnX(L"xdotool type --delay 60 '" + text + L"'"); }

bool XClick(POINT screen, int button, int repeat) {
    return RunOnX(L"xdotool mousemove " + std::to_wstring(screen.x) + L" " + std::to_wstring(screen.y) +
                  L" sleep 0.2 click --repeat " + std::to_wstring(repeat) + L" --delay 90 " + std::to_wstring(button));
}

bool XDrag(POINT from, POINT to, int steps) {
    auto at = [](LONG x, LONG y) { return std::to_wstring(x) + L" " + std::to_wstring(y); };
    std::wstring command = L"xdotool mousemove " + at(from.x, from.y) + L" sleep 0.2 mousedown 1";
    // Each move goes step/steps of the way in integer arithmetic. From (0,0) to (80,40) in 8 steps
    // it visits (10,5), (20,10) … (80,40), so the last move lands exactly on `to`. With steps 0
    // there are no moves, and the button is released where it was pressed.
    for (int step = 1; step <= steps; ++step) {
        command += L" mousemove " +
                   at(from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps) +
                   L" sleep 0.03";
    }
    return RunOnX(command + L" mouseup 1");
}

}  // namespace sm_test
