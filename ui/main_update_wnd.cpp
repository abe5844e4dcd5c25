/*
 * Shows the name and description of a newer version, taken from the three strings held since
 * construction. The close button closes the page with code 1. The download button opens the stored
 * address in the default browser and leaves the page open; a failure is only logged.
 */
#include "ui/main_update_wnd.h"

#include <utility>

#include "utils/sm_http.h"
#include "utils/sm_log.h"
#include "utils/sm_log_text.h"
#include "utils/sm_string.h"

MainUpdateWnd::MainUpdateWnd(std::string versionName, std::string desc, std::string downloadUrl)
    : versionName_(std::move(versionName)), desc_(std::move(desc)), downloadUrl_(std::move(downloadUrl)) {}

void MainUpdateWnd::InitWindow() {
    if (auto* ver = FindControlAs<DuiLib::CLabelUI>(L"ver")) {
        ver->SetText((L"发现新版本：" + sm::ToWString(versionName_)).c_str());
    }
    if (auto* info = FindControlAs<DuiLib::CLabelUI>(L"info")) info->SetText(sm::ToWString(desc_).c_str());
}

void MainUpdateWnd::Notify(DuiLib::TNotifyUI& msg) {
    if (msg.sType != DUI_MSGTYPE_CLICK || !msg.pSender) return;
    const DuiLib::CDuiString& name = msg.pSender->GetName();
    if (name == L"close") {
        CloseAndRun(1, nullptr);
    } else if (name == L"download") {
        if (!sm::Http::OpenUrlWithDefaultBrowser(downloadUrl_))
            SM_LOG_WARN("open url failed, url {}", sm::LogText(downloadUrl_));
    }
}
