#include "ui/screen_freeze.h"

#include <cstring>

#include "ui/result_geometry.h"
#include "utils/sm_log.h"

namespace {

SIZE LogicalSize(const RECT& desktop) { return SIZE{desktop.right - desktop.left, desktop.bottom - desktop.top}; }

bool SelectFailed(HGDIOBJ previous) {
    if (previous && previous != HGDI_ERROR) return false;
    SM_LOG_ERROR("SelectObject failed for desktop memory dc");
    return true;
}

}  // namespace

bool CaptureScreenPixels(const RECT& desktop, int dpi, std::string& pixels, RECT& shot) {
    pixels.clear();
    const SIZE physical = PhysicalScreenSize(desktop, dpi);
    if (physical.cx < 1 || physical.cy < 1) return false;
    DuiLib::WindowDc screen(nullptr);
    if (!screen.get()) {
        SM_LOG_ERROR("GetDC failed for desktop");
        return false;
    }
    DuiLib::MemoryDc memory(::CreateCompatibleDC(screen.get()));
    if (!memory) {
        SM_LOG_ERROR("CreateCompatibleDC failed for desktop");
        return false;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = physical.cx;
    info.bmiHeader.biHeight = -physical.cy;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    DuiLib::GdiBitmap section(::CreateDIBSection(memory.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!section || !bits) {
        SM_LOG_ERROR("CreateDIBSection failed, last error {}", ::GetLastError());
        return false;
    }
    {
        HGDIOBJ previous = ::SelectObject(memory.get(), section.get());
        if (SelectFailed(previous)) return false;
        ::SetStretchBltMode(memory.get(), HALFTONE);
        ::SetStretchBltMode(screen.get(), HALFTONE);
        if (!::SetBrushOrgEx(memory.get(), 0, 0, nullptr)) SM_LOG_ERROR("SetBrushOrgEx failed");
        const BOOL copied =
            ::BitBlt(memory.get(), 0, 0, physical.cx, physical.cy, screen.get(), 0, 0, SRCCOPY | CAPTUREBLT);
        const DWORD error = ::GetLastError();
        ::SelectObject(memory.get(), previous);
        if (!copied) {
            SM_LOG_ERROR("BitBlt failed, last error {}", error);
            return false;
        }
    }
    ::GdiFlush();
    pixels = PackDibRowsToRgb(static_cast<const unsigned char*>(bits), physical.cx, physical.cy);
    shot = RECT{0, 0, physical.cx, physical.cy};
    return true;
}

HBITMAP CaptureScreenBitmap(const RECT& desktop, int dpi) {
    const SIZE logical = LogicalSize(desktop);
    const SIZE physical = PhysicalScreenSize(desktop, dpi);
    const POINT origin = PhysicalScreenOrigin(desktop, dpi);
    DuiLib::WindowDc screen(nullptr);
    if (!screen.get()) {
        SM_LOG_ERROR("GetDC failed for desktop");
        return nullptr;
    }
    DuiLib::MemoryDc memory(::CreateCompatibleDC(screen.get()));
    if (!memory) {
        SM_LOG_ERROR("CreateCompatibleDC failed for desktop");
        return nullptr;
    }
    DuiLib::GdiBitmap bitmap(::CreateCompatibleBitmap(screen.get(), logical.cx, logical.cy));
    if (!bitmap) {
        SM_LOG_ERROR("CreateCompatibleBitmap failed for desktop dc");
        return nullptr;
    }
    HGDIOBJ previous = ::SelectObject(memory.get(), bitmap.get());
    if (SelectFailed(previous)) return nullptr;
    ::SetStretchBltMode(memory.get(), HALFTONE);
    ::SetStretchBltMode(screen.get(), HALFTONE);
    if (!::SetBrushOrgEx(memory.get(), 0, 0, nullptr)) SM_LOG_ERROR("SetBrushOrgEx failed");
    const BOOL copied = ::StretchBlt(memory.get(), 0, 0, logical.cx, logical.cy, screen.get(), origin.x, origin.y,
                                     physical.cx, physical.cy, SRCCOPY | CAPTUREBLT);
    const DWORD error = ::GetLastError();
    ::SelectObject(memory.get(), previous);
    if (!copied) {
        SM_LOG_ERROR("StretchBlt failed, last error {}", error);
        return nullptr;
    }
    return bitmap.release();
}

HBITMAP MakeMaskBitmap(HWND wnd, SIZE size, DWORD argb) {
    if (!wnd) SM_LOG_WARN("get result window hwnd failed");
    // A 32-bit section, so the mask keeps its alpha whatever the display depth;
    // its pixels are written directly as premultiplied B,G,R,A.
    DuiLib::Dib32 dib = DuiLib::CreateDib32(size.cx, size.cy);
    if (!dib.bitmap) {
        SM_LOG_ERROR("CreateCompatibleBitmap failed for result window dc");
        return nullptr;
    }
    const DWORD alpha = argb >> 24;
    const BYTE pixel[4] = {static_cast<BYTE>((argb & 0xFF) * alpha / 255),
                           static_cast<BYTE>(((argb >> 8) & 0xFF) * alpha / 255),
                           static_cast<BYTE>(((argb >> 16) & 0xFF) * alpha / 255), static_cast<BYTE>(alpha)};
    const size_t count = static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy);
    for (size_t i = 0; i < count; ++i) memcpy(dib.bits + i * 4, pixel, 4);
    ::GdiFlush();
    return dib.bitmap.release();
}

void DeleteKeptBitmap(HBITMAP& bitmap, const char* what) {
    if (!bitmap) return;
    if (!::DeleteObject(bitmap)) SM_LOG_ERROR("DeleteObject failed for {}", what);
    bitmap = nullptr;
}

void ShowBitmapAsBackground(DuiLib::CPaintManagerUI& pm, DuiLib::CControlUI* control, LPCWSTR name, HBITMAP bitmap,
                            SIZE size, bool alpha) {
    if (!control) return;
    control->SetBkImage(L"");
    pm.RemoveImage(name);
    pm.AddImage(name, bitmap, size.cx, size.cy, alpha);
    control->SetBkImage(name);
    control->SetVisible(true);
}
