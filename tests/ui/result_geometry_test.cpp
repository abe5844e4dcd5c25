/*
 * Tests the geometry helpers. ToPhysical and ToLogical scale between 96-dpi logical pixels and
 * physical pixels, and also come in rectangle forms. The others are the physical size and origin
 * of a desktop, RegionIsSet, CropFitsShot, and PackDibRowsToRgb, which turns a top-down 24-bit DIB
 * into tightly packed RGB rows. The expected numbers show that both scalings drop fractions and
 * that a DPI of zero or less leaves values unscaled.
 */
#include "ui/result_geometry.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Str(const RECT& r) {
    return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + "}";
}

void ExpectRect(const RECT& actual, const RECT& expected, const std::string& what) {
    EXPECT_EQ(Str(actual), Str(expected)) << what;
}

// Both directions truncate: 3 at 120 dpi is 3.75 physical and gives 3, and 192 back to logical is
// 153.6 and gives 153. A DPI of 0 or -5 returns the value unchanged.
TEST(ResultGeometryDpi, Table) {
    struct Case {
        int value;
        int dpi;
        int physical;  // ToPhysical(value, dpi)
        int logical;   // ToLogical(value, dpi)
    };
    const std::vector<Case> cases = {
        {1536, 120, 1920, 1228}, {864, 120, 1080, 691}, {192, 120, 240, 153}, {108, 120, 135, 86},
        {960, 120, 1200, 768},   {540, 120, 675, 432},  {1, 120, 1, 0},       {3, 120, 3, 2},
        {100, 96, 100, 100},     {100, 144, 150, 66},   {100, 192, 200, 50},  {0, 120, 0, 0},
        {100, 0, 100, 100},      {100, -5, 100, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToPhysical(c.value, c.dpi), c.physical) << c.value << " at " << c.dpi;
        EXPECT_EQ(ToLogical(c.value, c.dpi), c.logical) << c.value << " at " << c.dpi;
    }
}

// Each edge is scaled on its own with the fraction dropped: 50 * 1.25 = 62.5 gives 62, and 250 *
// 1.25 = 312.5 gives 312.
TEST(ResultGeometryDpi, RectanglesAt120Dpi) {
    // A region stored as (192, 108, 960, 540) has its labels' origin at (153, 86).
    ExpectRect(RectToLogical({192, 108, 960, 540}, 120), {153, 86, 768, 432}, "label origin");
    // A selection (100, 50)-(400, 250) is stored as (125, 62, 500, 312).
    ExpectRect(RectToPhysical({100, 50, 400, 250}, 120), {125, 62, 500, 312}, "stored region");
    ExpectRect(RectToPhysical({100, 50, 400, 250}, 96), {100, 50, 400, 250}, "at 96 dpi");
}

// Size and origin are the desktop's scaled. At 144 dpi a 1200 x 800 desktop at (10, 20) becomes
// 1800 x 1200 at (15, 30).
TEST(ResultGeometryDpi, PhysicalScreen) {
    struct Case {
        RECT desktop;
        int dpi;
        SIZE size;
        POINT origin;
    };
    const std::vector<Case> cases = {
        {{0, 0, 1536, 864}, 120, {1920, 1080}, {0, 0}},
        {{0, 0, 1920, 1080}, 96, {1920, 1080}, {0, 0}},
        {{0, 0, 1366, 768}, 96, {1366, 768}, {0, 0}},
        {{10, 20, 1210, 820}, 144, {1800, 1200}, {15, 30}},
    };
    for (const Case& c : cases) {
        const SIZE size = PhysicalScreenSize(c.desktop, c.dpi);
        const POINT origin = PhysicalScreenOrigin(c.desktop, c.dpi);
        EXPECT_EQ(size.cx, c.size.cx) << Str(c.desktop);
        EXPECT_EQ(size.cy, c.size.cy) << Str(c.desktop);
        EXPECT_EQ(origin.x, c.origin.x) << Str(c.desktop);
        EXPECT_EQ(origin.y, c.origin.y) << Str(c.desktop);
    }
}

