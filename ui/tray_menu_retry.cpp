/*
 * Decides from how a tray menu ended whether it opens once more.
 */
#include "ui/tray_menu_retry.h"

bool TrayMenuOpensAgain(UINT command, bool cancelled, bool userInput, int64_t openMs) {
    return command == 0 && cancelled && !userInput && openMs <= kTrayMenuShellCancelMs;
}
