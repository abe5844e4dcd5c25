/*
 * Ends the contact page with code 1 on either "close" or "qq".
 */
#include "ui/main_contact_wnd.h"

void MainContactWnd::Notify(DuiLib::TNotifyUI& msg) {
    if (msg.sType != DUI_MSGTYPE_CLICK || !msg.pSender) return;
    const DuiLib::CDuiString& name = msg.pSender->GetName();
    if (name == L"close" || name == L"qq") CloseAndRun(1, nullptr);
}
