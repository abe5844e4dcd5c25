// MainWnd: the icon in the taskbar's notification area and its menu, the
// program's only way out.

#include <cstring>

#include "logic/resource_ids.h"
#include "ui/main_wnd.h"
#include "ui/program_exit.h"
#include "ui/result_float_wnd.h"
#include "ui/result_wnd.h"
#include "ui/tray_menu_retry.h"
#include "utils/sm_curl_transfers.h"
#include "utils/sm_log.h"

namespace {

constexpr UINT kTrayIconId = 3;
constexpr wchar_t kTrayTip[] = L"森湄翻译器";
// libcurl looks at the stop between waits of at most a second.
constexpr unsigned long kExitTransfersWaitMs = 3000;

}  // namespace

bool MainWnd::InitTray() {
    if (m_tray.cbSize != 0) {
        SM_LOG_WARN("already init tray");
        return true;
    }
    m_tray.cbSize = sizeof(NOTIFYICONDATAW);
    m_tray.hWnd = m_hWnd;
    m_tray.uID = kTrayIconId;
    m_tray.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
    m_tray.uCallbackMessage = WM_TRAY_ICON;
    wcsncpy(m_tray.szTip, kTrayTip, ARRAYSIZE(m_tray.szTip) - 1);
    m_tray.hIcon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_SUNMERE));
    if (!::Shell_NotifyIconW(NIM_ADD, &m_tray)) {
        SM_LOG_ERROR("Shell_NotifyIcon add failed");
        std::memset(&m_tray, 0, sizeof(m_tray));
        return false;
    }
    m_tray.uVersion = NOTIFYICON_VERSION_4;
    ::Shell_NotifyIconW(NIM_SETVERSION, &m_tray);
    return true;
}

void MainWnd::UninitTray() {
    if (m_tray.cbSize == 0) return;
    if (!::Shell_NotifyIconW(NIM_DELETE, &m_tray)) {
        SM_LOG_ERROR("Shell_NotifyIcon delete failed");
        return;
    }
    std::memset(&m_tray, 0, sizeof(m_tray));
}

LRESULT MainWnd::OnTray(WPARAM, LPARAM lParam) {
    switch (LOWORD(lParam)) {
        case WM_CONTEXTMENU:
            TrayMenu();
            break;
        case WM_LBUTTONDBLCLK:
            ShowWindow(true, true);
            break;
        default:
            break;
    }
    return 0;
}

HWND MainWnd::TrayMenuForeground() const {
    if (::IsWindowVisible(m_hWnd)) return m_hWnd;
    const ResultFloatWnd* ball = sm::Singleton<ResultWnd>::Instance()->Float();
    return ball && ::IsWindowVisible(ball->GetHWND()) ? ball->GetHWND() : m_hWnd;
}

namespace {

// The click on the icon made the shell's window the foreground one. Under
// Wine the shell takes the X input focus for it when its thread is next idle,
// and the window of this program that loses it hears of that later: if that
// window is the foreground one by then, it takes the news as a focus loss and
// cancels its modes, the menu just opened among them. So this thread waits
// until the shell's thread has answered a message (it has sent its own
// requests by then) and takes in the input that reached it meanwhile, while
// none of its windows is the foreground one. Nothing to wait for when this
// program is in the foreground already.
void SettleAfterShellClick() {
    const HWND front = ::GetForegroundWindow();
    DWORD process = 0;
    if (front) ::GetWindowThreadProcessId(front, &process);
    if (process == 0 || process == ::GetCurrentProcessId()) return;
    // SMTO_NORMAL: messages sent to this thread meanwhile are answered.
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutW(front, WM_NULL, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, 500, &ignored);
    ::MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0);
}

// Set while the tray menu is open when a window of this thread is told to
// cancel its modes (WM_CANCELMODE). Told to the menu's owner, it ends the
// menu; told to the foreground window in float mode, the float ball, it does
// not, and the menu stays open for the user.
thread_local bool t_modesCancelled = false;
// Set when the menu's loop takes a key or a mouse button from the user.
thread_local bool t_userInput = false;

