/*
 * Runs the launcher window. Init installs the tray icon, looks up the controls, and fills in the
 * home notice, the two language combos and the engine label from the process-wide settings. If any
 * of this fails, InitWindow posts a quit message. Notify routes clicks to the modal settings
 * pages, the help and notice links, the login window and float mode. Language choices are copied
 * into the status areas and written back to the settings file. OnLaunch refreshes the account
 * synchronously and asks the user to sign in before float mode can start.
 */
#include "ui/main_wnd.h"

#include <cstring>
#include <vector>

#include "config/config_manager.h"
#include "logic/user_manager.h"
#include "logic/user_messages.h"
#include "ui/common_msgbox_wnd.h"
#include "ui/login_wnd.h"
#include "ui/main_contact_wnd.h"
#include "ui/main_effect_wnd.h"
#include "ui/main_engine_wnd.h"
#include "ui/main_hotkey_wnd.h"
#include "ui/main_login_wnd.h"
#include "ui/main_region_wnd.h"
#include "ui/main_settings_wnd.h"
#include "ui/main_user_wnd.h"
#include "ui/main_wnd_text.h"
#include "ui/modal_page.h"
#include "ui/result_wnd.h"
#include "utils/sm_http.h"
#include "utils/sm_log.h"
#include "utils/sm_log_text.h"
#include "utils/sm_string.h"

namespace {

// Opened in the default browser by OnHelp; if that fails, a message box tells the user.
const char kHelpUrl[] = "https://www.sunmere.com/help/";

// Shortcut to the process-wide settings singleton, used for every read and write below.
ConfigManager& Config() { return *sm::Singleton<ConfigManager>::Instance(); }

}  // namespace

// The tray record stays all zero until an icon is installed.
MainWnd::MainWnd() { std::memset(&m_tray, 0, sizeof(m_tray)); }

void MainWnd::Close(UINT code) {
    // Returns when there is no window, so a second Close or one before creation does nothing.
    if (!::IsWindow(m_hWnd)) return;
    ShowWindow(false, false);
    CWindowWnd::Close(code);
}

void MainWnd::ShowHotKeyWnd() {
    OpenModalPage<MainHotKeyWnd>(m_hWnd, L"森湄翻译-快捷键", "create main hotkey window failed, no enough memory");
}

void MainWnd::InitWindow() {
    // A failed Init posts a quit message, so the message loop ends and the process shuts down.
    if (Init()) return;
    SM_LOG_WARN("init main window failed");
    ::PostQuitMessage(0);
}

LRESULT MainWnd::OnDestroy() {
    UninitTray();
    return CommonWnd::OnDestroy();
}

bool MainWnd::Init() {
    // The tray comes first; later failures call UninitTray, so a failed Init leaves no icon
    // behind.
    if (!InitTray()) {
        SM_LOG_WARN("init tray failed");
        return false;
    }
    // These lookups may return null; later code that uses them checks for null before each use.
    notice_ = FindControlAs<DuiLib::CTextUI>(L"notice");
    login_ = FindControlAs<DuiLib::CButtonUI>(L"login");
    nick_ = FindControlAs<DuiLib::CButtonUI>(L"nick");
    contact_ = FindControlAs<DuiLib::CButtonUI>(L"contact");
    help_ = FindControlAs<DuiLib::CButtonUI>(L"help");
    settings_ = FindControlAs<DuiLib::CButtonUI>(L"settings");
    langSrcStatus_ = FindControlAs<DuiLib::CContainerUI>(L"lang_src_status");
    langDstStatus_ = FindControlAs<DuiLib::CContainerUI>(L"lang_dst_status");
    engine_ = FindControlAs<DuiLib::CButtonUI>(L"engine");
    ShowHomeNotice();
    // Both combos must exist; otherwise the tray is removed and Init fails.
    if (!InitLanguage(L"lang_src", Config().conf().lang().src()) ||
        !InitLanguage(L"lang_dst", Config().conf().lang().dst())) {
        UninitTray();
        return false;
    }
    SyncEngineStatus();
    return true;
}

void MainWnd::ShowHomeNotice() {
    std::string title, url;
    if (!Config().GetHomeNoticeInfo(title, url) || !notice_) return;
    notice_->SetText(HomeNoticeMarkup(title, url).c_str());
}