TEST(ResultGeometryRegion, IsSetAndCropFits) {
    // A region counts as set only with right above left and bottom above top; a zero width or
    // height, or inverted edges, fail.
    EXPECT_FALSE(RegionIsSet({0, 0, 0, 0}));
    EXPECT_FALSE(RegionIsSet({5, 5, 5, 10}));
    EXPECT_FALSE(RegionIsSet({5, 5, 10, 5}));
    EXPECT_FALSE(RegionIsSet({10, 5, 5, 10}));
    EXPECT_TRUE(RegionIsSet({0, 0, 1, 1}));

    // Clip edges must lie inside the shot, with right and bottom exclusive. So (99, 49, 100, 50)
    // fits, while a right edge of 101 or a left edge of -1 does not.
    const RECT shot{0, 0, 100, 50};
    struct Case {
        RECT clip;
        bool fits;
    };
    const std::vector<Case> cases = {
        {{10, 10, 20, 20}, true},  {{0, 0, 100, 50}, true},    {{99, 49, 100, 50}, true}, {{90, 0, 101, 10}, false},
        {{-1, 0, 10, 10}, false},  {{0, -1, 10, 10}, false},   {{0, 40, 10, 51}, false},  {{10, 10, 10, 20}, false},
        {{20, 10, 10, 20}, false}, {{100, 0, 110, 10}, false}, {{0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(CropFitsShot(shot, c.clip), c.fits) << Str(c.clip);
}

// A colour per pixel that tells rows and columns apart.
COLORREF PatternColor(int x, int y) { return RGB((x * 7 + y) & 0xFF, (y * 13 + x / 3) & 0xFF, (x ^ y) & 0xFF); }

// Paints the pattern into a real top-down 24-bit DIB section and packs it.
TEST(ResultGeometryPack, DibSectionRowsBecomeExactRgbRows) {
    // Each 24-bit DIB row is padded to four bytes, so widths 1, 5 and 333 carry 1 padding byte.
    // The DIB also stores blue first, so the packer must drop the padding and reorder each pixel
    // to red, green, blue.
    for (const int width : {1, 2, 3, 5, 333, 1366, 1500}) {
        const int height = 6;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height makes the DIB top-down, so row 0 comes first in memory, as the packer
        // expects.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        const HDC dc = CreateCompatibleDC(nullptr);
        ASSERT_NE(dc, nullptr);
        const HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(dib, nullptr);
        const HGDIOBJ old = SelectObject(dc, dib);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) SetPixelV(dc, x, y, PatternColor(x, y));
        }
        // Makes sure the queued SetPixelV calls have reached the bits before they are read.
        GdiFlush();

        const std::string rgb = PackDibRowsToRgb(static_cast<const unsigned char*>(bits), width, height);
        ASSERT_EQ(rgb.size(), static_cast<size_t>(width) * height * 3) << width;
        int wrong = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const COLORREF c = PatternColor(x, y);
                const char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
                if (static_cast<unsigned char>(p[0]) != GetRValue(c) ||
                    static_cast<unsigned char>(p[1]) != GetGValue(c) ||
                    static_cast<unsigned char>(p[2]) != GetBValue(c)) {
                    ++wrong;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "width " << width;
        // The DC's own bitmap is selected back before the DIB is deleted.
        SelectObject(dc, old);
        DeleteObject(dib);
        DeleteDC(dc);
    }
}

TEST(ResultGeometryPack, NothingToPack) {
    const unsigned char bits[12] = {};
    // A null pointer, a zero width or a zero height each give an empty result.
    EXPECT_TRUE(PackDibRowsToRgb(nullptr, 4, 1).empty());
    EXPECT_TRUE(PackDibRowsToRgb(bits, 0, 1).empty());
    EXPECT_TRUE(PackDibRowsToRgb(bits, 4, 0).empty());
}

}  // namespace
