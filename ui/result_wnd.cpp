#include "ui/result_wnd.h"

#include <memory>

#include "config/config_manager.h"
#include "logic/hotkey_manager.h"
#include "logic/resource_ids.h"
#include "ui/main_region_wnd.h"
#include "ui/modal_page.h"
#include "ui/result_float_wnd.h"
#include "ui/result_messages.h"
#include "ui/screen_freeze.h"
#include "ui/skin_attach.h"
#include "utils/sm_log.h"

namespace {

// Registers one configured hot key under a global atom; the atom when the key is held.
ATOM RegisterOneHotKey(HWND wnd, const std::string& text, const wchar_t* atomName, const char* name) {
    uint32_t modifiers = 0;
    uint32_t key = 0;
    HotkeyManager* hotkeys = sm::Singleton<HotkeyManager>::Instance();
    if (!hotkeys->from(text, modifiers, key)) {
        SM_LOG_INFO("no {} hotkey", name);
        return 0;
    }
    const ATOM atom = ::GlobalAddAtomW(atomName);
    if (!atom) {
        SM_LOG_ERROR("GlobalAddAtom failed with {}", ::GetLastError());
        return 0;
    }
    if (!hotkeys->reg(wnd, atom, modifiers, key)) {
        SM_LOG_WARN("register {} hotkey failed", name);
        ::GlobalDeleteAtom(atom);
        return 0;
    }
    SM_LOG_WARN("register {} hotkey ok", name);
    return atom;
}

}  // namespace

ResultWnd::~ResultWnd() {
    Stop();
    DeleteKeptBitmap(imageBitmap_, "image");
    DeleteKeptBitmap(maskBitmap_, "mask");
}

LRESULT ResultWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
        case WM_CREATE:
            return OnCreate();
        case WM_DESTROY:
            Stop();
            float_ = nullptr;  // an owned window: destroyed (and freed) with this one
            return 0;
        case WM_KEYUP:
            if (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_SPACE) HideResult();
            return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            // The release is answered here, not by the paint manager: the
            // press it saw (and its mouse capture) ends with it.
            pm_.ReleaseCapture();
            HideResult();
            return 0;
        case WM_HOTKEY:
            return OnHotKey(wParam);
        case WM_TRANSLATE_OK:
            return OnTranslateOk(wParam, lParam);
        case WM_TRANSLATE_FAILED:
            return OnTranslateFailed(wParam, lParam);
        default:
            break;
    }
    LRESULT result = 0;
    if (pm_.MessageHandler(uMsg, wParam, lParam, result)) return result;
    return DuiLib::CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

LRESULT ResultWnd::OnCreate() {
    if (!AttachSkin(pm_, m_hWnd, L"result/ui.xml", "create result window failed")) return 0;
    if (!Init()) {
        SM_LOG_WARN("init result window failed");
        ::PostQuitMessage(0);
    }
    return 0;
}

bool ResultWnd::Init() {
    stopping_ = false;
    lexoria_.Init(this);
    resultImage_ = pm_.FindControl(L"result_image");
    resultClip_ = pm_.FindControl(L"result_clip");
    resultMask_ = pm_.FindControl(L"result_mask");
    resultMaskBorder_ = pm_.FindControl(L"result_mask_border");
    if (!resultImage_ || !resultClip_ || !resultMask_ || !resultMaskBorder_) {
        SM_LOG_WARN("get sub controls failed");
        return false;
    }
    resultTranslation_ = dynamic_cast<DuiLib::CChildLayoutUI*>(pm_.FindControl(L"result_translation"));
    return true;
}

LRESULT ResultWnd::OnHotKey(WPARAM id) {
    if (!hotKeyActive_) return 0;
    if (translateAtom_ && id == translateAtom_) {
        if (TriggerAllowed("translate hotkey")) Translate();
    } else if (regionAtom_ && id == regionAtom_) {
        if (TriggerAllowed("region hotkey")) Region();
    }
    return 0;
}

bool ResultWnd::TriggerAllowed(const char* trigger) const {
    // The overlay and the boxes run their own message loop inside the call
    // that opened them, and the hot keys and the ball's clicks still reach
    // their windows there: a trigger now would open a second overlay or box,
    // or freeze the screen over the one that is open.
    if (!ModalWindowOpen()) return true;
    SM_LOG_INFO("{} ignored while a modal window is open", trigger);
    return false;
}

