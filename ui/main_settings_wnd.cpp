/*
 * Shows the running version, opens the agreement and policy links from the skin, and checks the
 * server for a newer version. CheckVersion sends an async request whose callback puts the reply
 * body in a heap string and posts it through the shared VersionTarget that InitWindow binds to
 * this window. HandleCustomMessage routes that message to OnVersion, which takes ownership of the
 * string. OnVersion drops failed, empty or refused replies and hands the rest to ShowResultPage.
 * showingResult_ is shared between OnVersion and ShowResultPage, and OnDestroy drains replies
 * still queued for the target.
 */
#include "ui/main_settings_wnd.h"

#include <new>

#include "ui/main_noupdate_wnd.h"
#include "ui/main_update_wnd.h"
#include "ui/modal_page.h"
#include "ui/version_reply.h"
#include "utils/sm_env.h"
#include "utils/sm_http.h"
#include "utils/sm_log.h"
#include "utils/sm_log_text.h"
#include "utils/sm_singleton.h"
#include "utils/sm_string.h"

void MainSettingsWnd::InitWindow() {
    // CheckVersion does nothing until this target exists, so checks only start once the window has
    // its handle.
    target_ = std::make_shared<VersionTarget>(m_hWnd);
    if (auto* ver = FindControlAs<DuiLib::CLabelUI>(L"ver")) {
        ver->SetText((L"版本信息：" + sm::ToWString(sm::VersionString())).c_str());
    }
}

LRESULT MainSettingsWnd::OnDestroy() {
    if (target_) {
        // Detaching first means a reply arriving after this point is refused by Post rather than
        // queued to a dead window.
        int dropped = target_->DetachAndDrain(WM_VERSION_INFO);
        if (dropped > 0) SM_LOG_INFO("{} version replies dropped, the settings page is closing", dropped);
    }
    return CommonWnd::OnDestroy();
}

bool MainSettingsWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
    // Other messages are not claimed, so they fall through to the caller's handling.
    if (uMsg != WM_VERSION_INFO) return false;
    OnVersion(wParam, lParam);
    lRes = 0;
    return true;
}

void MainSettingsWnd::Notify(DuiLib::TNotifyUI& msg) {
    // Once the page is closing, further clicks and links are ignored, so no new check or second
    // close starts.
    if (!msg.pSender || IsClosing()) return;
    const DuiLib::CDuiString& name = msg.pSender->GetName();
    if (msg.sType == DUI_MSGTYPE_LINK) {
        if (name == L"protocol" || name == L"policy") OpenLink(msg);
        return;
    }
    if (msg.sType != DUI_MSGTYPE_CLICK) return;
    if (name == L"close") {
        CloseAndRun(1, nullptr);
    } else if (name == L"check") {
        CheckVersion();
    }
}

void MainSettingsWnd::OpenLink(DuiLib::TNotifyUI& msg) {
    auto* text = dynamic_cast<DuiLib::CTextUI*>(msg.pSender);
    if (!text) return;
    // For a link notification, wParam holds the index of the clicked link inside the text control.
    std::string url = sm::ToString(text->GetLinkContent(static_cast<int>(msg.wParam)).Str());
    if (!sm::Http::OpenUrlWithDefaultBrowser(url)) SM_LOG_WARN("open url failed, url {}", sm::ToUtf8(url));
}

void MainSettingsWnd::CheckVersion() {
    if (!target_) return;
    // The callback holds the target, not the page: a reply that comes after
    // the page has gone is freed on the response thread.
    std::shared_ptr<VersionTarget> target = target_;
    // Only the success flag and the response body are used; the other reply fields are ignored.
    auto done = [target](bool success, const std::string&, int, const std::string& response, const std::string&,
                         const std::string&, int) {
        // A nothrow allocation yields null instead of throwing on the response thread, so a failed
        // copy is only logged.
        std::unique_ptr<std::string> copy(new (std::nothrow) std::string(response));
        if (!copy) {
            SM_LOG_ERROR("new json failed, no enough memory");
            return;
        }
        // The success flag becomes wParam 1 or 0, and ownership of the string moves into Post.
        if (!target->Post(WM_VERSION_INFO, success ? 1 : 0, std::move(copy))) {
            SM_LOG_INFO("version reply dropped, the settings page is gone");
        }
    };
    sm::Singleton<sm::Http>::Instance()->GetAsync(done, sm::ServerUrl("/app/update"), {{"Access-Token", ""}}, -1, true);
}

void MainSettingsWnd::OnVersion(WPARAM wParam, LPARAM lParam) {
    if (!lParam) {
        SM_LOG_WARN("ver is invalid");
        return;
    }
    // Ownership is taken before any check, so every early return below still frees the posted
    // string.
    std::unique_ptr<std::string> owned(reinterpret_cast<std::string*>(lParam));
    const std::string text = std::move(*owned);
    // The body now lives in the local copy, so the heap string is freed straight away.
    owned.reset();
    if (showingResult_ || IsClosing()) {
        // A second check answered while the first one's page is open: that
        // page decides, and this page closes with it.
        SM_LOG_INFO("version reply dropped, a result page is open");
        return;
    }
    // wParam 0 means the request itself failed; the body is logged for diagnosis and the page
    // stays open.
    if (wParam == 0) {
        SM_LOG_WARN("check version failed, \r\n{}", sm::LogText(text));
        return;
    }
    if (text.empty()) {
        SM_LOG_WARN("json is empty");
        return;
    }
    // Only a refused reply stops here; any other kind goes on to the result page.
    VersionReply reply = ReadVersionReply(text);
    if (reply.kind == VersionReply::Kind::kRefused) {
        // This page stays visible for another try.
        SM_LOG_WARN("parse version info failed, code {}, msg {}", reply.code, sm::LogText(reply.msg));
        return;
    }
    // A true result from IsNewerVersion opens the update page with the reply's texts; false opens
    // the no-update page.
    ShowResultPage(IsNewerVersion(reply, sm::VersionNumber()), reply.versionName, reply.desc, reply.downloadUrl);
}

void MainSettingsWnd::ShowResultPage(bool newer, const std::string& versionName, const std::string& desc,
                                     const std::string& downloadUrl) {
    // Stays null when the page cannot be made, and that failure message is passed along for
    // logging.
    CommonWnd* page = nullptr;
    if (newer) {
        page = CreateModalPage<MainUpdateWnd>(m_hWnd, L"森湄翻译-有更新",
                                              "create main update window failed, no enough memory", versionName, desc,
                                              downloadUrl);
    } else {
        page = CreateModalPage<MainNoUpdateWnd>(m_hWnd, L"森湄翻译-无更新",
                                                "create main no update window failed, no enough memory");
    }
    if (!page) return;  // this page stays visible
    // Set before the modal run, so OnVersion drops any reply that arrives while the result page is
    // open.
    showingResult_ = true;
    HWND self = m_hWnd;
    // This page closes after the result page: its owner takes the keyboard
    // from the result page, before that goes.
    RunModalPageInPlaceOf(*page, *this, [self](UINT) { HandOverTo(::GetWindow(self, GW_OWNER)); });
    // Destroyed with its owner meanwhile (shut-down): this object is gone too.
    if (!::IsWindow(self)) return;
    // Cleared before closing, so the flag only covers the time a result page is shown.
    showingResult_ = false;
    // Closes with code 1, the same code as the page's own close button.
    CloseAndRun(1, nullptr);
}
