/*
 * Builds the header and the memory of the 32-bit top-down DIB sections declared in ui_gdi.h;
 * CreateDib32 uses Dib32Info, and the same header serves GetDIBits.
 */
#include "duilib/ui_gdi.h"

#include "utils/sm_log.h"

namespace DuiLib {

BITMAPINFO Dib32Info(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down: row 0 is the top line.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

Dib32 CreateDib32(int width, int height) {
    Dib32 dib;
    // A size of zero or less returns an empty Dib32 (null bitmap and bits, size 0); callers check
    // bitmap.
    if (width <= 0 || height <= 0) return dib;
    BITMAPINFO info = Dib32Info(width, height);
    void* bits = nullptr;
    dib.bitmap.reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dib.bitmap) {
        SM_LOG_ERROR("CreateDIBSection failed for {}x{}, last error {}", width, height, ::GetLastError());
        return dib;
    }
    // The bits belong to the section and stay valid as long as bitmap lives.
    dib.bits = static_cast<BYTE*>(bits);
    dib.width = width;
    dib.height = height;
    return dib;
}

}  // namespace DuiLib
