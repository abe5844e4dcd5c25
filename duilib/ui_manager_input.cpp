// CPaintManagerUI::MessageHandler: window messages turned into layout,
// painting, control events and notifications.

#include <windowsx.h>

#include "duilib/ui_blend.h"
#include "duilib/ui_control.h"
#include "duilib/ui_manager.h"
#include "utils/sm_log.h"

namespace DuiLib {

namespace {

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// The control under a point that takes the mouse and is enabled.
bool Accepts(CControlUI* control) { return control && control->IsEnabled() && control->IsMouseEnabled(); }

}  // namespace

bool CPaintManagerUI::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
    // Until Init gives the manager a window, every message goes back unhandled. lRes starts at 0
    // for the cases that return true without setting it.
    if (!m_hWndPaint) return false;
    lRes = 0;
    // This is the message NeedUpdate posts. The posted flag is cleared before the layout pass
    // runs.
    if (uMsg == LayoutMessage()) {
        m_bLayoutPosted = false;
        LayoutNow();
        return true;
    }
    switch (uMsg) {
        case WM_PAINT:
            OnPaint();
            return true;
        case WM_ERASEBKGND:
            // Returning 1 reports the background as erased; OnPaint fills every dirty pixel itself
            // from the back buffer.
            lRes = 1;
            return true;
        case WM_SIZE:
            OnSize();
            // Returns false so the window's own handling of WM_SIZE still runs after the tree is
            // laid out again.
            return false;
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            // A zero in the skin's limits leaves the track size Windows proposed; only positive
            // values replace it.
            if (m_szMinWindow.cx > 0) info->ptMinTrackSize.x = m_szMinWindow.cx;
            if (m_szMinWindow.cy > 0) info->ptMinTrackSize.y = m_szMinWindow.cy;
            if (m_szMaxWindow.cx > 0) info->ptMaxTrackSize.x = m_szMaxWindow.cx;
            if (m_szMaxWindow.cy > 0) info->ptMaxTrackSize.y = m_szMaxWindow.cy;
            return false;
        }
        case WM_MOUSEMOVE:
            OnMouseMove(PointOf(lParam), wParam);
            return false;
        case WM_MOUSELEAVE:
            OnMouseLeave();
            return false;
        case WM_LBUTTONDOWN:
        // A double click takes the same path as a press but sends DBLCLICK instead of BUTTONDOWN.
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
            return OnButtonDown(uMsg, PointOf(lParam), wParam);
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            return OnButtonUp(uMsg, PointOf(lParam), wParam);
        case WM_CAPTURECHANGED:
            // lParam names the window that now holds the capture. When another window takes it
            // while a control is pressed, that control gets CAPTURELOST and no BUTTONUP. The
            // pressed pointer is cleared before the event so its handler already sees nothing
            // pressed.
            if (m_pEventClick && reinterpret_cast<HWND>(lParam) != m_hWndPaint) {
                CControlUI* pressed = m_pEventClick;
                m_pEventClick = nullptr;
                SendEvent(pressed, UIEVENT_CAPTURELOST, POINT{0, 0});
            }
            return false;
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
            return OnKey(uMsg, wParam, lParam);
        case WM_SETCURSOR:
            if (OnSetCursor(lParam)) {
                // TRUE tells Windows the cursor has been set, so the default cursor is not put
                // back.
                lRes = TRUE;
                return true;
            }
            return false;
        case WM_TIMER:
            return OnTimer(wParam);
        case WM_SETFOCUS:
            // The window got the keyboard back (activated again, or late
            // activation): it goes on to the focused control's native box.
            if (m_pFocus && m_pFocus->GetNativeWindow() && ::IsWindowVisible(m_pFocus->GetNativeWindow())) {
                ::SetFocus(m_pFocus->GetNativeWindow());
            }
            return false;
        case WM_COMMAND:
            OnCommand(wParam, lParam);
            return false;
        case WM_DESTROY:
            // Windows timers belong to the window, so each one is killed here and the list of
            // controls is emptied.
            for (const Timer& timer : m_timers) ::KillTimer(m_hWndPaint, timer.winId);
            m_timers.clear();
            return false;
        default:
            return false;
    }
}

