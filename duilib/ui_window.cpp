#include "duilib/ui_window.h"

#include "duilib/ui_manager.h"
#include "utils/sm_log.h"

namespace DuiLib {

CWindowWnd::~CWindowWnd() {
    if (!m_hWnd || !::IsWindow(m_hWnd)) return;
    ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
    if (m_pModal) {
        m_pModal->done = true;
        m_pModal->code = m_closeCode;
        EndModal();
    }
    ::DestroyWindow(m_hWnd);
}

HWND CWindowWnd::Create(HWND hwndParent, LPCWSTR pstrName, DWORD dwStyle, DWORD dwExStyle, const RECT& rc,
                        HMENU hMenu) {
    return Create(hwndParent, pstrName, dwStyle, dwExStyle, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                  hMenu);
}

HWND CWindowWnd::Create(HWND hwndParent, LPCWSTR pstrName, DWORD dwStyle, DWORD dwExStyle, int x, int y, int cx, int cy,
                        HMENU hMenu) {
    if (m_hWnd) {
        SM_LOG_WARN("window already created");
        return nullptr;
    }
    bool registered = GetSuperClassName() ? RegisterSuperclass() : RegisterWindowClass();
    if (!registered) return nullptr;
    HWND hwnd = ::CreateWindowExW(dwExStyle, GetWindowClassName(), pstrName, dwStyle, x, y, cx, cy, hwndParent, hMenu,
                                  CPaintManagerUI::GetInstance(), this);
    if (!hwnd) SM_LOG_ERROR("CreateWindowEx failed, last error {}", ::GetLastError());
    return hwnd;
}

bool CWindowWnd::RegisterWindowClass() {
    WNDCLASSW wc{};
    wc.style = GetClassStyle();
    wc.lpfnWndProc = WndProc;
    wc.hInstance = CPaintManagerUI::GetInstance();
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = GetWindowClassName();
    if (::RegisterClassW(&wc) || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS) return true;
    SM_LOG_ERROR("RegisterClass failed, last error {}", ::GetLastError());
    return false;
}

bool CWindowWnd::RegisterSuperclass() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    if (!::GetClassInfoExW(nullptr, GetSuperClassName(), &wc) &&
        !::GetClassInfoExW(CPaintManagerUI::GetInstance(), GetSuperClassName(), &wc)) {
        SM_LOG_ERROR("GetClassInfoEx failed for the super class, last error {}", ::GetLastError());
        return false;
    }
    m_OldWndProc = wc.lpfnWndProc;
    wc.lpfnWndProc = WndProc;
    wc.hInstance = CPaintManagerUI::GetInstance();
    wc.lpszClassName = GetWindowClassName();
    if (::RegisterClassExW(&wc) || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS) return true;
    SM_LOG_ERROR("RegisterClassEx failed, last error {}", ::GetLastError());
    return false;
}

LRESULT CALLBACK CWindowWnd::WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    CWindowWnd* self = nullptr;
    if (uMsg == WM_NCCREATE) {
        auto* create = reinterpret_cast<LPCREATESTRUCTW>(lParam);
        self = static_cast<CWindowWnd*>(create->lpCreateParams);
        self->m_hWnd = hWnd;
        ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
        self = reinterpret_cast<CWindowWnd*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    }
    if (!self) return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
    try {
        return Dispatch(self, hWnd, uMsg, wParam, lParam);
    } catch (const std::exception& e) {
        SM_LOG_ERROR("exception in window procedure, message {:#x}: {}", uMsg, e.what());
    } catch (...) {
        SM_LOG_ERROR("unknown exception in window procedure, message {:#x}", uMsg);
    }
    return 0;
}

CWindowWnd* CWindowWnd::FromHandle(HWND hWnd) {
    if (!hWnd || !::IsWindow(hWnd)) return nullptr;
    if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC)) != WndProc) return nullptr;
    return reinterpret_cast<CWindowWnd*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
}

LRESULT CWindowWnd::Dispatch(CWindowWnd* self, HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_DESTROY && self->m_pModal) self->EndModal();
    if (uMsg != WM_NCDESTROY) return self->HandleMessage(uMsg, wParam, lParam);
    LRESULT result = self->HandleMessage(uMsg, wParam, lParam);
    ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
    self->m_hWnd = nullptr;
    if (self->m_pModal) {
        self->m_pModal->done = true;
        self->m_pModal->code = self->m_closeCode;
        self->m_pModal = nullptr;
        // A window destroyed by a message sent from another thread is gone
        // while the modal loop still waits inside GetMessage: wake it.
        ::PostThreadMessageW(::GetCurrentThreadId(), WM_NULL, 0, 0);
    }
    self->OnFinalMessage(hWnd);  // may delete self
    return result;
}

LRESULT CWindowWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return ::CallWindowProcW(m_OldWndProc, m_hWnd, uMsg, wParam, lParam);
}

void CWindowWnd::OnFinalMessage(HWND) {
    if (m_bDeleteOnFinal) delete this;
}

