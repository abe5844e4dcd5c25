/*
 * Shows the two-button box and routes its clicks. Show creates the page, fills in the texts,
 * stores the three actions and runs the page modally until it closes. InitWindow finds the four
 * controls once the skin is attached; a missing one stays null and is skipped. Notify maps the
 * close, ok and cancel clicks to CloseAndRun with code 1 and the matching action, moved out of its
 * member.
 */
#include "ui/common_msgbox2_wnd.h"

#include "ui/modal_page.h"
#include "ui/program_exit.h"

void CommonMsgBox2Wnd::Show(HWND parent, const std::wstring& title, const std::wstring& message,
                            const std::wstring& okText, std::function<void()> onOk, const std::wstring& cancelText,
                            std::function<void()> onCancel, std::function<void()> onClose) {
    // While exiting, it returns before any window exists, so no action runs.
    if (RefuseBoxWhileExiting(title, message)) return;
    CommonMsgBox2Wnd* box = CreateModalPage<CommonMsgBox2Wnd>(parent, L"森湄翻译-对话框2",
                                                              "create CommonMsgBox2Wnd failed, no enough memory");
    // When creation fails the actions are dropped without running.
    if (!box) return;
    if (box->title_) box->title_->SetText(title.c_str());
    if (box->msg_) box->msg_->SetText(message.c_str());
    SetTextUnlessEmpty(box->ok_, okText);
    box->onOk_ = std::move(onOk);
    SetTextUnlessEmpty(box->cancel_, cancelText);
    box->onCancel_ = std::move(onCancel);
    box->onClose_ = std::move(onClose);
    RunModalPage(*box, ModalIcon::kNone);
}

void CommonMsgBox2Wnd::InitWindow() {
    title_ = FindControlAs<DuiLib::CLabelUI>(L"title");
    msg_ = FindControlAs<DuiLib::CTextUI>(L"msg");
    ok_ = FindControlAs<DuiLib::CButtonUI>(L"ok");
    cancel_ = FindControlAs<DuiLib::CButtonUI>(L"cancel");
}

void CommonMsgBox2Wnd::Notify(DuiLib::TNotifyUI& msg) {
    // Only clicks with a sender matter; any other notification is ignored.
    if (msg.sType != DUI_MSGTYPE_CLICK || !msg.pSender) return;
    const DuiLib::CDuiString& name = msg.pSender->GetName();
    if (name == L"close") {
        CloseAndRun(1, std::move(onClose_));
    } else if (name == L"ok") {
        CloseAndRun(1, std::move(onOk_));
    } else if (name == L"cancel") {
        CloseAndRun(1, std::move(onCancel_));
    }
}
