/*
 * A Win32 window that routes mouse messages into a FloatBallPointer and acts on what it reports:
 * it moves the window while a left drag is live, and it calls the left or right callback when a
 * release counts as a click. The button handlers convert client points to screen points, because
 * the pointer logic works in screen pixels and the window moves under the pointer during a drag.
 * Create, destroy, hit-test and mouse messages end here. WM_TIMER and all other messages go on to
 * the DuiLib paint manager, and then to the base window if the paint manager does not handle them.
 */
#include "ui/result_float_wnd.h"

#include <utility>

#include "ui/caption_hit.h"
#include "ui/skin_attach.h"
#include "utils/sm_log.h"

ResultFloatWnd::ResultFloatWnd(std::function<void()> onLeftClick, std::function<void()> onRightClick,
                               FloatBallPointer::Clock clock)
    : pointer_(clock ? FloatBallPointer(std::move(clock)) : FloatBallPointer()),
      onLeftClick_(std::move(onLeftClick)),
      onRightClick_(std::move(onRightClick)) {}

LRESULT ResultFloatWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
        case WM_CREATE:
            return OnCreate();
        case WM_DESTROY:
            return 0;
        case WM_NCHITTEST:
            return OnNcHitTest(lParam);
        case WM_MOUSEMOVE:
            DragTo(CurPos(lParam));
            return 0;
        case WM_LBUTTONDOWN:
            OnLButtonDown(lParam);
            return 0;
        case WM_LBUTTONUP:
            OnLButtonUp(lParam);
            return 0;
        case WM_RBUTTONDOWN:
            OnRButtonDown(lParam);
            return 0;
        case WM_RBUTTONUP:
            OnRButtonUp(lParam);
            return 0;
        case WM_TIMER:
            OnTimer();
            break;
        default:
            break;
    }
    LRESULT result = 0;
    if (pm_.MessageHandler(uMsg, wParam, lParam, result)) return result;
    return DuiLib::CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

LRESULT ResultFloatWnd::OnCreate() {
    if (!AttachSkin(pm_, m_hWnd, L"result/float.xml", "create result float window failed")) return 0;
    RECT rc{0, 0, 0, 0};
    if (!::GetWindowRect(m_hWnd, &rc)) SM_LOG_ERROR("GetWindowRect failed, last error {}", ::GetLastError());
    // If GetWindowRect fails, rc stays zero and the ball is sized 0 × 0.
    width_ = rc.right - rc.left;
    height_ = rc.bottom - rc.top;
    // Round: the window's region is the circle inscribed in it (the system owns it once set).
    HRGN circle = ::CreateEllipticRgn(0, 0, width_ + 1, height_ + 1);
    // Only a region that SetWindowRgn refused is still this code's to delete.
    if (circle && !::SetWindowRgn(m_hWnd, circle, TRUE)) ::DeleteObject(circle);
    return 0;
}

LRESULT ResultFloatWnd::OnNcHitTest(LPARAM lParam) {
    // WM_NCHITTEST carries screen coordinates, unlike the button messages, hence ScreenToClient.
    POINT pt = MousePointFromLParam(lParam);
    ::ScreenToClient(m_hWnd, &pt);
    RECT client{0, 0, 0, 0};
    ::GetClientRect(m_hWnd, &client);
    DuiLib::CControlUI* control = pm_.FindControl(pt);
    const CaptionHitInput in{pt,
                             client,
                             pm_.GetSizeBox(),
                             pm_.GetCaptionRect(),
                             ::IsZoomed(m_hWnd) != FALSE,
                             control ? control->GetClass() : nullptr};
    return CaptionHitTest(in);
}

POINT ResultFloatWnd::CurPos(LPARAM lParam) const {
    // Signed: with the mouse captured, a point left of or above the ball is negative.
    POINT pt = MousePointFromLParam(lParam);
    if (!::ClientToScreen(m_hWnd, &pt)) {
        SM_LOG_ERROR("ClientToScreen failed");
        // A failed conversion yields the point (0, 0), which the pointer logic then treats as a
        // real position.
        return POINT{0, 0};
    }
    return pt;
}

void ResultFloatWnd::DragTo(POINT screen) {
    POINT topLeft{0, 0};
    // Move also records the farthest distance for click detection, so it runs on every point even
    // when no drag follows.
    if (!pointer_.Move(screen, topLeft)) return;
    if (!::MoveWindow(m_hWnd, topLeft.x, topLeft.y, width_, height_, FALSE)) {
        SM_LOG_ERROR("MoveWindow failed, last error {}", ::GetLastError());
    }
}

void ResultFloatWnd::OnLButtonDown(LPARAM lParam) {
    RECT rc{0, 0, 0, 0};
    const POINT press = CurPos(lParam);
    if (!::GetWindowRect(m_hWnd, &rc)) {
        SM_LOG_ERROR("GetWindowRect failed, last error {}", ::GetLastError());
        // A zeroed rectangle makes the grab offset equal to the press point itself.
        rc = RECT{0, 0, 0, 0};
    }
    pointer_.LeftDown(press, rc);
    ::SetCapture(m_hWnd);
}

void ResultFloatWnd::OnLButtonUp(LPARAM lParam) {
    const bool click = pointer_.LeftUp(CurPos(lParam));
    // Capture is released before the callback runs, and only when no left drag is pending; a right
    // release during a left drag keeps it.
    ReleaseMouseWhenIdle();
    if (click && onLeftClick_) onLeftClick_();
}

void ResultFloatWnd::OnRButtonDown(LPARAM lParam) {
    pointer_.RightDown(CurPos(lParam));
    ::SetCapture(m_hWnd);
}

void ResultFloatWnd::OnRButtonUp(LPARAM lParam) {
    const bool click = pointer_.RightUp(CurPos(lParam));
    ReleaseMouseWhenIdle();
    if (click && onRightClick_) onRightClick_();
}

void ResultFloatWnd::OnTimer() {
    // Only during a left drag. GetCursorPos already returns screen coordinates, and the point goes
    // through the same drag path as a mouse move.
    if (!pointer_.LeftIsDown()) return;
    POINT pt{0, 0};
    if (!::GetCursorPos(&pt)) {
        SM_LOG_ERROR("GetCursorPos failed, last error {}", ::GetLastError());
        return;
    }
    DragTo(pt);
}

void ResultFloatWnd::ReleaseMouseWhenIdle() {
    // Both tests matter: a left button still down keeps the capture for the drag, and capture held
    // by another window is left alone.
    if (!pointer_.LeftIsDown() && ::GetCapture() == m_hWnd) ::ReleaseCapture();
}