void CPaintManagerUI::OnSize() {
    if (!m_pRoot) return;
    // The tree is marked for layout and laid out at once rather than by a posted message, so the
    // next paint already uses the new size.
    m_bUpdateNeeded = true;
    LayoutNow();
}

void CPaintManagerUI::OnPaint() {
    // Pending layout runs first so controls paint at their current positions.
    LayoutNow();
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWndPaint, &ps);
    if (!dc) return;
    RECT client;
    ::GetClientRect(m_hWndPaint, &client);
    RECT paint = ps.rcPaint;
    // Only the part of the dirty rectangle inside the client area is painted; when they do not
    // overlap, nothing is drawn.
    if (::IntersectRect(&paint, &paint, &client)) {
        int width = client.right - client.left;
        int height = client.bottom - client.top;
        // The back buffer covers the whole client area and is made again only when its size
        // changes: an 800 by 600 client keeps one 800 by 600 DIB across paints.
        if (m_backBuffer.width != width || m_backBuffer.height != height) m_backBuffer = CreateDib32(width, height);
        MemoryDc memory(::CreateCompatibleDC(dc));
        if (m_backBuffer.bitmap && memory) {
            SelectInDc select(memory.get(), m_backBuffer.bitmap.get());
            SoftBlendTarget soft(memory.get(), m_backBuffer);
            {
                // The clip set here and the other DC state are restored when this block ends,
                // before the copy to the window.
                SavedDc saved(memory.get());
                ::IntersectClipRect(memory.get(), paint.left, paint.top, paint.right, paint.bottom);
                // What no control covers is the window colour.
                GdiBrush white(::CreateSolidBrush(RGB(255, 255, 255)));
                ::FillRect(memory.get(), &paint, white.get());
                if (m_pRoot) m_pRoot->DoPaint(memory.get(), paint);
            }
            ::BitBlt(dc, paint.left, paint.top, paint.right - paint.left, paint.bottom - paint.top, memory.get(),
                     paint.left, paint.top, SRCCOPY);
        }
    }
    ::EndPaint(m_hWndPaint, &ps);
}

void CPaintManagerUI::SetHot(CControlUI* pControl, POINT pt) {
    if (pControl == m_pEventHover) return;
    CControlUI* old = m_pEventHover;
    // The new hot control is stored before the events, so leave and enter handlers already see it;
    // the old one gets MOUSELEAVE before the new one gets MOUSEENTER.
    m_pEventHover = pControl;
    if (old) SendEvent(old, UIEVENT_MOUSELEAVE, pt);
    if (pControl) SendEvent(pControl, UIEVENT_MOUSEENTER, pt);
}

void CPaintManagerUI::OnMouseMove(POINT pt, WPARAM wParam) {
    // Leave tracking is requested once per entry: OnMouseLeave clears the flag so the next move
    // asks again. When the request fails the flag stays false and it is tried again on the next
    // move.
    if (!m_bMouseTracking) {
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWndPaint, 0};
        m_bMouseTracking = ::TrackMouseEvent(&tme) != FALSE;
    }
    CControlUI* control = FindControl(pt);
    if (m_pEventClick) {
        // While pressed, the pressed control follows the mouse alone.
        SendEvent(m_pEventClick, UIEVENT_MOUSEMOVE, pt, wParam);
        return;
    }
    // A disabled or mouse-transparent control under the cursor counts as no hot control.
    SetHot(Accepts(control) ? control : nullptr, pt);
    if (m_pEventHover) SendEvent(m_pEventHover, UIEVENT_MOUSEMOVE, pt, wParam);
}

void CPaintManagerUI::OnMouseLeave() {
    m_bMouseTracking = false;
    // While a control is pressed the hover state is kept as it is. The point (-1, -1) lies outside
    // any client area.
    if (m_pEventClick) return;
    SetHot(nullptr, POINT{-1, -1});
}

