#pragma once
// Input as a user gives it, through the X server the tests' Wine draws on:
// xdotool run on the X display, with no window argument, so keys and text go
// to whichever window holds the X input focus (nothing is focused by hand),
// and clicks land at a screen point.

#include <windows.h>

#include <string>

namespace sm_test {

// Runs `command` with /bin/sh on the X display and waits until it has
// finished, handling this thread's messages meanwhile; false after `maxMs`.
bool RunOnX(const std::wstring& command, int maxMs = 10000);

// Keys by xdotool's names ("ctrl+alt+t", "Return", "Down Return").
bool XKeys(const std::wstring& keys);
bool XType(const std::wstring& text);
bool XClick(POINT screen, int button, int repeat = 1);
// A left drag from `from` to `to` in `steps` moves, as a hand makes it.
bool XDrag(POINT from, POINT to, int steps = 8);

}  // namespace sm_test