void CWindowWnd::ShowWindow(bool bShow, bool bTakeFocus) {
    if (!::IsWindow(m_hWnd)) return;
    const bool activeWhileHidden = bShow && bTakeFocus && !::IsWindowVisible(m_hWnd) && ::GetActiveWindow() == m_hWnd;
    ::ShowWindow(m_hWnd, bShow ? (bTakeFocus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
    // A window that kept the activation while hidden is active already, so the
    // show changes no activation, and under Wine the X input focus, which a
    // hidden window cannot take, stays where it was. Setting the keyboard
    // focus anew hands it over now that the window is shown.
    if (activeWhileHidden) {
        ::SetFocus(nullptr);
        ::SetFocus(m_hWnd);
    }
}

void CWindowWnd::HideKeepingActivation() {
    if (!::IsWindow(m_hWnd)) return;
    // Unlike ShowWindow(SW_HIDE), a hide through SetWindowPos with
    // SWP_NOACTIVATE activates no other window.
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

UINT CWindowWnd::ShowModal() {
    if (!::IsWindow(m_hWnd)) {
        SM_LOG_WARN("ShowModal without a window");
        return static_cast<UINT>(-1);
    }
    if (m_pModal) {
        SM_LOG_WARN("ShowModal while already modal");
        return static_cast<UINT>(-1);
    }
    ModalState state;
    m_pModal = &state;
    m_hModalOwner = ::GetWindow(m_hWnd, GW_OWNER);
    m_hModalPrevActive = ::GetActiveWindow();
    ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
    if (m_hModalOwner) ::EnableWindow(m_hModalOwner, FALSE);
    MSG msg;
    while (!state.done) {
        BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) {
            // WM_QUIT (or a broken queue): leave the window to the outer loop.
            if (got == 0) ::PostQuitMessage(static_cast<int>(msg.wParam));
            if (!state.done) {
                EndModal();
                m_pModal = nullptr;
                return static_cast<UINT>(-1);
            }
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return state.code;  // `this` may be gone: touch no member here
}

namespace {

bool CanTakeActivation(HWND hwnd, HWND leaving) {
    return hwnd && hwnd != leaving && ::IsWindow(hwnd) && ::IsWindowVisible(hwnd) && ::IsWindowEnabled(hwnd);
}

// A window of this thread that may hold the activation while hidden.
bool CanKeepActivation(HWND hwnd, HWND leaving) {
    return hwnd && hwnd != leaving && ::IsWindow(hwnd) &&
           ::GetWindowThreadProcessId(hwnd, nullptr) == ::GetCurrentThreadId();
}

}  // namespace

void CWindowWnd::EndModal() {
    const HWND owner = m_hModalOwner;
    const HWND previous = m_hModalPrevActive;
    m_hModalOwner = nullptr;
    m_hModalPrevActive = nullptr;
    if (owner) ::EnableWindow(owner, TRUE);
    // Nothing to hand back when another window took the activation meanwhile;
    // when none holds it, this window hands it on all the same.
    const HWND active = ::GetActiveWindow();
    if (active && active != m_hWnd) return;
    // The activation goes back before this window is destroyed: destroyed
    // while active, it would hand the activation to whichever window comes
    // next, possibly another program's; given up (no active window), it
    // would go to another program too. A hidden window cannot take the
    // keyboard, but it keeps the activation inside the program for the
    // window shown next.
    if (CanTakeActivation(owner, m_hWnd)) {
        ::SetFocus(owner);
    } else if (CanTakeActivation(previous, m_hWnd)) {
        ::SetFocus(previous);
    } else if (CanKeepActivation(owner, m_hWnd)) {
        ::SetActiveWindow(owner);
    } else if (CanKeepActivation(previous, m_hWnd)) {
        ::SetActiveWindow(previous);
    }
}

void CWindowWnd::Close(UINT nRet) {
    if (!::IsWindow(m_hWnd)) return;
    m_closeCode = nRet;
    // The owner is enabled before this window goes, so the system activates it
    // and not some other program's window.
    if (m_pModal) EndModal();
    ::PostMessageW(m_hWnd, WM_CLOSE, static_cast<WPARAM>(nRet), 0);
}

void CWindowWnd::CenterWindow() {
    if (!::IsWindow(m_hWnd)) return;
    RECT rcWnd;
    ::GetWindowRect(m_hWnd, &rcWnd);
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    ::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &mi);
    RECT rcArea = mi.rcWork;
    RECT rcCenter = rcArea;
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner)) ::GetWindowRect(owner, &rcCenter);
    int w = rcWnd.right - rcWnd.left;
    int h = rcWnd.bottom - rcWnd.top;
    int x = (rcCenter.left + rcCenter.right) / 2 - w / 2;
    int y = (rcCenter.top + rcCenter.bottom) / 2 - h / 2;
    if (x + w > rcArea.right) x = rcArea.right - w;
    if (y + h > rcArea.bottom) y = rcArea.bottom - h;
    if (x < rcArea.left) x = rcArea.left;
    if (y < rcArea.top) y = rcArea.top;
    ::SetWindowPos(m_hWnd, nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWindowWnd::SetIcon(UINT nRes) {
    if (!::IsWindow(m_hWnd)) return;
    HINSTANCE instance = CPaintManagerUI::GetInstance();
    auto load = [&](int metricX, int metricY) {
        return static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(nRes), IMAGE_ICON,
                                               ::GetSystemMetrics(metricX), ::GetSystemMetrics(metricY),
                                               LR_DEFAULTCOLOR | LR_SHARED));
    };
    HICON big = load(SM_CXICON, SM_CYICON);
    HICON small = load(SM_CXSMICON, SM_CYSMICON);
    if (!big && !small) {
        SM_LOG_WARN("LoadImage failed for icon {}, last error {}", nRes, ::GetLastError());
        return;
    }
    if (big) ::SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    if (small) ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

LRESULT CWindowWnd::SendMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageW(m_hWnd, uMsg, wParam, lParam);
}

LRESULT CWindowWnd::PostMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return ::PostMessageW(m_hWnd, uMsg, wParam, lParam);
}

}  // namespace DuiLib
