/*
 * Drives the login window. Init finds the seven controls, Notify routes clicks and the agreement
 * link to handlers, and HandleCustomMessage takes the countdown timer and the user messages.
 * Requesting a code disables the phone field and the code button and starts a one-second timer
 * counting down from kCountdownSeconds; the last tick, a failed request reported by message, or a
 * login ends it. Logins go through the UserManager singleton, and a login message with nonzero
 * wParam hides the window while zero gives the controls back.
 */
#include "ui/login_wnd.h"

#include "logic/user_manager.h"
#include "logic/user_messages.h"
#include "ui/common_msgbox_wnd.h"
#include "ui/login_phone_check.h"
#include "utils/sm_http.h"
#include "utils/sm_log.h"
#include "utils/sm_string.h"

namespace {

const wchar_t kGenCodeText[] = L"获取验证码";

UserManager& Users() { return *sm::Singleton<UserManager>::Instance(); }

}  // namespace

void LoginWnd::Close(UINT code) {
    // A window that is already gone is left alone; otherwise it is hidden before the base close.
    if (!::IsWindow(m_hWnd)) return;
    ShowWindow(false, false);
    CWindowWnd::Close(code);
}

void LoginWnd::InitWindow() {
    // A missing control ends the thread's message loop through PostQuitMessage.
    if (Init()) return;
    SM_LOG_WARN("init login window failed");
    ::PostQuitMessage(0);
}

bool LoginWnd::Init() {
    phone_ = FindControlAs<DuiLib::CEditUI>(L"phone");
    code_ = FindControlAs<DuiLib::CEditUI>(L"code");
    gencode_ = FindControlAs<DuiLib::CButtonUI>(L"gencode");
    login_ = FindControlAs<DuiLib::CButtonUI>(L"login");
    agree_ = FindControlAs<DuiLib::COptionUI>(L"agree");
    wechat_ = FindControlAs<DuiLib::CButtonUI>(L"wechat");
    qq_ = FindControlAs<DuiLib::CButtonUI>(L"qq");
    // All seven controls must exist, since the handlers use them without checking.
    if (!phone_ || !code_ || !gencode_ || !login_ || !agree_ || !wechat_ || !qq_) {
        SM_LOG_WARN("some control is not found");
        return false;
    }
    return true;
}

bool LoginWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
    lRes = 0;
    if (!phone_) return false;  // no skin: the program is ending
    switch (uMsg) {
        case WM_TIMER:
            // Timers the controls start on this window stay the paint manager's.
            if (wParam != kCountdownTimer) return false;
            OnTimer();
            return true;
        case WM_USER_PHONE_CODE:
            OnRequestCode(wParam, lParam);
            return true;
        case WM_USER_LOGIN:
            OnLogin(wParam);
            return true;
        case WM_USER_LOGOUT:
            OnLogout();
            return true;
        // Taken so it goes no further, with nothing done.
        case WM_USER_INFO:
            return true;
        default:
            return false;
    }
}

void LoginWnd::Notify(DuiLib::TNotifyUI& msg) {
    if (!msg.pSender || !phone_) return;
    const DuiLib::CDuiString& name = msg.pSender->GetName();
    if (msg.sType == DUI_MSGTYPE_LINK) {
        // A link notification carries the link's index in wParam.
        if (name == L"agreement") OnAgree(static_cast<int>(msg.wParam));
        return;
    }
    if (msg.sType != DUI_MSGTYPE_CLICK) return;
    if (name == L"close") {
        // The close button only hides the window; it is not destroyed.
        ShowWindow(false, false);
    } else if (name == L"minimize") {
        ::ShowWindow(m_hWnd, SW_MINIMIZE);
    } else if (name == L"gencode") {
        OnGenCode();
    } else if (name == L"login") {
        OnLoginPhone();
    } else if (name == L"wechat") {
        OnLoginWechat();
    } else if (name == L"qq") {
        OnLoginQQ();
    }
}

std::string LoginWnd::PhoneText() const { return sm::ToString(phone_->GetText().Str()); }

void LoginWnd::ShowBox(const std::wstring& message) { CommonMsgBoxWnd::Show(m_hWnd, L"提示", message, L"", nullptr); }

void LoginWnd::OnGenCode() {
    std::string phone = PhoneText();
    if (!IsPhoneValid(phone)) {
        SM_LOG_WARN("phone is invalid");
        ShowBox(L"手机号无效");
        return;
    }
    if (!Users().RequestPhoneCode(phone)) {
        SM_LOG_WARN("request code failed");
        ShowBox(L"获取验证码失败");
        return;
    }
    // The controls are locked only after the request went through; the code button shows the
    // seconds left.
    phone_->SetEnabled(false);
    gencode_->SetEnabled(false);
    countdown_ = kCountdownSeconds;
    gencode_->SetText(std::to_wstring(countdown_).c_str());
    if (!::SetTimer(m_hWnd, kCountdownTimer, 1000, nullptr)) {
        SM_LOG_ERROR("SetTimer failed, last error {}", ::GetLastError());
    }
}

