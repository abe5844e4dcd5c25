/*
 * Logout confirmation. Only "ok" logs out, through the action handed to CloseAndRun, with a reason
 * text; "cancel" and "close" end with code 1.
 */
#include "ui/main_logout_wnd.h"

#include "logic/user_manager.h"
#include "utils/sm_singleton.h"

void MainLogoutWnd::Notify(DuiLib::TNotifyUI& msg) {
    if (msg.sType != DUI_MSGTYPE_CLICK || !msg.pSender) return;
    const DuiLib::CDuiString& name = msg.pSender->GetName();
    if (name == L"close" || name == L"cancel") {
        CloseAndRun(1, nullptr);
    } else if (name == L"ok") {
        CloseAndRun(0, [] { sm::Singleton<UserManager>::Instance()->Logout("user choose to logout"); });
    }
}
