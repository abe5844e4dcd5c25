#include "ui/main_startup.h"

#include "config/config_manager.h"
#include "duilib/UIlib.h"
#include "ui/main_utils.h"
#include "utils/crash_handler.h"
#include "utils/sm_http.h"
#include "utils/sm_log.h"
#include "utils/sm_singleton.h"

// After the settings binding, whose XML names COM's headers would make ambiguous.
#include <objbase.h>

// The sequence is the process entry's own work: its lines name the entry.
#define SM_ENTRY_LOG(level, ...) \
    spdlog::default_logger_raw()->log(spdlog::source_loc{__FILE__, __LINE__, "wWinMain"}, level, __VA_ARGS__)
#define SM_ENTRY_INFO(...) SM_ENTRY_LOG(spdlog::level::info, __VA_ARGS__)
#define SM_ENTRY_WARN(...) SM_ENTRY_LOG(spdlog::level::warn, __VA_ARGS__)
#define SM_ENTRY_ERROR(...) SM_ENTRY_LOG(spdlog::level::err, __VA_ARGS__)

namespace {

constexpr int kHttpTimeoutMs = 3000;

bool InitCurl(const StartupSteps& steps) {
    const CURLcode code = steps.curlGlobalInit(CURL_GLOBAL_ALL);
    if (code != CURLE_OK) {
        SM_ENTRY_ERROR("curl_global_init failed with {}", static_cast<int>(code));
        return false;
    }
    SM_ENTRY_INFO("curl init ok");
    return true;
}

// Logs the outcome of one step; its result.
bool Logged(bool ok, const char* success, const char* failure) {
    if (ok && success) SM_ENTRY_INFO("{}", success);
    if (!ok) SM_ENTRY_WARN("{}", failure);
    return ok;
}

// The start-up steps after the log, each only when the earlier ones
// succeeded; true when the message loop may run.
bool StartUp(HINSTANCE instance, const StartupSteps& steps) {
    return InitCurl(steps) && Logged(steps.httpInit(kHttpTimeoutMs), nullptr, "http init failed") &&
           Logged(steps.configInit(), "config manager init ok", "init config manager failed") &&
           Logged(InitDUI(instance, steps.coInitialize), "dui init ok", "InitDUI failed") &&
           Logged(InitUserManager(), "user manager init ok", "InitUserManager failed");
}

void ShutDown() {
    UninitUserManager();
    SM_ENTRY_INFO("user manager uninit ok");
    UninitDUI();
    SM_ENTRY_INFO("dui uninit ok");
    // Writes only after a successful ConfigManager::Init: the defaults of a
    // failed start never replace the stored settings.
    sm::Singleton<ConfigManager>::Instance()->Save();
    sm::Singleton<sm::Http>::Instance()->Uninit();
    curl_global_cleanup();
    SM_ENTRY_INFO("cur uninit ok");
}

}  // namespace

StartupSteps::StartupSteps()
    : initLog(InitLog),
      curlGlobalInit(curl_global_init),
      httpInit([](int timeout) { return sm::Singleton<sm::Http>::Instance()->Init(timeout); }),
      configInit([] { return sm::Singleton<ConfigManager>::Instance()->Init(); }),
      coInitialize(::CoInitialize),
      messageLoop(DuiLib::CPaintManagerUI::MessageLoop) {}

int RunProcess(HINSTANCE instance, const StartupSteps& steps) {
    bool ok = steps.initLog();
    if (ok) {
        SM_ENTRY_INFO("log init ok");
        InstallCrashHandler();
        ok = StartUp(instance, steps);
    } else {
        OutputDebugStringA("InitLog failed\n");
    }
    if (ok) {
        SM_ENTRY_INFO("msg loop begin");
        steps.messageLoop();
        SM_ENTRY_INFO("msg loop end");
    }
    ShutDown();
    SM_ENTRY_INFO("log uninit ok");
    return 0;
}
