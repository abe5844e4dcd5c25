/*
 * Process entry: opens the log and writes two info lines, or reports an InitLog failure to the
 * debugger output; it returns 0 either way.
 */
#include <windows.h>

#include "logic/main_utils.h"
#include "utils/sm_log.h"

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPWSTR /*command_line*/, int /*show*/) {
    if (!InitLog()) {
        OutputDebugStringA("InitLog failed\n");
        return 0;
    }
    SM_LOG_INFO("log init ok");
    SM_LOG_INFO("log uninit ok");
    return 0;
}
