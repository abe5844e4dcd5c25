/*
 * Account operations are queued here and carried out one at a time on a worker thread; windows
 * learn the outcome through messages. Each public operation checks its argument and that the
 * worker is running, allocates a payload and pushes a typed command. CmdTh pops commands with a
 * 1000 ms timeout, runs the idle step when nothing arrives, and hands each command to Dispatch,
 * which casts the payload back by its type. PostMessageToListeners delivers messages with
 * SendMessageW from whichever thread calls it, so pointers passed in lParam refer to records that
 * live only until the call returns. Open must come before any queuing, and Close reverses it: it
 * stops and joins the thread, drops the queue and forgets the listeners.
 */
#include "logic/user_manager.h"

#include <algorithm>
#include <new>
#include <utility>

#include "logic/user_phone.h"
#include "logic/user_qq.h"
#include "logic/user_wechat.h"
#include "utils/sm_http.h"
#include "utils/sm_log.h"
#include "utils/sm_singleton.h"
#include "utils/sm_string.h"

namespace {

// How long CmdTh waits on an empty queue before running ProcessIdle. A finished browser login is
// therefore noticed within about one second, and stop_ is checked at least this often.
constexpr int kCommandWaitMs = 1000;

}  // namespace

// The three login objects are process-wide singletons; the manager keeps raw pointers to them and
// never deletes them.
UserManager::UserManager()
    : phone_(sm::Singleton<UserPhone>::Instance()),
      wechat_(sm::Singleton<UserWechat>::Instance()),
      qq_(sm::Singleton<UserQQ>::Instance()) {}

UserManager::~UserManager() {
    // The queue dies before the thread member would join it: stop here.
    stop_ = true;
    cmdThread_.Join();
}

bool UserManager::Open() {
    // A joinable thread is what "open" means. A second Open leaves the running thread and the
    // handler as they are and still reports success.
    if (cmdThread_.Joinable()) {
        SM_LOG_WARN("already open");
        return true;
    }
    // Cleared before the thread starts, otherwise CmdTh would leave its loop at once, since stop_
    // is still true after a Close.
    stop_ = false;
    if (!cmdThread_.Start([this] { CmdTh(); })) return false;
    // The HTTP client reports the server's "signed in elsewhere" code here,
    // from the thread that made the request.
    sm::Singleton<sm::Http>::Instance()->SetNeedLoginHandler([this] { NotifyListeners(WM_USER_NEED_LOGIN, 0, 0); });
    return true;
}

void UserManager::Close() {
    // Removed first, so that no new need-login message is sent through this manager while it shuts
    // down.
    sm::Singleton<sm::Http>::Instance()->SetNeedLoginHandler(nullptr);
    // No wake-up: the worker sees the flag when its command or its wait ends.
    stop_ = true;
    cmdThread_.Join();
    // The browser-login workers are stopped only after the command thread has ended, because
    // ProcessIdle on that thread still calls into them.
    wechat_->StopWorker();
    qq_->StopWorker();
    // What is still queued is never carried out, also not after a new Open.
    for (UserManagerCommand dropped; queue_.Pop(dropped, 0);) {
    }
    // Listeners are dropped last, so messages sent while the threads stop still reach the windows.
    ClearListeners();
}

void UserManager::CmdTh() {
    while (!stop_) {
        UserManagerCommand cmd;
        // A timeout with nothing queued: run the idle step, unless a stop was asked for during the
        // wait.
        if (!queue_.Pop(cmd, kCommandWaitMs)) {
            if (!stop_) ProcessIdle();
            continue;
        }
        if (stop_ && cmd.type != USER_CMD_TRANSLATE_END) break;  // dropped with its payload
        Dispatch(cmd);
    }
    // A report handed over before the stop is still built and posted (the
    // HTTP client performs what is queued before its own stop); every other
    // command still queued is dropped.
    for (UserManagerCommand cmd; queue_.Pop(cmd, 0);) {
        if (cmd.type == USER_CMD_TRANSLATE_END) Dispatch(cmd);
    }
}

