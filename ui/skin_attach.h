#pragma once
// The start of a skinned window of its own (not a CommonWnd): the paint
// manager on the window and the skin's tree attached to it.

#include <windows.h>

#include "duilib/UIlib.h"

// Initialises `pm` on `wnd`, builds `skin` and attaches the tree. False when
// the skin cannot be built: then `failure` is logged as a warning and the
// thread's message loop is told to end (PostQuitMessage(0)).
bool AttachSkin(DuiLib::CPaintManagerUI& pm, HWND wnd, LPCWSTR skin, const char* failure);
