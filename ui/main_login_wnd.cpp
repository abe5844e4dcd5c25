/*
 * Answers the login hint: "now" ends with code 0; "later" and "close" end with code 1.
 */
#include "ui/main_login_wnd.h"

void MainLoginWnd::Notify(DuiLib::TNotifyUI& msg) {
    if (msg.sType != DUI_MSGTYPE_CLICK || !msg.pSender) return;
    const DuiLib::CDuiString& name = msg.pSender->GetName();
    if (name == L"close" || name == L"later") {
        CloseAndRun(1, nullptr);
    } else if (name == L"now") {
        CloseAndRun(0, nullptr);
    }
}
