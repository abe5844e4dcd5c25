#pragma once
// Window helpers.

#include <windows.h>

namespace sm {

// Gives `wnd` the icon as its big, small and second small icon.
void WndSetIcon(HWND wnd, HICON icon);

}  // namespace sm