LRESULT CALLBACK NoteCancelMode(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && reinterpret_cast<const CWPSTRUCT*>(lParam)->message == WM_CANCELMODE) {
        t_modesCancelled = true;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

bool IsUserInput(UINT message) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_NCMBUTTONDOWN:
            return true;
        default:
            return false;
    }
}

LRESULT CALLBACK NoteMenuInput(int code, WPARAM wParam, LPARAM lParam) {
    if (code == MSGF_MENU && IsUserInput(reinterpret_cast<const MSG*>(lParam)->message)) t_userInput = true;
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

struct MenuEnd {
    UINT command = 0;        // the chosen command, or 0
    bool cancelled = false;  // a window of this thread was told to cancel its modes
    bool userInput = false;  // the user pressed a key or a mouse button in it
};

MenuEnd TrackMenu(HMENU popup, POINT pt, HWND owner) {
    t_modesCancelled = false;
    t_userInput = false;
    HHOOK cancelHook = ::SetWindowsHookExW(WH_CALLWNDPROC, NoteCancelMode, nullptr, ::GetCurrentThreadId());
    HHOOK inputHook = ::SetWindowsHookExW(WH_MSGFILTER, NoteMenuInput, nullptr, ::GetCurrentThreadId());
    MenuEnd end;
    end.command = static_cast<UINT>(
        ::TrackPopupMenuEx(popup, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, pt.x, pt.y, owner, nullptr));
    if (inputHook) ::UnhookWindowsHookEx(inputHook);
    if (cancelHook) ::UnhookWindowsHookEx(cancelHook);
    end.cancelled = t_modesCancelled;
    end.userInput = t_userInput;
    return end;
}

}  // namespace

UINT MainWnd::RunTrayMenu(HMENU popup, POINT pt) {
    UINT command = 0;
    for (int opened = 0; opened < 2; ++opened) {
        // The menu closes with Escape and with a click elsewhere only while a
        // window of this program is in the foreground: this one, or in float
        // mode, when it is hidden and cannot take the keyboard, the float ball.
        if (!::SetForegroundWindow(TrayMenuForeground())) SM_LOG_ERROR("SetForegroundWindow failed");
        const ULONGLONG openedAt = ::GetTickCount64();
        const MenuEnd end = TrackMenu(popup, pt, m_hWnd);
        const auto openMs = static_cast<int64_t>(::GetTickCount64() - openedAt);
        command = end.command;
        // The system switches to the next task only once the foreground
        // window has handled a message after the menu.
        ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
        if (!TrayMenuOpensAgain(end.command, end.cancelled, end.userInput, openMs)) break;
        SM_LOG_INFO("tray menu cancelled by the system after {} ms, opened again", openMs);
    }
    return command;
}

void MainWnd::PrepareExit() {
    // The requests that the exit ends still report to the windows while it
    // waits for them: their answers open nothing from now on.
    BeginProgramExit();
    UninitTray();
    // Float mode's hot-key ids are global atoms, which outlive the process:
    // give them back before it ends.
    sm::Singleton<ResultWnd>::Instance()->End();
}

void MainWnd::TrayMenu() {
    SettleAfterShellClick();
    POINT pt{0, 0};
    if (!::GetCursorPos(&pt)) {
        SM_LOG_ERROR("GetCursorPos failed, last error {}", ::GetLastError());
        pt = POINT{0, 0};
    }
    HMENU menu = ::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_TRAY_MENU));
    if (!menu) {
        SM_LOG_ERROR("LoadMenu failed, last error {}", ::GetLastError());
        return;
    }
    HMENU popup = ::GetSubMenu(menu, 0);
    if (!popup) {
        SM_LOG_ERROR("GetSubMenu 0 failed");
        ::DestroyMenu(menu);
        return;
    }
    const UINT command = RunTrayMenu(popup, pt);
    if (command != 0) {
        // The menu holds only "exit": the windows and the icon go, then the
        // process at once.
        PrepareExit();
        // Transfers in flight end first, each on its own thread: a socket
        // whose wait the process's end cuts short is left to the system (under
        // Wine its server keeps polling it for as long as it runs).
        sm::CurlStopTransfers(kExitTransfersWaitMs);
        ::PostQuitMessage(0);
        ::ExitProcess(0);
    }
    ::DestroyMenu(menu);
}
