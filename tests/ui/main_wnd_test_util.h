#pragma once
// The main window of the process (the MainWnd instance) opened for one test
// on the test's thread, registered with the account manager, and closed again.

#include <windows.h>

#include <string>

#include "config/config_manager.h"
#include "logic/user_manager.h"
#include "tests/duilib/dui_test_window.h"
#include "ui/main_wnd.h"
#include "utils/sm_env.h"

namespace ui_test {

inline MainWnd& Main() { return *sm::Singleton<MainWnd>::Instance(); }
inline ConfigManager& Config() { return *sm::Singleton<ConfigManager>::Instance(); }
inline std::wstring SettingsPath() { return sm::ExeDir() + L"\\sunmere.xml"; }
inline bool SettingsFileExists() { return ::GetFileAttributesW(SettingsPath().c_str()) != INVALID_FILE_ATTRIBUTES; }

// Creates, centres and shows the main window; null when it cannot be made.
inline HWND OpenMain() {
    if (!Main().Create(nullptr, L"森湄翻译", WS_POPUP, 0)) return nullptr;
    Main().CenterWindow();
    Main().ShowWindow(true, true);
    dui_test::Pump(100);
    return Main().GetHWND();
}

// Closes the main window, if there is one, and waits until it is gone.
inline void CloseMain() {
    HWND hwnd = Main().GetHWND();
    Main().Close(0);
    dui_test::PumpUntil([&] { return !::IsWindow(hwnd); }, 5000);
}

// A control of the main window (test thread only).
template <class T = DuiLib::CControlUI>
T* MainControl(LPCWSTR name) {
    return dynamic_cast<T*>(Main().GetPaintManager().FindControl(name));
}

}  // namespace ui_test
