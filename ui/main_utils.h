#pragma once
// The parts of start-up and shut-down that the process entry calls in order:
// the log, the crash handler, the windows (with COM and the window library)
// and the accounts. The saved handles are written only by InitDUI and
// UninitDUI, and read by InitUserManager; everything runs on the main thread.

#include <windows.h>

#include <functional>
#include <string>

// Opens a new dated log file in the log folder and makes it the default
// logger. False when the logger cannot be created.
bool InitLog();

// "\sunmere-lexoria-" + YYYYMMDD + "-" + HHMMSS + "." + mmm + ".log" for a local time.
std::string LogFileName(const SYSTEMTIME& local_time);

// COM, the window library's instance and resource path ("resource" beside
// the executable), then the main, login and result windows with the
// application icon. False when COM fails (no window made) or the login or
// result window cannot be created (already taken down again then).
bool InitDUI(HINSTANCE instance);
// The same, entering COM through `coInitialize` in place of CoInitialize.
bool InitDUI(HINSTANCE instance, const std::function<HRESULT(LPVOID)>& coInitialize);
// Closes the result, login and main windows, leaves COM (once per successful
// CoInitialize, so a second call or a call after a failed start is harmless)
// and clears the saved handles.
void UninitDUI();

// Opens the account manager, registers the login and main windows as its
// listeners and signs in with the saved token, if any. False only when the
// manager cannot be opened.
bool InitUserManager();
// Clears the listeners, then closes the account manager.
void UninitUserManager();

// The saved handles (null before InitDUI and after UninitDUI).
HINSTANCE ModuleInstance();
HWND MainWndHandle();
HWND LoginWndHandle();
HWND ResultWndHandle();
