#pragma once
// The process-wide account manager (sm::Singleton<UserManager>::Instance()).
// Every account operation is queued as a command and carried out on the
// manager's own worker thread; results reach the windows as messages
// (logic/user_messages.h) sent synchronously to every registered listener.

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "logic/lexoria_types.h"
#include "logic/user_info.h"
#include "logic/user_manager_command.h"
#include "logic/user_messages.h"
#include "utils/blocking_queue.h"
#include "utils/sm_worker_thread.h"

class UserPhone;
class UserQQ;
class UserWechat;

class UserManager {
  public:
    UserManager();
    ~UserManager();
    UserManager(const UserManager&) = delete;
    UserManager& operator=(const UserManager&) = delete;

    // Starts the worker thread (true also when it runs already) and installs
    // the HTTP client's need-login handler, which sends WM_USER_NEED_LOGIN to
    // the listeners.
    bool Open();
    // Removes that handler, stops the worker thread and the QQ and WeChat
    // login workers, drops the commands still queued (the worker still builds
    // and posts the translation reports among them) and empties the listener
    // list. Messages that the stopping threads send to this thread's windows
    // meanwhile are handled.
    void Close();

    // Listener windows, in the order of registration, without duplicates.
    void AddListener(HWND wnd);
    void RemoveListener(HWND wnd);
    void ClearListeners();

    // Entry for other parts of the program (the HTTP client's "signed in
    // elsewhere" report); sends from the calling thread.
    void NotifyListeners(UINT message, WPARAM wParam, LPARAM lParam);

    // Queuing operations: true when queued; false (logged) for an empty
    // argument or when the manager is not open.
    bool RequestPhoneCode(const std::string& phone);
    bool LoginPhone(const std::string& phone, const std::string& code);
    bool LoginWechat();
    bool LoginQQ();
    bool LoginToken(const std::string& token);
    void Logout(const std::string& reason);
    void Update();

    // A copy of the current user record.
    UserInfo GetUser();
    // Refreshes the current record on the calling thread and returns it; the
    // record as it was when the refresh fails.
    UserInfo UpdateSync();
    // Asks the server for the account behind `token` and makes it the current
    // one; an empty token signs nobody in (record reset, true). On failure the
    // record is unchanged and `error` may carry the server's text for the user.
    bool GetUserInfo(const std::string& token, int loginType, std::wstring& error);

    // Reports one finished translation to the server, asynchronously. `texts`
    // maps each source line (UTF-8) to its translation (UTF-8). The report is
    // built and posted on the worker thread, with the token of the user signed
    // in at the call; reports handed over before Close are still sent. When
    // the manager is not open (or is closing) it is built on the calling thread.
    void TranslateEnd(bool ok, const std::string& logId, const std::string& errInfo, const std::string& fromLang,
                      const std::string& toLang, std::map<std::string, std::string> texts, const std::string& ocrVendor,
                      int64_t ocrTime, const std::string& transVendor, int64_t transTime, int totalLines,
                      int cacheLines);
    // The same for a finished engine task, its values taken as the result
    // window reports them: the translation log id and error where the OCR
    // ones are empty, one text per source line (a later line with the same
    // source replacing the earlier translation). The calling thread copies the
    // texts; their conversion to UTF-8 is left to the worker.
    void TranslateEnd(const LexoriaSource& task, const std::vector<LexoriaResult>& lines);

  private:
    void CmdTh();
    void Dispatch(const UserManagerCommand& cmd);
    void Push(int type, std::shared_ptr<void> payload);

    void ProcessCmdLogout(const UserManagerCommandLogout& cmd);
    void ProcessCmdRequestPhoneCode(const UserManagerCommandRequestPhoneCode& cmd);
    void ProcessCmdLoginPhone(const UserManagerCommandLoginPhone& cmd);
    void ProcessCmdLoginWechat();
    void ProcessCmdLoginQQ();
    void ProcessCmdLoginToken(const UserManagerCommandLoginToken& cmd);
    void ProcessCmdUpdate();
    void ProcessCmdTranslateEnd(const UserManagerCommandTranslateEnd& cmd);
    void ProcessCmdTranslateReport(const UserManagerCommandHttpPost& cmd);
    // Hands `report` with the current user's token to the worker thread, or
    // builds and posts it here when the worker is not running.
    void QueueReport(TranslateReport report);
    // Finishes a QQ or WeChat login once its worker holds a token.
    void ProcessIdle();

    // Success: a copy of the current record. Failure: the error text in the
    // ANSI code page.
    void SendUser(UINT message);
    void SendFailure(UINT message, const std::wstring& error);

    // Sends `message` to every listener with SendMessageW; the list lock is not
    // held while sending, so a listener may (un)register from its handler.
    void PostMessageToListeners(UINT message, WPARAM wParam, LPARAM lParam);

    std::atomic<bool> stop_{false};
    sm::WorkerThread cmdThread_;  // runs CmdTh; "open" while joinable
    BlockingQueue<UserManagerCommand> queue_;

    std::mutex listenerLock_;
    std::vector<HWND> listeners_;  // guarded by listenerLock_

    std::mutex userLock_;
    UserInfo user_;  // guarded by userLock_

    UserPhone* phone_;
    UserWechat* wechat_;
    UserQQ* qq_;
};
