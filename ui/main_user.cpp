/*
 * Opens the process-wide account manager at start-up, registers the login and main windows as its
 * listeners and queues a sign-in with the saved token. Shut-down reverses these steps.
 */
#include <string>

#include "config/config_manager.h"
#include "logic/user_manager.h"
#include "ui/main_utils.h"
#include "utils/sm_log.h"
#include "utils/sm_singleton.h"

bool InitUserManager() {
    UserManager& users = *sm::Singleton<UserManager>::Instance();
    if (!users.Open()) {
        SM_LOG_WARN("open user manager failed");
        return false;
    }
    // Both windows listen before the login is queued, so its outcome reaches them.
    users.AddListener(LoginWndHandle());
    users.AddListener(MainWndHandle());
    const std::string token = sm::Singleton<ConfigManager>::Instance()->user().token();
    if (token.empty()) {
        SM_LOG_INFO("no token, do not auto login");
        return true;
    }
    // A failed token login is only warned about; start-up still succeeds and the program runs
    // signed out.
    if (!users.LoginToken(token)) SM_LOG_WARN("login with token failed");
    return true;
}

void UninitUserManager() {
    UserManager& users = *sm::Singleton<UserManager>::Instance();
    // Listeners are cleared before Close, so nothing closing the manager posts to windows that are
    // being torn down.
    users.ClearListeners();
    users.Close();
}