bool CPaintManagerUI::OnButtonDown(UINT uMsg, POINT pt, WPARAM wParam) {
    CControlUI* control = FindControl(pt);
    if (!Accepts(control)) {
        // A press outside any control takes the focus from the focused one.
        if (uMsg == WM_LBUTTONDOWN && m_pFocus && !control) SetFocus(nullptr);
        return false;
    }
    if (uMsg == WM_RBUTTONDOWN) {
        SendEvent(control, UIEVENT_RBUTTONDOWN, pt, wParam);
        return false;
    }
    // The window takes the keyboard focus unless it or one of its child windows, such as a native
    // edit box, already has it.
    if (::GetFocus() != m_hWndPaint && !::IsChild(m_hWndPaint, ::GetFocus())) ::SetFocus(m_hWndPaint);
    // The control is recorded as pressed and the mouse is captured before the focus moves, so
    // moves and the release outside the window still reach it.
    m_pEventClick = control;
    ::SetCapture(m_hWndPaint);
    if (control->IsKeyboardEnabled()) control->SetFocus();
    // The focus handlers may have removed the control.
    if (m_pEventClick != control) return true;
    SendEvent(control, uMsg == WM_LBUTTONDBLCLK ? UIEVENT_DBLCLICK : UIEVENT_BUTTONDOWN, pt, wParam);
    return true;
}

bool CPaintManagerUI::OnButtonUp(UINT uMsg, POINT pt, WPARAM wParam) {
    if (uMsg == WM_RBUTTONUP) {
        // The right button never captures: RBUTTONUP goes to the control under the point, which
        // can differ from the one that was pressed.
        CControlUI* control = FindControl(pt);
        if (Accepts(control)) SendEvent(control, UIEVENT_RBUTTONUP, pt, wParam);
        return false;
    }
    if (!m_pEventClick) return false;
    CControlUI* pressed = m_pEventClick;
    // Cleared before the capture is released, since ReleaseCapture sends WM_CAPTURECHANGED, which
    // would otherwise report CAPTURELOST for this control.
    m_pEventClick = nullptr;
    if (::GetCapture() == m_hWndPaint) ::ReleaseCapture();
    SendEvent(pressed, UIEVENT_BUTTONUP, pt, wParam);
    return true;
}

bool CPaintManagerUI::OnKey(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_KEYDOWN && wParam == VK_TAB) {
        // A negative GetKeyState means Shift is down, so Shift+Tab moves backwards. Tab works even
        // when no control has the focus.
        return SetNextTabControl(::GetKeyState(VK_SHIFT) >= 0);
    }
    if (!m_pFocus) return false;
    int type = uMsg == WM_KEYDOWN ? UIEVENT_KEYDOWN : (uMsg == WM_KEYUP ? UIEVENT_KEYUP : UIEVENT_CHAR);
    SendEvent(m_pFocus, type, POINT{0, 0}, wParam, lParam);
    // Key messages go to the focused control but still return false, so the caller's default
    // handling goes on.
    return false;
}

bool CPaintManagerUI::OnSetCursor(LPARAM lParam) {
    // Only the client area is handled; borders and the caption keep their system cursors.
    if (LOWORD(lParam) != HTCLIENT) return false;
    POINT pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWndPaint, &pt);
    // A pressed control keeps setting the cursor even when the mouse is over another control.
    CControlUI* control = m_pEventClick ? m_pEventClick : FindControl(pt);
    if (!Accepts(control)) return false;
    SendEvent(control, UIEVENT_SETCURSOR, pt);
    return true;
}

bool CPaintManagerUI::OnTimer(WPARAM wParam) {
    for (const Timer& timer : m_timers) {
        if (timer.winId != wParam) continue;
        // The Windows id is the one the manager chose; the control gets back its own id in wParam.
        SendEvent(timer.control, UIEVENT_TIMER, POINT{0, 0}, timer.localId);
        return true;
    }
    return false;
}

void CPaintManagerUI::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Native child windows of controls (the edit box) carry their control as a
    // window property and report changes through WM_COMMAND.
    HWND child = reinterpret_cast<HWND>(lParam);
    // Only direct children of this window that carry a control of this manager are acted on.
    if (!child || ::GetParent(child) != m_hWndPaint) return;
    auto* control = static_cast<CControlUI*>(::GetPropW(child, kControlProperty));
    if (!control || control->GetManager() != this) return;
    // Only EN_CHANGE becomes a notification; other codes are dropped.
    if (HIWORD(wParam) == EN_CHANGE) SendNotify(control, DUI_MSGTYPE_TEXTCHANGED);
}

}  // namespace DuiLib
