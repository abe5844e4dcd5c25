/*
 * Captures the desktop for the result window and the region overlay, and builds the bitmaps shown
 * over it. CaptureScreen reads the screen once at its physical size into a 24-bit DIB section
 * (ShootPhysical) and scales that to the logical desktop size for display (ScaleToLogical). It can
 * also pack the physical bits as R,G,B rows. PhysicalShot holds the memory DC, the section and the
 * replaced selection across both steps. MakeMaskBitmap fills a premultiplied 32-bit bitmap with
 * one colour, ShowBitmapAsBackground hands bitmaps to the paint manager, and ShapedAway empties a
 * window's region around a capture and gives it back.
 */
#include "ui/screen_freeze.h"

#include <cstring>

#include "ui/result_geometry.h"
#include "utils/sm_log.h"

namespace {

// Width and height in logical pixels, e.g. {0, 0, 1920, 1080} gives 1920x1080.
SIZE LogicalSize(const RECT& desktop) { return SIZE{desktop.right - desktop.left, desktop.bottom - desktop.top}; }

// SelectObject reports failure as null or HGDI_ERROR; both are logged and count as failed.
bool SelectFailed(HGDIOBJ previous) {
    if (previous && previous != HGDI_ERROR) return false;
    SM_LOG_ERROR("SelectObject failed for desktop memory dc");
    return true;
}

}  // namespace

