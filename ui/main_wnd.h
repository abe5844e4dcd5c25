#pragma once
// MainWnd: the launcher window. It shows the home notice, the source and
// target languages, the recognition engine, the account area and the buttons
// of the settings pages; "launch" hides it and puts the program into float
// mode (ResultWnd::Begin). Showing it again ends float mode. It listens to
// the account manager's messages and owns the tray icon, whose menu is the
// way to end the program; its own close button only hides it.

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "logic/user_info.h"
#include "ui/common_wnd.h"
#include "utils/sm_singleton.h"

// The tray icon's callback message (WM_APP + 3).
constexpr UINT WM_TRAY_ICON = WM_APP + 3;
// A tray icon notification handed on to the message loop (same parameters).
constexpr UINT WM_TRAY_EVENT = WM_APP + 4;

class MainWnd : public CommonWnd, public sm::Singleton<MainWnd> {
  public:
    MainWnd();

    LPCWSTR GetWindowClassName() const override { return L"sunmere_main_wnd"; }
    void Notify(DuiLib::TNotifyUI& msg) override;

    // Hides the window, then closes it with `code` (shut-down); nothing when
    // there is no window.
    void Close(UINT code);
    void ShowHotKeyWnd();
    // Tells of a configured hot key that another program holds; only the
    // first call of the process looks.
    void CheckHotKey();

    // The tray icon: its record is all zero while no icon is installed.
    bool InitTray();
    void UninitTray();
    LRESULT OnTray(WPARAM wParam, LPARAM lParam);
    const NOTIFYICONDATAW& TrayRecord() const { return m_tray; }
    // The tray's exit up to the wait for the transfers in flight: the
    // program's windows hide and no box or page opens any more
    // (ui/program_exit.h), the icon goes, float mode ends.
    void PrepareExit();

  protected:
    LPCWSTR GetSkinFile() const override { return L"main/ui.xml"; }
    void InitWindow() override;
    LRESULT OnDestroy() override;
    bool HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) override;

  private:
    bool Init();
    void ShowHomeNotice();
    // Selects the configured language in the combo (the first item when none
    // matches) without a notification; false when there is no such combo.
    bool InitLanguage(LPCWSTR comboName, const std::string& code);
    // Copies the combo's item at `index` into the combo's status area.
    void SyncLanguageStatus(const std::wstring& name, int index);
    void SyncEngineStatus();
    void ShowUserInfo(const UserInfo& user);

    void OnLanguageSelected(const std::wstring& name, int index);
    void OnNoticeLink(DuiLib::CControlUI* sender, int index);
    void OnHelp();
    void OnEngine();
    void OnRegion();
    void OnLaunch();
    void TrayMenu();
    // The window made foreground while the tray menu is open.
    HWND TrayMenuForeground() const;
    // Opens the tray menu at `pt`; its command, or 0.
    UINT RunTrayMenu(HMENU popup, POINT pt);

    void OnLogin(WPARAM wParam, LPARAM lParam);
    void OnLogout(LPARAM lParam);
    void OnUserInfo(WPARAM wParam, LPARAM lParam);
    void OnKick();
    // Keeps the user's token in the settings file.
    void StoreToken(const std::string& token);

    NOTIFYICONDATAW m_tray;
    DuiLib::CTextUI* notice_ = nullptr;
    DuiLib::CButtonUI* login_ = nullptr;
    DuiLib::CButtonUI* nick_ = nullptr;
    DuiLib::CButtonUI* contact_ = nullptr;
    DuiLib::CButtonUI* help_ = nullptr;
    DuiLib::CButtonUI* settings_ = nullptr;
    DuiLib::CContainerUI* langSrcStatus_ = nullptr;
    DuiLib::CContainerUI* langDstStatus_ = nullptr;
    DuiLib::CButtonUI* engine_ = nullptr;
};