bool MainWnd::InitLanguage(LPCWSTR comboName, const std::string& code) {
    auto* combo = FindControlAs<DuiLib::CComboUI>(comboName);
    if (!combo) {
        SM_LOG_WARN("{} is invalid", sm::ToUtf8(comboName));
        return false;
    }
    std::vector<const wchar_t*> codes;
    // Each item's user data holds a language code; an item that is not a label element gets a null
    // entry, so positions still match combo indexes.
    for (int i = 0; i < combo->GetCount(); ++i) {
        auto* item = dynamic_cast<DuiLib::CListLabelElementUI*>(combo->GetItemAt(i));
        codes.push_back(item ? item->GetUserData().GetData() : nullptr);
    }
    int index = FindLanguageItem(codes, sm::ToWString(code));
    // No notification is sent here, so the status area is synced directly on the next line.
    combo->SelectItem(index, false, false);
    SyncLanguageStatus(comboName, index);
    return true;
}

void MainWnd::SyncLanguageStatus(const std::wstring& name, int index) {
    if (name.empty() || index < -1) {
        SM_LOG_WARN("param is invalid");
        return;
    }
    auto* combo = FindControlAs<DuiLib::CComboUI>(name.c_str());
    if (!combo) {
        SM_LOG_WARN("can not find {}", sm::ToUtf8(name));
        return;
    }
    auto* item = dynamic_cast<DuiLib::CListLabelElementUI*>(combo->GetItemAt(index));
    if (!item) {
        SM_LOG_WARN("can not find item at {}", index);
        return;
    }
    // Names are derived from the combo's name: "lang_src" uses "lang_src_status",
    // "lang_src_status_icon" and "lang_src_status_name".
    auto* status = FindControlAs<DuiLib::CContainerUI>((name + L"_status").c_str());
    if (!status) {
        SM_LOG_WARN("can not find {}_status", sm::ToUtf8(name));
        return;
    }
    DuiLib::CControlUI* icon = m_pm.FindControl((name + L"_status_icon").c_str());
    if (!icon) {
        SM_LOG_WARN("can not find {}_status_icon", sm::ToUtf8(name));
        return;
    }
    auto* label = FindControlAs<DuiLib::CLabelUI>((name + L"_status_name").c_str());
    if (!label) {
        SM_LOG_WARN("can not find {}_status_name", sm::ToUtf8(name));
        return;
    }
    icon->SetBkImage(item->GetBkImage());
    label->SetText(item->GetText());
    // The status area keeps the chosen code, and OnLanguageSelected reads it back from there.
    status->SetUserData(item->GetUserData().GetData());
}

void MainWnd::SyncEngineStatus() {
    if (engine_) engine_->SetText(EngineLabelText(Config().conf().engine()).c_str());
}

void MainWnd::OnLanguageSelected(const std::wstring& name, int index) {
    SyncLanguageStatus(name, index);
    // Both codes are read back, even though only one combo changed, so the settings always hold
    // both; nothing is written if either status area is missing.
    if (!langSrcStatus_ || !langDstStatus_) return;
    Config().conf().lang().src(sm::ToString(langSrcStatus_->GetUserData().GetData()));
    Config().conf().lang().dst(sm::ToString(langDstStatus_->GetUserData().GetData()));
    // Flush writes the changed languages to the settings file straight away.
    Config().Flush();
}

