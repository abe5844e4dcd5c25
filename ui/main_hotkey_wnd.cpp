/*
 * Runs the hot-key settings page. InitWindow loads each configured combination into its box, a
 * click empties a box so it waits for keys, and a key released while a box has focus records the
 * combination after checking it. The check is against taken hot keys and both boxes' current
 * texts. The texts live only in this page until OnDestroy writes them to the settings and flushes
 * the file, so every way of closing saves them.
 */
#include "ui/main_hotkey_wnd.h"

#include "config/config_manager.h"
#include "logic/hotkey_manager.h"
#include "ui/common_msgbox_wnd.h"
#include "utils/sm_log.h"
#include "utils/sm_string.h"

namespace {

HotkeyManager& Hotkeys() { return *sm::Singleton<HotkeyManager>::Instance(); }
ConfigManager& Config() { return *sm::Singleton<ConfigManager>::Instance(); }

// Only a letter or a digit can end a combination; the virtual-key codes of these keys equal their
// upper-case ASCII characters.
bool IsHotKeyKey(uint32_t key) { return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'); }

// The modifiers held while the current message was sent, as hot-key flags.
uint32_t HeldModifiers() {
    uint32_t modifiers = 0;
    // GetKeyState sets the high bit, which reads as a negative SHORT, when the key was down as the
    // current message was posted.
    if (::GetKeyState(VK_CONTROL) < 0) modifiers |= MOD_CONTROL;
    if (::GetKeyState(VK_MENU) < 0) modifiers |= MOD_ALT;
    if (::GetKeyState(VK_SHIFT) < 0) modifiers |= MOD_SHIFT;
    return modifiers;
}

}  // namespace

void MainHotKeyWnd::InitWindow() {
    const Shortcut& shortcut = Config().conf().shortcut();
    InitHotKey(L"translate", L"translate_invalid", shortcut.translate(), translate_, translateInvalid_,
               translatePrompt_, translateText_);
    InitHotKey(L"region", L"region_invalid", shortcut.region(), region_, regionInvalid_, regionPrompt_, regionText_);
}

void MainHotKeyWnd::InitHotKey(LPCWSTR name, LPCWSTR invalidName, const std::string& configured,
                               DuiLib::CButtonUI*& box, DuiLib::CLabelUI*& invalid, std::wstring& prompt,
                               std::string& text) {
    box = FindControlAs<DuiLib::CButtonUI>(name);
    invalid = FindControlAs<DuiLib::CLabelUI>(invalidName);
    if (box) prompt = box->GetText().Str();
    text = sm::ToUpper(configured);
    // With no configured text, ShowHotKey is not called and the box keeps its skin text, which is
    // also its prompt.
    if (text.empty()) return;
    uint32_t modifiers = 0, key = 0;
    if (!Hotkeys().from(text, modifiers, key)) {
        SM_LOG_WARN("hot key \"{}\" is invalid", text);
        // The cleared text is what Save later writes back, so an unreadable setting ends up empty.
        text.clear();
        return;
    }
    // A combination that has() reports as taken is still kept and shown; only the mark tells the
    // user.
    if (invalid && Hotkeys().has(modifiers, key)) invalid->SetVisible(true);
    ShowHotKey(box, prompt, text);
}

void MainHotKeyWnd::ShowHotKey(DuiLib::CButtonUI* box, const std::wstring& prompt, const std::string& text) {
    if (!box) return;
    box->SetText(text.empty() ? prompt.c_str() : sm::ToWString(text).c_str());
}

void MainHotKeyWnd::Notify(DuiLib::TNotifyUI& msg) {
    if (!msg.pSender) return;
    if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender->GetName() == L"close") {
        CloseAndRun(1, nullptr);
        return;
    }
    const bool click = msg.sType == DUI_MSGTYPE_CLICK;
    if (!click && msg.sType != DUI_MSGTYPE_KILLFOCUS) return;
    // A click empties the box, which then waits for a combination; leaving it
    // shows the hot key it holds again.
    if (msg.pSender == translate_) {
        ShowHotKey(translate_, click ? std::wstring() : translatePrompt_, click ? std::string() : translateText_);
    } else if (msg.pSender == region_) {
        ShowHotKey(region_, click ? std::wstring() : regionPrompt_, click ? std::string() : regionText_);
    }
}

bool MainHotKeyWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM, LRESULT& lRes) {
    // Only releases are handled: the combination completes when its key goes up. WM_SYSKEYUP is
    // what arrives while Alt is held.
    if (uMsg != WM_KEYUP && uMsg != WM_SYSKEYUP) return false;
    OnKeyUp(static_cast<uint32_t>(wParam));
    lRes = 0;
    return true;
}

void MainHotKeyWnd::OnKeyUp(uint32_t key) {
    // Releasing a modifier on its own, or any key other than a letter or digit, records nothing.
    if (!IsHotKeyKey(key)) return;
    uint32_t modifiers = HeldModifiers();
    std::string text;
    if (!Hotkeys().to(text, modifiers, key)) {
        SM_LOG_WARN("translate hot key to string failed");
        return;
    }
    // Checked before the focus, so a refused combination is reported whichever control holds the
    // focus.
    if (!Acceptable(text, modifiers, key)) return;
    DuiLib::CControlUI* focus = m_pm.GetFocus();
    if (!focus) return;
    // The focused box decides which hot key receives the combination; focus on any other control
    // records nothing.
    if (focus == translate_) {
        Record(text, translate_, translateInvalid_, translateText_);
    } else if (focus == region_) {
        Record(text, region_, regionInvalid_, regionText_);
    }
}

void MainHotKeyWnd::Record(const std::string& text, DuiLib::CButtonUI* box, DuiLib::CLabelUI* invalid,
                           std::string& stored) {
    if (invalid) invalid->SetVisible(false);
    // The box is non-null here: OnKeyUp calls Record only when the non-null focus equals this box.
    box->SetText(sm::ToWString(text).c_str());
    stored = text;
}

bool MainHotKeyWnd::Acceptable(const std::string& text, uint32_t modifiers, uint32_t key) {
    // Refused when has() reports the combination as taken, or when it equals either box's current
    // text, including the focused box's own. So the two hot keys never hold the same text.
    if (!Hotkeys().has(modifiers, key) && text != translateText_ && text != regionText_) return true;
    SM_LOG_WARN("hot key is invalid, {}", text);
    CommonMsgBoxWnd::Show(m_hWnd, L"提示", L"快捷键 " + sm::ToWString(text) + L" 已被占用", L"", nullptr);
    return false;
}

LRESULT MainHotKeyWnd::OnDestroy() {
    CommonWnd::OnDestroy();
    Save();
    return 0;
}

void MainHotKeyWnd::Save() {
    Shortcut& shortcut = Config().conf().shortcut();
    // Empty texts are written as they are, which clears that hot key in the settings.
    shortcut.translate(translateText_);
    shortcut.region(regionText_);
    Config().Flush();
}
