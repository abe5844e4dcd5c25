#pragma once
// Whether the tray menu opens once more after it ended. The click on the icon
// made the shell's window the foreground one; under Wine the shell's X focus
// change can reach this program only once the menu is open, and ends it at
// once (WM_CANCELMODE). A menu ended that way soon after its opening, before
// the user gave it any input, is opened once more. A cancel that comes later
// is the user's doing (another program came to the front), and so is any end
// after a key or a click in the menu: under Wine, Escape too ends the menu
// with a WM_CANCELMODE. Those menus stay closed.

#include <windows.h>

#include <cstdint>

// How long after the opening a cancel still counts as the shell's late focus
// change. Seen under Wine on a busy machine: 2 to 8 ms after the opening, in
// 24 of 80 right clicks on the icon (21 of 40 without the wait for the shell
// before the menu opens). A user takes far longer to turn to another program.
inline constexpr int64_t kTrayMenuShellCancelMs = 250;

// `command` is the menu's choice (0 for none), `cancelled` whether a
// WM_CANCELMODE ended it, `userInput` whether the menu took a key or a mouse
// button from the user, `openMs` how long it was open.
bool TrayMenuOpensAgain(UINT command, bool cancelled, bool userInput, int64_t openMs);