// Each case casts the untyped payload back to the record that Push stored for that type, so type
// and record must match. WeChat, QQ and update commands carry a null payload, which is never read.
void UserManager::Dispatch(const UserManagerCommand& cmd) {
    const void* payload = cmd.payload.get();
    switch (cmd.type) {
        case USER_CMD_LOGOUT:
            ProcessCmdLogout(*static_cast<const UserManagerCommandLogout*>(payload));
            break;
        case USER_CMD_REQUEST_PHONE_CODE:
            ProcessCmdRequestPhoneCode(*static_cast<const UserManagerCommandRequestPhoneCode*>(payload));
            break;
        case USER_CMD_LOGIN_PHONE:
            ProcessCmdLoginPhone(*static_cast<const UserManagerCommandLoginPhone*>(payload));
            break;
        case USER_CMD_LOGIN_WECHAT:
            ProcessCmdLoginWechat();
            break;
        case USER_CMD_LOGIN_QQ:
            ProcessCmdLoginQQ();
            break;
        case USER_CMD_LOGIN_TOKEN:
            ProcessCmdLoginToken(*static_cast<const UserManagerCommandLoginToken*>(payload));
            break;
        case USER_CMD_UPDATE:
            ProcessCmdUpdate();
            break;
        case USER_CMD_TRANSLATE_END:
            ProcessCmdTranslateEnd(*static_cast<const UserManagerCommandTranslateEnd*>(payload));
            break;
        case USER_CMD_TRANSLATE_REPORT:
            ProcessCmdTranslateReport(*static_cast<const UserManagerCommandHttpPost*>(payload));
            break;
        default:
            SM_LOG_WARN("unsupported cmd type {}, not impl ?", cmd.type);
            break;
    }
}

// The queued command owns the payload from here on; it is freed when the last copy of the command
// is released.
void UserManager::Push(int type, std::shared_ptr<void> payload) {
    UserManagerCommand cmd;
    cmd.type = type;
    cmd.payload = std::move(payload);
    queue_.Push(cmd);
}

// Only emptiness is checked, so any non-empty text is queued. The nothrow allocation turns lack of
// memory into false instead of an exception.
bool UserManager::RequestPhoneCode(const std::string& phone) {
    if (phone.empty()) {
        SM_LOG_WARN("phone is invalid");
        return false;
    }
    if (!cmdThread_.Joinable()) {
        SM_LOG_WARN("not open");
        return false;
    }
    auto* payload = new (std::nothrow) UserManagerCommandRequestPhoneCode{phone};
    if (payload == nullptr) {
        SM_LOG_CRITICAL("create UserManagerCommandRequestPhoneCode failed, no enough memory");
        return false;
    }
    Push(USER_CMD_REQUEST_PHONE_CODE, std::shared_ptr<void>(payload));
    return true;
}

bool UserManager::LoginPhone(const std::string& phone, const std::string& code) {
    if (phone.empty() || code.empty()) {
        SM_LOG_WARN("phone or code is invalid");
        return false;
    }
    if (!cmdThread_.Joinable()) {
        SM_LOG_WARN("not open");
        return false;
    }
    auto* payload = new (std::nothrow) UserManagerCommandLoginPhone{phone, code};
    if (payload == nullptr) {
        SM_LOG_CRITICAL("create UserManagerCommandLoginPhone failed, no enough memory");
        return false;
    }
    Push(USER_CMD_LOGIN_PHONE, std::shared_ptr<void>(payload));
    return true;
}

bool UserManager::LoginWechat() {
    if (!cmdThread_.Joinable()) {
        SM_LOG_WARN("not open");
        return false;
    }
    // No payload: the QQ or WeChat login object holds everything the command needs.
    Push(USER_CMD_LOGIN_WECHAT, nullptr);
    return true;
}

bool UserManager::LoginQQ() {
    if (!cmdThread_.Joinable()) {
        SM_LOG_WARN("not open");
        return false;
    }
    Push(USER_CMD_LOGIN_QQ, nullptr);
    return true;
}

bool UserManager::LoginToken(const std::string& token) {
    if (token.empty()) {
        SM_LOG_WARN("token is invalid");
        return false;
    }
    if (!cmdThread_.Joinable()) {
        SM_LOG_WARN("not open");
        return false;
    }
    auto* payload = new (std::nothrow) UserManagerCommandLoginToken{token};
    if (payload == nullptr) {
        SM_LOG_CRITICAL("create UserManagerCommandLoginToken failed, no enough memory");
        return false;
    }
    Push(USER_CMD_LOGIN_TOKEN, std::shared_ptr<void>(payload));
    return true;
}

