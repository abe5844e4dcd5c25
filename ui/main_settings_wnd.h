#pragma once
// MainSettingsWnd: the information page of the settings. It shows the running
// version, opens the user agreement and the privacy policy (their addresses
// are links of the skin), and asks the API server for a newer version. The
// reply comes back as WM_VERSION_INFO; the page then opens the update or the
// no-update page and closes with it.

#include <windows.h>

#include <memory>
#include <string>

#include "ui/common_wnd.h"
#include "ui/reply_target.h"

// Posted to the settings page with a version check's outcome. wParam: 1 when
// the request succeeded, 0 when it failed. lParam: a std::string made with new
// holding the reply body (never null from the check). The receiving window
// owns and deletes it; one still queued when the page is destroyed is deleted
// then.
constexpr UINT WM_VERSION_INFO = WM_USER + 300;

class MainSettingsWnd : public CommonWnd {
  public:
    LPCWSTR GetWindowClassName() const override { return L"sunmere_main_settings_wnd"; }
    void Notify(DuiLib::TNotifyUI& msg) override;

  protected:
    LPCWSTR GetSkinFile() const override { return L"main/settings.xml"; }
    void InitWindow() override;
    LRESULT OnDestroy() override;
    bool HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) override;

  private:
    using VersionTarget = ReplyTarget<std::string>;

    // Queues GET "/app/update"; its reply is posted to this page for as long
    // as the page is there.
    void CheckVersion();
    void OnVersion(WPARAM wParam, LPARAM lParam);
    // Opens the update or the no-update page for the reply, this page hidden
    // while it shows, then closes this page. Stays as it is when the page
    // cannot be made.
    void ShowResultPage(bool newer, const std::string& versionName, const std::string& desc,
                        const std::string& downloadUrl);
    void OpenLink(DuiLib::TNotifyUI& msg);

    std::shared_ptr<VersionTarget> target_;
    bool showingResult_ = false;
};
