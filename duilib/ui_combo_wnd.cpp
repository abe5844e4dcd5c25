/*
 * Runs the drop-down popup of a combo. Open sizes it below the combo (or above it), creates an
 * owned topmost window and shows it without activation, then takes the mouse capture. On creation
 * the combo's items join a layout under the popup's own paint manager, which places, draws and
 * hit-tests them but never deletes them. A click on an item chooses it through the combo's
 * SelectItem; an outside press, capture moving elsewhere, Enter or Escape closes the window.
 * OnFinalMessage hands the items back and clears the combo's pointer.
 */
#include "duilib/ui_combo_wnd.h"

#include <windowsx.h>

#include <new>

#include "duilib/ui_combo.h"
#include "duilib/ui_vertical_layout.h"
#include "utils/sm_log.h"

namespace DuiLib {

namespace {
const DWORD kBorderColor = 0xFFDADDE3;
}  // namespace

CComboWnd* CComboWnd::Open(CComboUI* owner) {
    auto* wnd = new (std::nothrow) CComboWnd(owner);
    if (!wnd) {
        SM_LOG_ERROR("create CComboWnd failed, no enough memory");
        return nullptr;
    }
    // The object frees itself on its window's final message.
    wnd->SetDeleteOnFinalMessage(true);
    RECT rc = wnd->PlaceBelowOwner();
    HWND owned = owner->GetManager()->GetPaintWindow();
    if (!wnd->Create(owned, L"", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, rc)) {
        delete wnd;
        return nullptr;
    }
    ::ShowWindow(wnd->GetHWND(), SW_SHOWNOACTIVATE);
    ::SetCapture(wnd->GetHWND());
    return wnd;
}

RECT CComboWnd::PlaceBelowOwner() const {
    const RECT& item = m_pOwner->GetPos();
    HWND owner = m_pOwner->GetManager()->GetPaintWindow();
    POINT topLeft = {item.left, item.bottom};
    ::ClientToScreen(owner, &topLeft);
    SIZE box = m_pOwner->GetDropBoxSize();
    int width = box.cx > 0 ? box.cx : item.right - item.left;
    // Starts at 2 for the one-pixel border at top and bottom: three visible items of 30 give 92,
    // and a dropboxsize height of 80 cuts that to 80.
    int height = 2;
    for (int i = 0; i < m_pOwner->GetCount(); ++i) {
        CControlUI* control = m_pOwner->GetItemAt(i);
        if (control->IsVisible()) height += control->EstimateSize(SIZE{width, 0}).cy;
    }
    if (box.cy > 0 && height > box.cy) height = box.cy;
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    ::GetMonitorInfoW(::MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &mi);
    RECT rc = {topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height};
    if (rc.bottom > mi.rcWork.bottom) {
        // No room below: open above the combo.
        POINT top = {item.left, item.top};
        ::ClientToScreen(owner, &top);
        rc.bottom = top.y;
        rc.top = top.y - height;
    }
    return rc;
}

void CComboWnd::OnCreate() {
    m_pm.Init(m_hWnd);
    m_pLayout = new (std::nothrow) CVerticalLayoutUI();
    if (!m_pLayout) {
        SM_LOG_ERROR("create CVerticalLayoutUI failed, no enough memory");
        return;
    }
    m_pLayout->SetAutoDestroy(false);  // the items stay the combo's
    m_pLayout->SetBkColor(0xFFFFFFFF);
    m_pLayout->SetBorderColor(kBorderColor);
    m_pLayout->SetBorderSize(1);
    m_pLayout->SetInset(RECT{1, 1, 1, 1});
    // Add gives each item this popup's manager and the layout as parent, while it also stays in
    // the combo's list.
    for (int i = 0; i < m_pOwner->GetCount(); ++i) m_pLayout->Add(m_pOwner->GetItemAt(i));
    m_pm.AttachDialog(m_pLayout);
}

// Positions are in the popup's client coordinates, set by its layout; hidden and disabled items
// never match.
int CComboWnd::ItemAt(POINT pt) const {
    for (int i = 0; i < m_pOwner->GetCount(); ++i) {
        CControlUI* item = m_pOwner->GetItemAt(i);
        if (item->IsVisible() && item->IsEnabled() && ::PtInRect(&item->GetPos(), pt)) return i;
    }
    return -1;
}

LRESULT CComboWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    switch (uMsg) {
        case WM_CREATE:
            OnCreate();
            return 0;
        case WM_MOUSEACTIVATE:
            // The main window stays active, so focus stays on the combo.
            return MA_NOACTIVATE;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            // The capture brings every press here: one outside the list closes it.
            if (!::PtInRect(&client, pt)) {
                Close();
                return 0;
            }
            // Only a left press inside the list remembers an item.
            m_iPressedItem = uMsg == WM_LBUTTONDOWN ? ItemAt(pt) : -1;
            return 0;
        case WM_LBUTTONUP: {
            int pressed = m_iPressedItem;
            m_iPressedItem = -1;
            // Only a release over the same item that was pressed chooses it, and m_bClosing stops
            // a second choice. The owner is copied to a local before Close, so nothing of this
            // object is read afterwards.
            if (pressed >= 0 && ItemAt(pt) == pressed && !m_bClosing) {
                m_bClosing = true;
                CComboUI* owner = m_pOwner;
                Close();
                owner->SelectItem(pressed, false, true);
            }
            return 0;
        }
        case WM_CAPTURECHANGED:
            // lParam names the window taking the capture.
            if (reinterpret_cast<HWND>(lParam) != m_hWnd) Close();
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE || wParam == VK_RETURN) Close();
            return 0;
        case WM_DESTROY:
            if (::GetCapture() == m_hWnd) ::ReleaseCapture();
            break;
        default:
            break;
    }
    LRESULT result = 0;
    if (m_pm.MessageHandler(uMsg, wParam, lParam, result)) return result;
    return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

void CComboWnd::OnFinalMessage(HWND hWnd) {
    // The items go back to the combo before the list's tree is freed.
    if (m_pLayout) {
        while (m_pLayout->GetCount() > 0) m_pLayout->RemoveAt(0, true);
    }
    // Undoes the reparenting of OnCreate: the combo's manager and the combo as parent.
    for (int i = 0; i < m_pOwner->GetCount(); ++i) {
        m_pOwner->GetItemAt(i)->SetManager(m_pOwner->GetManager(), m_pOwner);
    }
    // IsDropped turns false and Activate may open a new list.
    m_pOwner->OnDropDownGone();
    m_pOwner->Invalidate();
    CWindowWnd::OnFinalMessage(hWnd);
}

}  // namespace DuiLib