// The reason may be empty. Failure shows only in the log, because nothing is returned.
void UserManager::Logout(const std::string& reason) {
    if (!cmdThread_.Joinable()) {
        SM_LOG_WARN("not open");
        return;
    }
    auto* payload = new (std::nothrow) UserManagerCommandLogout{reason};
    if (payload == nullptr) {
        SM_LOG_ERROR("create UserManagerCommandLogout failed, no enough memory");
        return;
    }
    Push(USER_CMD_LOGOUT, std::shared_ptr<void>(payload));
}

void UserManager::Update() {
    if (!cmdThread_.Joinable()) {
        SM_LOG_WARN("not open");
        return;
    }
    Push(USER_CMD_UPDATE, nullptr);
}

// The three login objects drop their tokens before the record is cleared, so the idle step cannot
// sign the user in again from a stale token.
void UserManager::ProcessCmdLogout(const UserManagerCommandLogout& cmd) {
    phone_->Reset();
    wechat_->Reset();
    qq_->Reset();
    {
        std::lock_guard<std::mutex> lock(userLock_);
        user_ = UserInfo();
    }
    // lParam points into the payload, which lives until Dispatch returns. Because SendMessageW
    // waits for each handler, the pointer is valid while the handler runs, and a listener that
    // needs the text later must copy it.
    PostMessageToListeners(WM_USER_LOGOUT, 0, reinterpret_cast<LPARAM>(&cmd.reason));
}

void UserManager::SendUser(UINT message) {
    const UserInfo user = GetUser();
    // wParam 1 marks success. The record copy lives on this stack frame, so listeners must copy
    // what they keep.
    PostMessageToListeners(message, 1, reinterpret_cast<LPARAM>(&user));
}

void UserManager::SendFailure(UINT message, const std::wstring& error) {
    const std::string text = sm::ToString(error);
    // wParam 0 marks failure, and lParam points to the converted text, which is valid only during
    // the send.
    PostMessageToListeners(message, 0, reinterpret_cast<LPARAM>(&text));
}

void UserManager::AddListener(HWND wnd) {
    if (wnd == nullptr) {
        SM_LOG_WARN("wnd is invalid");
        return;
    }
    std::lock_guard<std::mutex> lock(listenerLock_);
    // Duplicates are refused, so each window gets every message exactly once.
    if (std::find(listeners_.begin(), listeners_.end(), wnd) != listeners_.end()) {
        SM_LOG_WARN("wnd {} is already a listener", static_cast<void*>(wnd));
        return;
    }
    listeners_.push_back(wnd);
}

void UserManager::RemoveListener(HWND wnd) {
    if (wnd == nullptr) {
        SM_LOG_WARN("wnd is invalid");
        return;
    }
    std::lock_guard<std::mutex> lock(listenerLock_);
    const auto it = std::find(listeners_.begin(), listeners_.end(), wnd);
    if (it == listeners_.end()) {
        SM_LOG_WARN("wnd {} is not a listener", static_cast<void*>(wnd));
        return;
    }
    listeners_.erase(it);
}

void UserManager::ClearListeners() {
    std::lock_guard<std::mutex> lock(listenerLock_);
    listeners_.clear();
}

void UserManager::NotifyListeners(UINT message, WPARAM wParam, LPARAM lParam) {
    PostMessageToListeners(message, wParam, lParam);
}

void UserManager::PostMessageToListeners(UINT message, WPARAM wParam, LPARAM lParam) {
    std::vector<HWND> listeners;
    {
        std::lock_guard<std::mutex> lock(listenerLock_);
        // The list is copied under the lock and sent to without holding it, so a handler that adds
        // or removes a listener cannot deadlock.
        listeners = listeners_;
    }
    for (HWND wnd : listeners) {
        // The receivers answer 0, so a failed delivery shows only in the last error.
        SetLastError(ERROR_SUCCESS);
        const LRESULT result = SendMessageW(wnd, message, wParam, lParam);
        const DWORD error = GetLastError();
        // A non-zero answer, or no error recorded, counts as delivered.
        if (result != 0 || error == ERROR_SUCCESS) continue;
        if (error == ERROR_NOT_ENOUGH_QUOTA) {
            SM_LOG_ERROR("PostMessage failed, no enough quota");
        } else {
            SM_LOG_ERROR("PostMessage failed, last error {}", error);
        }
    }
}
