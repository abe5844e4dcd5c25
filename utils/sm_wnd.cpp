/*
 * Gives a window one icon handle for its big, small and second small icon through three WM_SETICON
 * messages, and logs a null window.
 */
#include "utils/sm_wnd.h"

#include "utils/sm_log.h"

namespace sm {

void WndSetIcon(HWND wnd, HICON icon) {
    if (!wnd) {
        SM_LOG_WARN("wnd is invalid");
        return;
    }
    const LPARAM lparam = reinterpret_cast<LPARAM>(icon);
    SendMessageW(wnd, WM_SETICON, ICON_BIG, lparam);
    SendMessageW(wnd, WM_SETICON, ICON_SMALL, lparam);
    SendMessageW(wnd, WM_SETICON, ICON_SMALL2, lparam);
}

}  // namespace sm
