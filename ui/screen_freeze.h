#pragma once
// The frozen desktop shared by the result window and the region overlay: the
// desktop captured at its logical size as the window's background, a mask of
// one colour over it, for the result window the physical pixels packed as
// R,G,B rows for the crop, and a shown window of the program kept out of the
// picture.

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

// A shown window given an empty window region: it covers no pixel, so a
// picture of the screen leaves it out, while it stays shown and keeps the
// activation (and, under X, the input focus, which a hide hands to whichever
// window the window manager picks; a window moved off the screens is unmapped
// by Wine). Its own region comes back with Restore, or at the end of the
// scope. Nothing happens for a null or hidden window.
class ShapedAway {
  public:
    explicit ShapedAway(HWND hwnd);
    ~ShapedAway() { Restore(); }
    ShapedAway(const ShapedAway&) = delete;
    ShapedAway& operator=(const ShapedAway&) = delete;

    void Restore();

  private:
    // The system owns `region` (null: none) once it is set.
    void Shape(HRGN region) const;

    HWND hwnd_ = nullptr;
    HRGN ownRegion_ = nullptr;
};
