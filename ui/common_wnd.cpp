/*
 * Dispatches the messages of the skinned windows and carries out their closing. HandleMessage
 * answers WM_CREATE, WM_DESTROY and WM_NCHITTEST itself, then offers the rest to
 * HandleCustomMessage, the paint manager and the library default, in that order. CloseAndRun
 * records the action, calls the ShowNext callback and closes; OnFinalMessage later gives the
 * action to the sink or runs it.
 */
#include "ui/common_wnd.h"

#include "ui/caption_hit.h"
#include "utils/sm_log.h"
#include "utils/sm_string.h"

LRESULT CommonWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
        case WM_CREATE:
            return OnCreate();
        case WM_DESTROY:
            return OnDestroy();
        case WM_NCHITTEST:
            return OnNcHitTest(wParam, lParam);
        default:
            break;
    }
    LRESULT lRes = 0;
    // A subclass sees each remaining message before the paint manager does.
    if (HandleCustomMessage(uMsg, wParam, lParam, lRes)) return lRes;
    if (m_pm.MessageHandler(uMsg, wParam, lParam, lRes)) return lRes;
    return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

LRESULT CommonWnd::OnCreate() {
    m_pm.Init(m_hWnd);
    DuiLib::CDialogBuilder builder;
    DuiLib::CControlUI* root = builder.Create(GetSkinFile(), nullptr, nullptr, &m_pm, nullptr);
    if (!root) {
        std::string text = GetSkinFailureText();
        if (text.empty()) text = "create window failed, skin " + sm::ToUtf8(GetSkinFile()) + " cannot be built";
        SM_LOG_WARN("{}", text);
        ::PostQuitMessage(0);
        return 0;
    }
    m_pm.AttachDialog(root);
    m_pm.AddNotifier(this);
    InitWindow();
    return 0;
}

LRESULT CommonWnd::OnDestroy() {
    m_pm.RemoveNotifier(this);
    return 0;
}

LRESULT CommonWnd::OnNcHitTest(WPARAM, LPARAM lParam) {
    CaptionHitInput in{};
    // The screen coordinates are signed 16-bit values; the casts keep negative positions, as on a
    // monitor left of or above the primary one.
    in.pt = POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ::ScreenToClient(m_hWnd, &in.pt);
    ::GetClientRect(m_hWnd, &in.client);
    in.sizeBox = m_pm.GetSizeBox();
    in.caption = m_pm.GetCaptionRect();
    in.maximised = ::IsZoomed(m_hWnd) != FALSE;
    DuiLib::CControlUI* control = m_pm.FindControl(in.pt);
    in.controlClass = control ? control->GetClass() : nullptr;
    return CaptionHitTest(in);
}

bool CommonWnd::HandleCustomMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

void CommonWnd::CloseAndRun(UINT code, std::function<void()> action) {
    // Later requests return here, so the first code and action are the ones used.
    if (m_bClosing) return;
    m_bClosing = true;
    m_afterClose = std::move(action);
    if (m_showNext) {
        // Moved out and cleared before the call, so it can run at most once.
        ShowNext next = std::move(m_showNext);
        m_showNext = nullptr;
        next(code);
    }
    Close(code);
}

void CommonWnd::OnFinalMessage(HWND hWnd) {
    // Taken into locals first because the base call may delete this object.
    std::function<void()> action = std::move(m_afterClose);
    std::function<void()>* sink = m_pAfterCloseSink;
    CWindowWnd::OnFinalMessage(hWnd);  // may delete this: touch no member below
    if (sink) {
        *sink = std::move(action);
    } else if (action) {
        action();
    }
}

void CommonWnd::SetTextUnlessEmpty(DuiLib::CControlUI* control, const std::wstring& text) {
    if (control && !text.empty()) control->SetText(text.c_str());
}