void ResultWnd::Begin() {
    hotKeyActive_ = true;
    if (!float_) {
        float_ = new (std::nothrow) ResultFloatWnd(
            [this] {
                if (TriggerAllowed("float left click")) Translate();
            },
            [this] {
                if (TriggerAllowed("float right click")) Region();
            },
            floatClock_);
        if (!float_) {
            SM_LOG_ERROR("create result float window failed, no enough memory");
            return;
        }
        float_->SetDeleteOnFinalMessage(true);
        float_->Create(m_hWnd, L"森湄翻译-悬浮窗", WS_POPUP, WS_EX_TOOLWINDOW);
        float_->SetIcon(IDI_SUNMERE);
    }
    RECT ball{0, 0, 0, 0};
    POINT at{0, 0};
    RECT desktop{0, 0, 0, 0};
    if (!ReadDesktopRect(desktop)) {
        // (0, 0), logged
    } else if (!::GetWindowRect(*float_, &ball)) {
        SM_LOG_ERROR("GetWindowRect failed, last error {}", ::GetLastError());
    } else {
        at = FloatBallStartPosition(desktop, ball.right - ball.left);
    }
    float_->ShowWindow(true, true);
    if (!::SetWindowPos(*float_, HWND_TOPMOST, at.x, at.y, 0, 0, SWP_NOSIZE)) {
        SM_LOG_ERROR("SetWindowPos failed, last error {}", ::GetLastError());
    }
    RegHotKey();
}

void ResultWnd::End() {
    UnRegHotKey();
    if (float_) {
        float_->ShowWindow(false, false);
        // The ball frees itself once its window is gone.
        ::DestroyWindow(*float_);
        float_ = nullptr;
    }
    hotKeyActive_ = false;
}

void ResultWnd::RegHotKey() {
    ConfigManager* config = sm::Singleton<ConfigManager>::Instance();
    translateAtom_ =
        RegisterOneHotKey(m_hWnd, config->conf().shortcut().translate(), kTranslateHotKeyAtom, "translate");
    regionAtom_ = RegisterOneHotKey(m_hWnd, config->conf().shortcut().region(), kRegionHotKeyAtom, "region");
}

void ResultWnd::UnRegHotKey() {
    HotkeyManager* hotkeys = sm::Singleton<HotkeyManager>::Instance();
    if (regionAtom_) {
        hotkeys->unreg(m_hWnd, regionAtom_);
        ::GlobalDeleteAtom(regionAtom_);
        regionAtom_ = 0;
    }
    if (translateAtom_) {
        hotkeys->unreg(m_hWnd, translateAtom_);
        ::GlobalDeleteAtom(translateAtom_);
        translateAtom_ = 0;
    }
}

void ResultWnd::Shutdown(UINT code) {
    ShowWindow(false, false);
    Stop();
    Close(code);
}

void ResultWnd::Stop() {
    // No answer is sent from now on; an answer already on its way is served
    // by the join, which handles messages sent to this thread.
    stopping_ = true;
    lexoria_.Uninit();
}

void ResultWnd::Region() {
    if (regionOpener_) {
        regionOpener_();
    } else {
        // The overlay freezes the screen without the ball and shows before the
        // ball hides; the ball shows again before the overlay goes.
        MainRegionWnd::RunInPlaceOf(m_hWnd, float_, [this] { showFloat(); });
    }
    showFloat();
}

void ResultWnd::HideResult() {
    if (resultTranslation_) resultTranslation_->RemoveAll();
    if (resultMaskBorder_) resultMaskBorder_->SetVisible(false);
    if (resultClip_) resultClip_->SetVisible(false);
    // The ball shows, with the activation, before this window goes: hidden
    // first, the window holding the keyboard would hand it to none of the
    // program's (under an X window manager, to the manager's choice).
    showFloat();
    HideKeepingActivation();
}

void ResultWnd::showFloat() {
    if (!float_) {
        SM_LOG_WARN("float is invalid");
        return;
    }
    float_->ShowWindow(true, true);
    if (!::SetWindowPos(*float_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE)) {
        SM_LOG_ERROR("SetWindowPos failed, last error {}", ::GetLastError());
    }
}

void ResultWnd::hideFloat() {
    if (!float_) {
        SM_LOG_WARN("float is invalid");
        return;
    }
    // The result window has taken the activation by now.
    float_->HideKeepingActivation();
}

void ResultWnd::CoverDesktop() {
    RECT desktop{0, 0, 0, 0};
    ReadDesktopRect(desktop);
    HWND after = float_ ? float_->GetHWND() : HWND_TOP;
    // Activated by the show, once on the screen: activated while hidden, it
    // would not get the keyboard (under Wine, not the X input focus) at all.
    ::SetWindowPos(m_hWnd, after, desktop.left, desktop.top, desktop.right - desktop.left, desktop.bottom - desktop.top,
                   SWP_NOACTIVATE);
    ShowWindow(true, true);
}
