#pragma once
// CWindowWnd: a Win32 window owned by a C++ object. One window procedure
// stores the object at WM_NCCREATE and hands every message to the virtual
// HandleMessage; messages it does not take go to DefWindowProcW.

#include <windows.h>

namespace DuiLib {

class CWindowWnd {
  public:
    CWindowWnd() = default;
    // A window still open is destroyed without reaching this object again.
    virtual ~CWindowWnd();
    CWindowWnd(const CWindowWnd&) = delete;
    CWindowWnd& operator=(const CWindowWnd&) = delete;

    // The object of a window made by this library, null for any other window.
    static CWindowWnd* FromHandle(HWND hWnd);

    HWND GetHWND() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // Registers the class on first use and creates the window; null on failure (logged).
    HWND Create(HWND hwndParent, LPCWSTR pstrName, DWORD dwStyle, DWORD dwExStyle, int x = CW_USEDEFAULT,
                int y = CW_USEDEFAULT, int cx = CW_USEDEFAULT, int cy = CW_USEDEFAULT, HMENU hMenu = nullptr);
    HWND Create(HWND hwndParent, LPCWSTR pstrName, DWORD dwStyle, DWORD dwExStyle, const RECT& rc,
                HMENU hMenu = nullptr);

    // Shows (SW_SHOWNORMAL with focus, SW_SHOWNOACTIVATE without; both restore a
    // minimised window) or hides the window. Shown with focus while it holds
    // the activation hidden, it takes the keyboard focus anew.
    void ShowWindow(bool bShow = true, bool bTakeFocus = true);
    // Hides the window and leaves the activation with it, for the window shown
    // next to take. Hiding the active window with ShowWindow(false) hands the
    // activation at once to whichever window comes next, possibly another
    // program's, which then holds the keyboard (under Wine also the X input
    // focus, and with it the hot keys) when the next window appears.
    void HideKeepingActivation();
    // Runs a nested message loop, with the owner disabled, until the window is
    // destroyed; returns the code given to Close. A WM_QUIT met inside is posted
    // again and ends the loop with (UINT)-1. Closing, the window hands the
    // activation back to its owner, or, when the owner is hidden, to the window
    // that was active before it; when neither is shown it keeps it from going
    // to another program, for the window shown next to take.
    UINT ShowModal();
    // Ends the window: posts WM_CLOSE with the code as wParam.
    void Close(UINT nRet = IDOK);
    // Centres over the owner when it is visible, otherwise over the work area.
    void CenterWindow();
    // Big and small icon from the icon group `nRes` of the instance's resources.
    void SetIcon(UINT nRes);

    LRESULT SendMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT PostMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0);

    // A window opened for one use can ask to be deleted after WM_NCDESTROY by the
    // default OnFinalMessage. Objects that live elsewhere (members, process-wide
    // instances) keep the default: never deleted.
    void SetDeleteOnFinalMessage(bool bDelete) { m_bDeleteOnFinal = bDelete; }
    bool IsModal() const { return m_pModal != nullptr; }

    virtual LPCWSTR GetWindowClassName() const = 0;
    virtual LPCWSTR GetSuperClassName() const { return nullptr; }
    // No CS_DBLCLKS by default: every press arrives as a button-down message
    // (a quick second click on the float ball is a click like the first).
    virtual UINT GetClassStyle() const { return 0; }
    // Default handling: the window class's original procedure.
    virtual LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
    // Called after the last message (WM_NCDESTROY); the handle is already gone.
    virtual void OnFinalMessage(HWND hWnd);

  protected:
    HWND m_hWnd = nullptr;

  private:
    struct ModalState {
        bool done = false;
        UINT code = 0;
    };

    bool RegisterWindowClass();
    bool RegisterSuperclass();
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    static LRESULT Dispatch(CWindowWnd* self, HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    void EndModal();

    WNDPROC m_OldWndProc = ::DefWindowProcW;
    UINT m_closeCode = 0;
    ModalState* m_pModal = nullptr;  // the running ShowModal's state, on its stack
    HWND m_hModalOwner = nullptr;
    HWND m_hModalPrevActive = nullptr;  // this thread's active window when ShowModal began
    bool m_bDeleteOnFinal = false;
};

}  // namespace DuiLib
