#pragma once
// Messages that UserManager sends (SendMessageW, so synchronously) to every
// registered listener window. The object that lParam points to belongs to the
// sender and lives only until SendMessageW returns: a receiver copies what it
// keeps and never frees it. Receivers return 0.

#include <windows.h>

// wParam: 1 = the SMS code was sent, 0 = failed.
// lParam: null on success; on failure a const std::string* with the
// user-facing error text (ANSI code page).
constexpr UINT WM_USER_PHONE_CODE = WM_USER + 100;  // 1124

// wParam: 1 = signed in, 0 = failed.
// lParam: on success a const UserInfo* (a copy of the current record); on
// failure a const std::string* with the error text (ANSI, possibly empty).
constexpr UINT WM_USER_LOGIN = WM_USER + 101;  // 1125

// wParam: 0. lParam: const std::string* with the reason given to Logout.
constexpr UINT WM_USER_LOGOUT = WM_USER + 102;  // 1126

// wParam: 1 = refreshed, 0 = failed. lParam: as WM_USER_LOGIN.
constexpr UINT WM_USER_INFO = WM_USER + 103;  // 1127

// The API server answered that the account is signed in on another device.
// wParam: 0. lParam: 0.
constexpr UINT WM_USER_NEED_LOGIN = WM_USER + 200;  // 1224
