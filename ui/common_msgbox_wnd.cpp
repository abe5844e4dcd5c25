/*
 * The one-button flow: Show creates the page, sets title, message and button text, keeps onOk and
 * runs the page modally. Notify closes with code 1 on either click, handing over the action only
 * for the ok button.
 */
#include "ui/common_msgbox_wnd.h"

#include "ui/modal_page.h"
#include "ui/program_exit.h"

void CommonMsgBoxWnd::Show(HWND parent, const std::wstring& title, const std::wstring& message,
                           const std::wstring& okText, std::function<void()> onOk) {
    if (RefuseBoxWhileExiting(title, message)) return;
    CommonMsgBoxWnd* box =
        CreateModalPage<CommonMsgBoxWnd>(parent, L"森湄翻译-对话框", "create CommonMsgBoxWnd failed, no enough memory");
    if (!box) return;
    if (box->title_) box->title_->SetText(title.c_str());
    if (box->msg_) box->msg_->SetText(message.c_str());
    SetTextUnlessEmpty(box->ok_, okText);
    box->onOk_ = std::move(onOk);
    RunModalPage(*box, ModalIcon::kNone);
}

void CommonMsgBoxWnd::InitWindow() {
    title_ = FindControlAs<DuiLib::CLabelUI>(L"title");
    msg_ = FindControlAs<DuiLib::CTextUI>(L"msg");
    ok_ = FindControlAs<DuiLib::CButtonUI>(L"ok");
}

void CommonMsgBoxWnd::Notify(DuiLib::TNotifyUI& msg) {
    if (msg.sType != DUI_MSGTYPE_CLICK || !msg.pSender) return;
    const DuiLib::CDuiString& name = msg.pSender->GetName();
    if (name == L"close") {
        // The close button passes no action, so onOk never runs this way.
        CloseAndRun(1, nullptr);
    } else if (name == L"ok") {
        CloseAndRun(1, std::move(onOk_));
    }
}
