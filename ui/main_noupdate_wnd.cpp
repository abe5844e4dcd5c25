/*
 * Puts the running version into the "ver" label when the skin has one. Both "ok" and "close" end
 * the page with code 1.
 */
#include "ui/main_noupdate_wnd.h"

#include "utils/sm_env.h"
#include "utils/sm_string.h"

void MainNoUpdateWnd::InitWindow() {
    if (auto* ver = FindControlAs<DuiLib::CLabelUI>(L"ver")) ver->SetText(sm::ToWString(sm::VersionString()).c_str());
}

void MainNoUpdateWnd::Notify(DuiLib::TNotifyUI& msg) {
    if (msg.sType != DUI_MSGTYPE_CLICK || !msg.pSender) return;
    const DuiLib::CDuiString& name = msg.pSender->GetName();
    if (name == L"close" || name == L"ok") CloseAndRun(1, nullptr);
}
