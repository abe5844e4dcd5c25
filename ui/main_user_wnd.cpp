#include "ui/main_user_wnd.h"

#include <string>

#include "logic/user_manager.h"
#include "ui/main_logout_wnd.h"
#include "ui/modal_page.h"
#include "utils/sm_log.h"
#include "utils/sm_singleton.h"
#include "utils/sm_string.h"

bool MainUserWnd::Init() {
    nick_ = FindControlAs<DuiLib::CLabelUI>(L"nick");
    id_ = FindControlAs<DuiLib::CLabelUI>(L"id");
    logout_ = FindControlAs<DuiLib::CButtonUI>(L"logout");
    if (!nick_ || !id_ || !logout_) {
        SM_LOG_WARN("some control is not found");
        return false;
    }
    ShowUserInfo(sm::Singleton<UserManager>::Instance()->GetUser());
    return true;
}

void MainUserWnd::ShowUserInfo(const UserInfo& user) {
    bool signedIn = user.loginType != 0;
    nick_->SetText(signedIn ? sm::ToWString(user.nickname).c_str() : L"");
    id_->SetText((L"ID: " + (signedIn ? sm::ToWString(user.userId) : std::wstring())).c_str());
    logout_->SetVisible(signedIn);
}

void MainUserWnd::Notify(DuiLib::TNotifyUI& msg) {
    if (msg.sType != DUI_MSGTYPE_CLICK || !msg.pSender || IsClosing()) return;
    const DuiLib::CDuiString& name = msg.pSender->GetName();
    if (name == L"close") {
        CloseAndRun(1, nullptr);
    } else if (name == L"logout") {
        ConfirmLogout();
    }
}

void MainUserWnd::ConfirmLogout() {
    auto* page =
        CreateModalPage<MainLogoutWnd>(m_hWnd, L"森湄翻译-信息", "create main logout window failed, no enough memory");
    if (!page) return;  // this page stays as it is
    // Confirmed (0), this page closes after the logout page and its owner
    // takes the keyboard; otherwise this page comes back. Either is shown or
    // activated before the logout page goes.
    HWND self = m_hWnd;
    const auto next = [self](UINT code) { HandOverTo(code == 0 ? ::GetWindow(self, GW_OWNER) : self); };
    if (RunModalPageInPlaceOf(*page, *this, next) == 0) {
        CloseAndRun(1, nullptr);
        return;
    }
    ShowWindow(true, true);
}
