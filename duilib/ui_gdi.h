#pragma once
// RAII owners of the GDI objects the library makes: objects deleted with
// DeleteObject, memory DCs, window DCs, and a selection that is undone when the
// scope ends.

#include <windows.h>

#include <memory>
#include <type_traits>

namespace DuiLib {

struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const { ::DeleteObject(object); }
};
using GdiBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiObjectDeleter>;
using GdiFont = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;
using GdiBrush = std::unique_ptr<std::remove_pointer_t<HBRUSH>, GdiObjectDeleter>;
using GdiPen = std::unique_ptr<std::remove_pointer_t<HPEN>, GdiObjectDeleter>;
using GdiRegion = std::unique_ptr<std::remove_pointer_t<HRGN>, GdiObjectDeleter>;

struct MemoryDcDeleter {
    void operator()(HDC dc) const { ::DeleteDC(dc); }
};
using MemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, MemoryDcDeleter>;

// A DC from GetDC, released on the same window.
class WindowDc {
  public:
    explicit WindowDc(HWND wnd) : wnd_(wnd), dc_(::GetDC(wnd)) {}
    ~WindowDc() {
        if (dc_) ::ReleaseDC(wnd_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return dc_; }

  private:
    HWND wnd_;
    HDC dc_;
};

// Selects an object into a DC and puts the previous one back at scope end.
class SelectInDc {
  public:
    SelectInDc(HDC dc, HGDIOBJ object) : dc_(dc), previous_(object ? ::SelectObject(dc, object) : nullptr) {}
    ~SelectInDc() {
        if (previous_ && previous_ != HGDI_ERROR) ::SelectObject(dc_, previous_);
    }
    SelectInDc(const SelectInDc&) = delete;
    SelectInDc& operator=(const SelectInDc&) = delete;

  private:
    HDC dc_;
    HGDIOBJ previous_;
};

// Saves the DC state (clip region, colours, modes) and restores it at scope end.
class SavedDc {
  public:
    explicit SavedDc(HDC dc) : dc_(dc), saved_(::SaveDC(dc)) {}
    ~SavedDc() {
        if (saved_) ::RestoreDC(dc_, saved_);
    }
    SavedDc(const SavedDc&) = delete;
    SavedDc& operator=(const SavedDc&) = delete;

  private:
    HDC dc_;
    int saved_;
};

// A 32-bit top-down DIB section; bits are BGRA, premultiplied where alpha is used.
struct Dib32 {
    GdiBitmap bitmap;
    BYTE* bits = nullptr;
    int width = 0;
    int height = 0;
};
Dib32 CreateDib32(int width, int height);
// The header of such a DIB (for CreateDIBSection and GetDIBits).
BITMAPINFO Dib32Info(int width, int height);

}  // namespace DuiLib
