// MainWnd: the account manager's messages, the account area and the one-time
// check of the configured hot keys.

#include <cstdint>

#include "config/config_manager.h"
#include "logic/hotkey_manager.h"
#include "logic/user_manager.h"
#include "logic/user_messages.h"
#include "ui/common_msgbox2_wnd.h"
#include "ui/common_msgbox_wnd.h"
#include "ui/main_wnd.h"
#include "ui/main_wnd_text.h"
#include "ui/result_wnd.h"
#include "utils/sm_log.h"
#include "utils/sm_log_text.h"
#include "utils/sm_string.h"

namespace {

ConfigManager& Config() { return *sm::Singleton<ConfigManager>::Instance(); }

// Set by the first CheckHotKey of the process (UI thread only).
bool g_hotKeyChecked = false;

struct ParsedHotKey {
    bool ok = false;
    uint32_t modifiers = 0;
    uint32_t key = 0;
};

ParsedHotKey ParseHotKey(const std::string& text) {
    ParsedHotKey parsed;
    parsed.ok = sm::Singleton<HotkeyManager>::Instance()->from(text, parsed.modifiers, parsed.key);
    return parsed;
}

bool Taken(const ParsedHotKey& hotKey) {
    return hotKey.ok && sm::Singleton<HotkeyManager>::Instance()->has(hotKey.modifiers, hotKey.key);
}

}  // namespace

bool MainWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
    lRes = 0;
    switch (uMsg) {
        case WM_WINDOWPOSCHANGED:
            // Shown again: float mode ends, once this window is on the screen
            // with the activation, so the ball never goes first.
            if (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_SHOWWINDOW) {
                sm::Singleton<ResultWnd>::Instance()->End();
            }
            return false;
        case WM_USER_LOGIN:
            OnLogin(wParam, lParam);
            break;
        case WM_USER_LOGOUT:
            OnLogout(lParam);
            break;
        case WM_USER_INFO:
            OnUserInfo(wParam, lParam);
            break;
        case WM_USER_NEED_LOGIN:
            OnKick();
            break;
        case WM_TRAY_ICON:
            // The shell sends its notifications, and a thread's message time
            // moves only with the messages it takes from its queue: answered
            // from a posted copy, a window shown or made foreground gets the
            // keyboard under Wine too, where the X input focus is refused to a
            // request older than the shell's own (its click on the icon).
            ::PostMessageW(m_hWnd, WM_TRAY_EVENT, wParam, lParam);
            return true;
        case WM_TRAY_EVENT:
            OnTray(wParam, lParam);
            return true;
        default:
            return false;
    }
    CheckHotKey();
    return true;
}

void MainWnd::ShowUserInfo(const UserInfo& user) {
    if (!login_ || !nick_) return;  // no skin: the program is ending
    if (user.loginType != 0) {
        login_->SetVisible(false);
        DuiLib::TFontInfo* font = m_pm.GetFontInfo(nick_->GetFont());
        std::wstring nickname = VisibleText(sm::ToWString(user.nickname));
        nick_->SetFixedWidth(NickLabelWidth(nickname, font ? font->iSize : 12));
        nick_->SetText(nickname.c_str());
        nick_->SetVisible(true);
    } else {
        login_->SetVisible(true);
        nick_->SetVisible(false);
        nick_->SetText(L"");
    }
    for (DuiLib::CControlUI* control : {contact_, help_, settings_}) {
        if (control) control->SetVisible(true);
    }
}

void MainWnd::StoreToken(const std::string& token) {
    Config().user().token(token);
    Config().Flush();
}

void MainWnd::OnLogin(WPARAM wParam, LPARAM lParam) {
    if (wParam != 0) {
        const auto* user = reinterpret_cast<const UserInfo*>(lParam);
        if (!user) return;
        ShowUserInfo(*user);
        StoreToken(user->token);
        return;
    }
    const auto* error = reinterpret_cast<const std::string*>(lParam);
    std::string text = error ? *error : std::string();
    SM_LOG_WARN("login failed, {}", sm::LogText(sm::ToUtf8(text)));  // the log is UTF-8, the text in the ANSI code page
    if (!text.empty()) CommonMsgBoxWnd::Show(m_hWnd, L"登录失败", sm::ToWString(text), L"", nullptr);
}

void MainWnd::OnLogout(LPARAM lParam) {
    const auto* reason = reinterpret_cast<const std::string*>(lParam);
    SM_LOG_INFO("logout, reason {}", reason ? *reason : std::string());
    ShowUserInfo(UserInfo());
    StoreToken("");
}

void MainWnd::OnUserInfo(WPARAM wParam, LPARAM lParam) {
    const auto* user = reinterpret_cast<const UserInfo*>(lParam);
    if (wParam == 0 || !user) {
        SM_LOG_WARN("user info failed");
        return;
    }
    ShowUserInfo(*user);
    StoreToken(user->token);
}

void MainWnd::OnKick() {
    sm::Singleton<UserManager>::Instance()->Logout("kick");
    CommonMsgBoxWnd::Show(m_hWnd, L"提示", L"账号已在新设备登录，本机已退出登录", L"", nullptr);
}

void MainWnd::CheckHotKey() {
    if (g_hotKeyChecked) return;
    g_hotKeyChecked = true;
    ParsedHotKey translate = ParseHotKey(Config().conf().shortcut().translate());
    if (!translate.ok) SM_LOG_INFO("no translate hotkey");
    ParsedHotKey region = ParseHotKey(Config().conf().shortcut().region());
    if (!region.ok) SM_LOG_INFO("no region hotkey");
    const wchar_t* message = nullptr;
    if (Taken(translate)) {
        SM_LOG_WARN("translate key has conflict");
        message = L"检测到您的快捷键被占用：触发翻译";
    } else if (Taken(region)) {
        SM_LOG_WARN("region key has conflict");
        message = L"检测到您的快捷键被占用：设置翻译区域";
    }
    if (!message) return;
    CommonMsgBox2Wnd::Show(
        m_hWnd, L"快捷键", message, L"关闭", nullptr, L"重新设置", [this] { ShowHotKeyWnd(); }, nullptr);
}
