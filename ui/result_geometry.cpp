/*
 * Integer conversions between logical and physical pixels, rectangle checks used before cropping,
 * and repacking of a 24-bit DIB into the packed RGB that the cropper reads.
 */
#include "ui/result_geometry.h"

namespace {

constexpr int kBaseDpi = 96;

// Guards ToLogical's division: a DPI of 0 or below would divide by zero or flip signs.
int UsableDpi(int dpi) { return dpi < 1 ? kBaseDpi : dpi; }

}  // namespace

// Truncates toward zero: at 144 DPI, 7 logical becomes 7 × 144 / 96 = 10 (10.5 cut), and
// ToLogical(10, 144) = 6, so a round trip can lose a pixel.
int ToPhysical(int logical, int dpi) { return logical * UsableDpi(dpi) / kBaseDpi; }

int ToLogical(int physical, int dpi) { return physical * kBaseDpi / UsableDpi(dpi); }

RECT RectToPhysical(const RECT& logical, int dpi) {
    return {ToPhysical(logical.left, dpi), ToPhysical(logical.top, dpi), ToPhysical(logical.right, dpi),
            ToPhysical(logical.bottom, dpi)};
}

RECT RectToLogical(const RECT& physical, int dpi) {
    return {ToLogical(physical.left, dpi), ToLogical(physical.top, dpi), ToLogical(physical.right, dpi),
            ToLogical(physical.bottom, dpi)};
}

SIZE PhysicalScreenSize(const RECT& desktop, int dpi) {
    return {ToPhysical(desktop.right - desktop.left, dpi), ToPhysical(desktop.bottom - desktop.top, dpi)};
}

POINT PhysicalScreenOrigin(const RECT& desktop, int dpi) {
    return {ToPhysical(desktop.left, dpi), ToPhysical(desktop.top, dpi)};
}

bool RegionIsSet(const RECT& region) { return region.right - region.left >= 1 && region.bottom - region.top >= 1; }

bool CropFitsShot(const RECT& shot, const RECT& clip) {
    return RegionIsSet(clip) && clip.left >= shot.left && clip.top >= shot.top && clip.right <= shot.right &&
           clip.bottom <= shot.bottom;
}

std::string PackDibRowsToRgb(const unsigned char* bits, int width, int height) {
    if (!bits || width < 1 || height < 1) return {};
    const size_t row_bytes = static_cast<size_t>(width) * 3;
    // Rounds up to a multiple of 4: a width of 5 gives 15 row bytes and a stride of 16.
    const size_t stride = (row_bytes + 3) & ~static_cast<size_t>(3);
    std::string rgb(row_bytes * static_cast<size_t>(height), '\0');
    for (int y = 0; y < height; ++y) {
        const unsigned char* src = bits + stride * static_cast<size_t>(y);
        char* dst = &rgb[row_bytes * static_cast<size_t>(y)];
        for (size_t x = 0; x < row_bytes; x += 3) {
            // Swaps the first and third byte of each pixel, turning B,G,R into R,G,B.
            dst[x] = static_cast<char>(src[x + 2]);
            dst[x + 1] = static_cast<char>(src[x + 1]);
            dst[x + 2] = static_cast<char>(src[x]);
        }
    }
    return rgb;
}
