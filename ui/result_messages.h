#pragma once
// The engine's answers to the result window, sent synchronously from the
// engine thread to the window of the UI thread.
//
// Ownership: wParam points to a LexoriaSource and lParam to a
// std::vector<LexoriaResult>, both heap copies made by the sender for this one
// send. The sender owns them and frees them when the send returns (whether the
// window handled it, refused it, or was already gone); the handler only reads
// them during the send. So every copy is freed exactly once, by one party.

#include <windows.h>

inline constexpr UINT WM_TRANSLATE_OK = WM_USER + 2000;      // 3024
inline constexpr UINT WM_TRANSLATE_FAILED = WM_USER + 2001;  // 3025