void LoginWnd::OnTimer() {
    // From 3, the ticks show 2 and then 1; at 0 the timer is killed and the controls come back.
    --countdown_;
    if (countdown_ > 0) {
        gencode_->SetText(std::to_wstring(countdown_).c_str());
        return;
    }
    // The controls are restored only when the timer was really killed.
    if (StopCountdown()) EndCountdownControls();
}

bool LoginWnd::StopCountdown() {
    if (::KillTimer(m_hWnd, kCountdownTimer)) return true;
    SM_LOG_ERROR("KillTimer failed, last error {}", ::GetLastError());
    return false;
}

void LoginWnd::EndCountdownControls() {
    phone_->SetEnabled(true);
    gencode_->SetEnabled(true);
    gencode_->SetText(kGenCodeText);
}

void LoginWnd::OnLoginPhone() {
    std::string phone = PhoneText();
    if (!IsPhoneValid(phone)) {
        SM_LOG_WARN("phone is invalid");
        ShowBox(L"手机号无效");
        return;
    }
    if (code_->GetText().IsEmpty()) {
        SM_LOG_WARN("code is invalid");
        ShowBox(L"请输入验证码");
        return;
    }
    if (!agree_->IsSelected()) {
        SM_LOG_WARN("agreement is not selected");
        ShowBox(L"需要同意《用户协议》和《隐私政策》才能进行手机验证码登录");
        return;
    }
    // Any running countdown ends before the login call.
    StopCountdown();
    countdown_ = 0;
    if (!Users().LoginPhone(phone, sm::ToString(code_->GetText().Str()))) {
        SM_LOG_WARN("login with phone failed");
        ShowBox(L"手机验证码登录失败");
        return;
    }
    // After a successful call everything stays disabled until the login message arrives for
    // OnLogin.
    SetAllEnabled(false);
    gencode_->SetText(kGenCodeText);
}

void LoginWnd::OnLoginQQ() {
    if (!agree_->IsSelected()) {
        SM_LOG_WARN("agreement is not selected");
        ShowBox(L"需要同意《用户协议》和《隐私政策》才能进行QQ登录");
        return;
    }
    if (Users().LoginQQ()) {
        ShowWindow(false, false);
        return;
    }
    SM_LOG_WARN("login with qq failed");
    ShowBox(L"QQ登录失败");
}

void LoginWnd::OnLoginWechat() {
    if (!agree_->IsSelected()) {
        SM_LOG_WARN("agreement is not selected");
        ShowBox(L"需要同意《用户协议》和《隐私政策》才能进行微信登录");
        return;
    }
    if (Users().LoginWechat()) {
        ShowWindow(false, false);
        return;
    }
    SM_LOG_WARN("login with wechat failed");
    ShowBox(L"微信登录失败");
}

void LoginWnd::OnAgree(int linkIndex) {
    auto* agreement = FindControlAs<DuiLib::CTextUI>(L"agreement");
    if (!agreement) return;
    std::string url = sm::ToString(agreement->GetLinkContent(linkIndex).Str());
    if (sm::Http::OpenUrlWithDefaultBrowser(url)) return;
    SM_LOG_WARN("open url failed, url {}", sm::ToUtf8(url));
    ShowBox(L"打开协议网页失败");
}

void LoginWnd::OnRequestCode(WPARAM wParam, LPARAM lParam) {
    // Only wParam 0 is handled; lParam, when set, points to the text shown in the box.
    if (wParam != 0) return;
    if (!StopCountdown()) return;  // the countdown had ended: nothing to report
    const auto* error = reinterpret_cast<const std::string*>(lParam);
    ShowBox(error ? sm::ToWString(*error) : std::wstring());
    EndCountdownControls();
}

void LoginWnd::OnLogin(WPARAM wParam) {
    // A nonzero wParam hides the window.
    if (wParam != 0) {
        ShowWindow(false, false);
        return;
    }
    // Zero stops the countdown and enables every control again.
    StopCountdown();
    ResetControls();
}

void LoginWnd::OnLogout() {
    // Logout also empties both fields and clears the agreement.
    ResetControls();
    phone_->SetText(L"");
    code_->SetText(L"");
    agree_->Selected(false);
}

void LoginWnd::ResetControls() {
    SetAllEnabled(true);
    gencode_->SetText(kGenCodeText);
}

void LoginWnd::SetAllEnabled(bool enabled) {
    // The casts bring the seven pointers to one type so they fit a single initializer list.
    for (DuiLib::CControlUI* control :
         {static_cast<DuiLib::CControlUI*>(phone_), static_cast<DuiLib::CControlUI*>(code_),
          static_cast<DuiLib::CControlUI*>(gencode_), static_cast<DuiLib::CControlUI*>(login_),
          static_cast<DuiLib::CControlUI*>(agree_), static_cast<DuiLib::CControlUI*>(wechat_),
          static_cast<DuiLib::CControlUI*>(qq_)}) {
        control->SetEnabled(enabled);
    }
}
