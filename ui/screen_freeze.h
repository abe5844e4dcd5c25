#pragma once
// The frozen desktop shared by the result window and the region overlay: the
// desktop captured at its logical size as the window's background, a mask of
// one colour over it, and, for the result window, the physical pixels packed
// as R,G,B rows for the crop.

#include <windows.h>

#include <string>

#include "duilib/UIlib.h"

// The desktop window's rectangle (logical pixels); false, logged as
// "GetWindowRect for desktop failed, last error {}", with a zero rectangle.
bool ReadDesktopRect(RECT& desktop);

// Reads the desktop once at its physical size (BitBlt SRCCOPY | CAPTUREBLT
// from the screen DC into a top-down 24-bit DIB section) and returns it
// scaled to the desktop's logical size, for the window's background. With
// `pixels`, also the physical pixels packed R,G,B, rows exactly width * 3
// bytes, and `shotRect` = {0, 0, W, H}. Null (logged) on any failure, with
// `pixels` empty.
HBITMAP CaptureScreen(const RECT& desktop, int dpi, std::string* pixels, RECT* shotRect);

// A bitmap of the logical desktop size compatible with `wnd`'s DC, filled with
// the ARGB colour `argb` (premultiplied, as the paint manager takes alpha
// images); null (logged) on failure.
HBITMAP MakeMaskBitmap(HWND wnd, SIZE size, DWORD argb);

// Deletes a bitmap the window kept (logging `what` on failure) and nulls it.
void DeleteKeptBitmap(HBITMAP& bitmap, const char* what);

// Hands `bitmap` to the paint manager as image `name` (replacing an older one)
// and shows it as `control`'s background.
void ShowBitmapAsBackground(DuiLib::CPaintManagerUI& pm, DuiLib::CControlUI* control, LPCWSTR name, HBITMAP bitmap,
                            SIZE size, bool alpha);