namespace {

// The desktop's physical pixels in a top-down 24-bit DIB section selected
// into a memory DC, read once from the screen.
struct PhysicalShot {
    DuiLib::MemoryDc memory;
    DuiLib::GdiBitmap section;
    // The object the section replaced in memory, put back by the destructor.
    HGDIOBJ previous = nullptr;
    // Points into the section's own memory; valid only while section lives.
    const unsigned char* bits = nullptr;
    SIZE size{0, 0};
    // The destructor body runs before the members are destroyed, so the section is already out of
    // the DC when section goes.
    ~PhysicalShot() {
        if (memory && previous) ::SelectObject(memory.get(), previous);
    }
};

bool ShootPhysical(HDC screen, SIZE physical, PhysicalShot& shot) {
    shot.memory.reset(::CreateCompatibleDC(screen));
    if (!shot.memory) {
        SM_LOG_ERROR("CreateCompatibleDC failed for desktop");
        return false;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = physical.cx;
    info.bmiHeader.biHeight = -physical.cy;  // top-down
    info.bmiHeader.biPlanes = 1;
    // Rows of a 24-bit DIB are padded to 4 bytes (1366 wide: 4098 bytes of pixels in a 4100-byte
    // row), which is why the pixels are repacked into rows of exactly width * 3 bytes.
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    shot.section.reset(::CreateDIBSection(shot.memory.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!shot.section || !bits) {
        SM_LOG_ERROR("CreateDIBSection failed, last error {}", ::GetLastError());
        return false;
    }
    HGDIOBJ previous = ::SelectObject(shot.memory.get(), shot.section.get());
    if (SelectFailed(previous)) return false;
    // Recorded only after a successful select, so the destructor restores only a real selection.
    shot.previous = previous;
    ::SetStretchBltMode(shot.memory.get(), HALFTONE);
    ::SetStretchBltMode(screen, HALFTONE);
    if (!::SetBrushOrgEx(shot.memory.get(), 0, 0, nullptr)) SM_LOG_ERROR("SetBrushOrgEx failed");
    // CAPTUREBLT includes layered windows in the copy.
    if (!::BitBlt(shot.memory.get(), 0, 0, physical.cx, physical.cy, screen, 0, 0, SRCCOPY | CAPTUREBLT)) {
        SM_LOG_ERROR("BitBlt failed, last error {}", ::GetLastError());
        return false;
    }
    ::GdiFlush();
    // Set only on full success, so bits is never read from a half-made shot.
    shot.bits = static_cast<const unsigned char*>(bits);
    shot.size = physical;
    return true;
}

// The physical shot scaled to the desktop's logical size (a plain copy at 96 DPI).
HBITMAP ScaleToLogical(HDC screen, const PhysicalShot& shot, SIZE logical) {
    // Compatible with the screen DC, so the display copy takes the screen's format rather than 24
    // bits.
    DuiLib::GdiBitmap bitmap(::CreateCompatibleBitmap(screen, logical.cx, logical.cy));
    if (!bitmap) {
        SM_LOG_ERROR("CreateCompatibleBitmap failed for desktop dc");
        return nullptr;
    }
    DuiLib::MemoryDc target(::CreateCompatibleDC(screen));
    if (!target) {
        SM_LOG_ERROR("CreateCompatibleDC failed for desktop");
        return nullptr;
    }
    HGDIOBJ previous = ::SelectObject(target.get(), bitmap.get());
    if (SelectFailed(previous)) return nullptr;
    BOOL copied = FALSE;
    // Equal sizes get a plain copy; otherwise a HALFTONE stretch, e.g. a 2880x1620 shot onto a
    // 1920x1080 bitmap.
    if (logical.cx == shot.size.cx && logical.cy == shot.size.cy) {
        copied = ::BitBlt(target.get(), 0, 0, logical.cx, logical.cy, shot.memory.get(), 0, 0, SRCCOPY);
    } else {
        ::SetStretchBltMode(target.get(), HALFTONE);
        // In HALFTONE mode the brush origin must be set again after the mode is set.
        if (!::SetBrushOrgEx(target.get(), 0, 0, nullptr)) SM_LOG_ERROR("SetBrushOrgEx failed");
        copied = ::StretchBlt(target.get(), 0, 0, logical.cx, logical.cy, shot.memory.get(), 0, 0, shot.size.cx,
                              shot.size.cy, SRCCOPY);
    }
    // Read before SelectObject can overwrite the last error.
    const DWORD error = ::GetLastError();
    ::SelectObject(target.get(), previous);
    if (!copied) {
        SM_LOG_ERROR("StretchBlt failed, last error {}", error);
        return nullptr;
    }
    // Ownership passes to the caller.
    return bitmap.release();
}

}  // namespace

// On failure the rectangle is zeroed, so callers see an empty size.
bool ReadDesktopRect(RECT& desktop) {
    if (::GetWindowRect(::GetDesktopWindow(), &desktop)) return true;
    SM_LOG_ERROR("GetWindowRect for desktop failed, last error {}", ::GetLastError());
    desktop = RECT{0, 0, 0, 0};
    return false;
}

HBITMAP CaptureScreen(const RECT& desktop, int dpi, std::string* pixels, RECT* shotRect) {
    // Cleared first, so every failure leaves pixels empty.
    if (pixels) pixels->clear();
    const SIZE logical = LogicalSize(desktop);
    const SIZE physical = PhysicalScreenSize(desktop, dpi);
    // An empty or inverted rectangle, or a DPI that yields no pixels, gives no capture.
    if (logical.cx < 1 || logical.cy < 1 || physical.cx < 1 || physical.cy < 1) return nullptr;
    DuiLib::WindowDc screen(nullptr);
    if (!screen.get()) {
        SM_LOG_ERROR("GetDC failed for desktop");
        return nullptr;
    }
    PhysicalShot shot;
    if (!ShootPhysical(screen.get(), physical, shot)) return nullptr;
    HBITMAP display = ScaleToLogical(screen.get(), shot, logical);
    if (!display) return nullptr;
    // Packed from the physical shot, not the scaled one, so the crop works in physical pixels;
    // bits are still valid because shot is alive.
    if (pixels) *pixels = PackDibRowsToRgb(shot.bits, physical.cx, physical.cy);
    // In physical pixels, matching the packed rows.
    if (shotRect) *shotRect = RECT{0, 0, physical.cx, physical.cy};
    return display;
}

HBITMAP MakeMaskBitmap(HWND wnd, SIZE size, DWORD argb) {
    // wnd is only checked for the log; the bitmap is made without it.
    if (!wnd) SM_LOG_WARN("get result window hwnd failed");
    // A 32-bit section, so the mask keeps its alpha whatever the display depth;
    // its pixels are written directly as premultiplied B,G,R,A.
    DuiLib::Dib32 dib = DuiLib::CreateDib32(size.cx, size.cy);
    if (!dib.bitmap) {
        SM_LOG_ERROR("CreateCompatibleBitmap failed for result window dc");
        return nullptr;
    }
    // Premultiplied: each colour channel is scaled by alpha/255, e.g. 0x80FF0000 gives B 0, G 0, R
    // 128, A 128.
    const DWORD alpha = argb >> 24;
    const BYTE pixel[4] = {static_cast<BYTE>((argb & 0xFF) * alpha / 255),
                           static_cast<BYTE>(((argb >> 8) & 0xFF) * alpha / 255),
                           static_cast<BYTE>(((argb >> 16) & 0xFF) * alpha / 255), static_cast<BYTE>(alpha)};
    // Multiplied in size_t so large sizes do not overflow int.
    const size_t count = static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy);
    for (size_t i = 0; i < count; ++i) memcpy(dib.bits + i * 4, pixel, 4);
    ::GdiFlush();
    return dib.bitmap.release();
}

// The handle is nulled even when deletion fails, so it is never deleted twice.
void DeleteKeptBitmap(HBITMAP& bitmap, const char* what) {
    if (!bitmap) return;
    if (!::DeleteObject(bitmap)) SM_LOG_ERROR("DeleteObject failed for {}", what);
    bitmap = nullptr;
}

void ShowBitmapAsBackground(DuiLib::CPaintManagerUI& pm, DuiLib::CControlUI* control, LPCWSTR name, HBITMAP bitmap,
                            SIZE size, bool alpha) {
    if (!control) return;
    // Cleared before the old image under name is removed, so the control never refers to a removed
    // image.
    control->SetBkImage(L"");
    pm.RemoveImage(name);
    pm.AddImage(name, bitmap, size.cx, size.cy, alpha);
    control->SetBkImage(name);
    control->SetVisible(true);
}

// hwnd_ stays null when nothing is done, which makes Restore do nothing.
ShapedAway::ShapedAway(HWND hwnd) {
    if (!hwnd || !::IsWindowVisible(hwnd)) return;
    HRGN own = ::CreateRectRgn(0, 0, 0, 0);
    HRGN none = ::CreateRectRgn(0, 0, 0, 0);
    if (!own || !none) {
        SM_LOG_ERROR("CreateRectRgn failed, last error {}", ::GetLastError());
        if (own) ::DeleteObject(own);
        if (none) ::DeleteObject(none);
        return;
    }
    // With no region of its own, null is restored later, and SetWindowRgn with null gives back the
    // plain window shape.
    if (::GetWindowRgn(hwnd, own) == ERROR) {  // no region of its own
        ::DeleteObject(own);
        own = nullptr;
    }
    ownRegion_ = own;
    hwnd_ = hwnd;
    // Once SetWindowRgn succeeds the system owns none; otherwise Shape deletes it.
    Shape(none);
}

void ShapedAway::Restore() {
    if (!hwnd_) return;
    // Hands ownRegion_ to the system; nulling both fields keeps a second Restore, such as the
    // destructor's, from touching it again.
    Shape(ownRegion_);
    ownRegion_ = nullptr;
    hwnd_ = nullptr;
}

void ShapedAway::Shape(HRGN region) const {
    // On success the system owns region, so it must not be deleted here.
    if (::SetWindowRgn(hwnd_, region, TRUE)) return;
    SM_LOG_ERROR("SetWindowRgn failed, last error {}", ::GetLastError());
    if (region) ::DeleteObject(region);
}
