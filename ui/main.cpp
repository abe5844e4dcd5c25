/*
 * Entry point: runs StartupSteps through RunProcess and returns its result.
 */
#include <windows.h>

#include "ui/main_startup.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPWSTR /*command_line*/, int /*show*/) {
    return RunProcess(instance, StartupSteps());
}
