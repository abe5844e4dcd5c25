/*
 * Sets up and tears down the process-wide UI: COM, DuiLib's instance and resource path, the shown
 * main window, and the hidden login and result windows, whose handles it keeps for the accessors.
 * The handles are non-null only after InitDUI succeeds. When the login or result window cannot be
 * created, InitDUI undoes everything through UninitDUI and returns false. UninitDUI ends each
 * singleton window with code 1, leaves COM only if it was entered, and clears the handles.
 */
#include <windows.h>

#include <objbase.h>

#include "duilib/UIlib.h"
#include "logic/resource_ids.h"
#include "ui/login_wnd.h"
#include "ui/main_wnd.h"
#include "ui/main_utils.h"
#include "ui/result_wnd.h"
#include "utils/sm_log.h"
#include "utils/sm_singleton.h"
#include "utils/sm_wnd.h"

namespace {

// Set by InitDUI before COM starts; UninitDUI leaves it as it is.
HINSTANCE g_instance = nullptr;
HWND g_mainWnd = nullptr;
HWND g_loginWnd = nullptr;
HWND g_resultWnd = nullptr;
// CoInitialize succeeded and has not been matched by CoUninitialize yet.
bool g_comEntered = false;

// Creates one of the hidden process-wide windows, centred, with the icon; null
// when the window cannot be created.
HWND CreateHidden(DuiLib::CWindowWnd& wnd, LPCWSTR title, DWORD exStyle, HICON icon) {
    HWND hwnd = wnd.Create(nullptr, title, WS_POPUP, exStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, nullptr);
    if (!hwnd) return nullptr;
    wnd.CenterWindow();
    sm::WndSetIcon(hwnd, icon);
    return hwnd;
}

}  // namespace

HINSTANCE ModuleInstance() { return g_instance; }
HWND MainWndHandle() { return g_mainWnd; }
HWND LoginWndHandle() { return g_loginWnd; }
HWND ResultWndHandle() { return g_resultWnd; }

// The second overload takes the COM initializer as a parameter, so a caller can supply a function
// in place of CoInitialize.
bool InitDUI(HINSTANCE instance) { return InitDUI(instance, ::CoInitialize); }

bool InitDUI(HINSTANCE instance, const std::function<HRESULT(LPVOID)>& coInitialize) {
    g_instance = instance;
    const HRESULT hr = coInitialize(nullptr);
    if (FAILED(hr)) {
        // Read straight after the failed call, before logging can overwrite the thread's last
        // error.
        const DWORD lastError = ::GetLastError();
        SM_LOG_ERROR("CoInitialize failed with {}, last error {}", static_cast<long>(hr), lastError);
        return false;
    }
    g_comEntered = true;

    HICON icon = ::LoadIconW(instance, MAKEINTRESOURCEW(IDI_SUNMERE));
    DuiLib::CPaintManagerUI::SetInstance(instance);
    // Skin files are looked up in a "resource" folder under the module's instance path.
    DuiLib::CPaintManagerUI::SetResourcePath(DuiLib::CPaintManagerUI::GetInstancePath() + L"resource");

    MainWnd& main = *sm::Singleton<MainWnd>::Instance();
    g_mainWnd = main.Create(nullptr, L"森湄翻译-主窗口", WS_POPUP, 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, nullptr);
    main.CenterWindow();
    main.ShowWindow(true, true);
    sm::WndSetIcon(g_mainWnd, icon);

    // Both helper windows start hidden. If either cannot be created, the main window and COM are
    // undone as well.
    g_loginWnd = CreateHidden(*sm::Singleton<LoginWnd>::Instance(), L"森湄翻译-登录", 0, icon);
    if (!g_loginWnd) {
        SM_LOG_WARN("create login window failed");
        UninitDUI();
        return false;
    }
    // WS_EX_TOOLWINDOW keeps the result window off the taskbar.
    g_resultWnd = CreateHidden(*sm::Singleton<ResultWnd>::Instance(), L"森湄翻译-结果", WS_EX_TOOLWINDOW, icon);
    if (!g_resultWnd) {
        SM_LOG_WARN("create result window failed");
        UninitDUI();
        return false;
    }
    return true;
}

void UninitDUI() {
    // Windows are ended in the order result, login, main, and only then is COM left.
    sm::Singleton<ResultWnd>::Instance()->Shutdown(1);
    sm::Singleton<LoginWnd>::Instance()->Close(1);
    sm::Singleton<MainWnd>::Instance()->Close(1);
    if (g_comEntered) {
        ::CoUninitialize();
        g_comEntered = false;
    }
    g_resultWnd = nullptr;
    g_loginWnd = nullptr;
    g_mainWnd = nullptr;
}
