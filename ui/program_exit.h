#pragma once
// The program's end through the tray menu's "退出". The exit waits a while for
// the transfers in flight, and the requests it ends still report to their
// windows meanwhile (their failures, a sign-out): from its beginning the
// program's windows are hidden, and no box or page opens any more; what one
// would have shown is logged instead. There is no way back: the process ends
// within seconds.

#include <string>

// Marks the program as ending and hides every shown top-level window of the
// calling thread (the UI thread).
void BeginProgramExit();

// Whether BeginProgramExit has run in this process (any thread may ask).
bool ProgramExiting();

// For a message box about to open: true, with its title and text logged, once
// the program is ending. (The modal loop refuses it too, but knows only the
// window's title.)
bool RefuseBoxWhileExiting(const std::wstring& title, const std::wstring& message);