void MainWnd::Notify(DuiLib::TNotifyUI& msg) {
    if (!msg.pSender) return;
    const DuiLib::CDuiString& name = msg.pSender->GetName();
    if (msg.sType == DUI_MSGTYPE_ITEMSELECT) {
        if (name == L"lang_src" || name == L"lang_dst") {
            // For an item selection, wParam is the index of the newly selected item.
            OnLanguageSelected(name.GetData(), static_cast<int>(msg.wParam));
        }
        return;
    }
    if (msg.sType == DUI_MSGTYPE_LINK) {
        if (name == L"notice") OnNoticeLink(msg.pSender, static_cast<int>(msg.wParam));
        return;
    }
    if (msg.sType != DUI_MSGTYPE_CLICK) return;
    if (name == L"close") {
        // The close button only hides the window; the program keeps running.
        ShowWindow(false, false);
    } else if (name == L"minimize") {
        ::ShowWindow(m_hWnd, SW_MINIMIZE);
    } else if (name == L"login") {
        sm::Singleton<LoginWnd>::Instance()->ShowWindow(true, true);
    } else if (name == L"nick") {
        OpenModalPage<MainUserWnd>(m_hWnd, L"森湄翻译-信息", "create main user window failed, no enough memory");
    } else if (name == L"contact") {
        OpenModalPage<MainContactWnd>(m_hWnd, L"森湄翻译-联系", "create main contact window failed, no enough memory");
    } else if (name == L"help") {
        OnHelp();
    } else if (name == L"engine") {
        OnEngine();
    } else if (name == L"region") {
        OnRegion();
    } else if (name == L"effect") {
        OpenModalPage<MainEffectWnd>(m_hWnd, L"森湄翻译-效果", "create main effect window failed, no enough memory");
    } else if (name == L"settings") {
        // The settings page opens modally with this window as its owner.
        OpenModalPage<MainSettingsWnd>(m_hWnd, L"森湄翻译-设置",
                                       "create main settings window failed, no enough memory");
    } else if (name == L"hotkey") {
        ShowHotKeyWnd();
    } else if (name == L"launch") {
        OnLaunch();
    }
}

void MainWnd::OnNoticeLink(DuiLib::CControlUI* sender, int index) {
    auto* text = dynamic_cast<DuiLib::CTextUI*>(sender);
    if (!text) return;
    std::string url = sm::ToString(text->GetLinkContent(index).GetData());
    // On failure, the user sees a message box as well as the logged warning.
    if (sm::Http::OpenUrlWithDefaultBrowser(url)) return;
    SM_LOG_WARN("open url failed, url {}", sm::LogText(sm::ToUtf8(url)));
    CommonMsgBoxWnd::Show(m_hWnd, L"提示", L"打开协议网页失败", L"", nullptr);
}

void MainWnd::OnHelp() {
    if (sm::Http::OpenUrlWithDefaultBrowser(kHelpUrl)) return;
    SM_LOG_WARN("open url failed, url {}", kHelpUrl);
    CommonMsgBoxWnd::Show(m_hWnd, L"提示", L"打开帮助网页失败", L"", nullptr);
}

void MainWnd::OnEngine() {
    OpenModalPage<MainEngineWnd>(m_hWnd, L"森湄翻译-引擎", "create main engine window failed, no enough memory");
    // Runs after the engine page returns, so the label shows the engine as that page left it.
    SyncEngineStatus();
}

void MainWnd::OnRegion() {
    // Hidden while the overlay is open; shown again, with the activation,
    // before the overlay goes.
    MainRegionWnd::RunInPlaceOf(m_hWnd, this, [this] { HandOverTo(m_hWnd); });
    // Shown once the overlay run returns.
    ShowWindow(true, true);
}

void MainWnd::OnLaunch() {
    // A loginType of 0 means no user is signed in, so a login prompt appears instead of float
    // mode.
    UserInfo user = sm::Singleton<UserManager>::Instance()->UpdateSync();
    if (user.loginType == 0) {
        UINT code = OpenModalPage<MainLoginWnd>(m_hWnd, L"森湄翻译-登录提示",
                                                "create main login window failed, no enough memory");
        // Only code 0 from the prompt opens the login window; any other code leaves the user
        // signed out.
        if (code == 0) sm::Singleton<LoginWnd>::Instance()->ShowWindow(true, true);
        return;
    }
    // The ball shows, with the activation, before this window goes.
    sm::Singleton<ResultWnd>::Instance()->Begin();
    HideKeepingActivation();
    // The float-ball introduction is shown only while the tip flag is false; the flag is then set
    // and flushed, so later launches skip the box.
    if (Config().conf().tip()) return;
    CommonMsgBoxWnd::Show(m_hWnd, L"悬浮球功能介绍", L"左键点击悬浮球开始翻译，右键点击悬浮球修改翻译区域", L"",
                          nullptr);
    Config().conf().tip(true);
    Config().Flush();
}
