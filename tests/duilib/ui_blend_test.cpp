// Software blending into a 32-bit DIB gives what GDI's AlphaBlend gives, and
// declines targets it cannot handle.

#include "duilib/ui_blend.h"

#include <gtest/gtest.h>

#include "duilib/ui_gdi.h"
#include "duilib/ui_render.h"

namespace {

using namespace DuiLib;

struct Canvas {
    // Members are initialised in declaration order, so dib, dc and select must stay declared
    // before target, which uses them. The destructor restores the previous selection before dc and
    // dib are destroyed.
    Canvas(int w, int h)
        : dib(CreateDib32(w, h)),
          dc(::CreateCompatibleDC(nullptr)),
          select(::SelectObject(dc.get(), dib.bitmap.get())),
          target(dc.get(), dib) {}
    ~Canvas() { ::SelectObject(dc.get(), select); }
    // Reads the four stored bytes as one little-endian DWORD, so the value is 0xAARRGGBB.
    DWORD At(int x, int y) const { return *reinterpret_cast<const DWORD*>(dib.bits + (y * dib.width + x) * 4); }
    void Fill(DWORD bgra) {
        for (int i = 0; i < dib.width * dib.height; ++i) reinterpret_cast<DWORD*>(dib.bits)[i] = bgra;
    }
    Dib32 dib;
    MemoryDc dc;
    HGDIOBJ select;
    SoftBlendTarget target;
};

TEST(BlendTest, ColourOverPixelsMatchesAlphaBlend) {
    Canvas gdi(8, 8), soft(8, 8);  // the last declared is the software target
    soft.Fill(0x00C86432);
    gdi.Fill(0x00C86432);
    // Source alpha 0x99 over a destination with alpha 0 leaves 0x99 + 0 = 0x99 in the alpha byte,
    // which the check below expects.
    ASSERT_TRUE(SoftBlendColor(soft.dc.get(), RECT{2, 2, 6, 6}, 0x99000000));
    // The same through GDI: a 1x1 premultiplied source.
    Dib32 dot = CreateDib32(1, 1);
    *reinterpret_cast<DWORD*>(dot.bits) = 0x99000000;
    MemoryDc src(::CreateCompatibleDC(nullptr));
    SelectInDc sel(src.get(), dot.bitmap.get());
    BLENDFUNCTION bf = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::AlphaBlend(gdi.dc.get(), 2, 2, 4, 4, src.get(), 0, 0, 1, 1, bf);
    ::GdiFlush();
    // Every byte of every pixel, including those outside the rectangle, must be within 1 of the
    // GDI result.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            DWORD a = soft.At(x, y), b = gdi.At(x, y);
            for (int shift = 0; shift < 32; shift += 8) {
                EXPECT_NEAR(static_cast<int>((a >> shift) & 0xFF), static_cast<int>((b >> shift) & 0xFF), 1)
                    << x << "," << y << " byte " << shift / 8;
            }
        }
    }
    EXPECT_EQ(soft.At(0, 0), 0x00C86432u);
    EXPECT_EQ(soft.At(3, 3) >> 24, 0x99u);
}

// A half-alpha black image is drawn onto white. Inside the rectangle and the clip, blue becomes
// 255*(255-128)/255 = 127, that is 0x7F. Column 0 lies outside the destination and column 3
// outside the clip, so both stay white.
TEST(BlendTest, ImagePiecesBlendOrCopyWithinTheClip) {
    Canvas target(10, 10);
    target.Fill(0x00FFFFFF);
    Dib32 imageDib = CreateDib32(4, 4);
    for (int i = 0; i < 16; ++i) reinterpret_cast<DWORD*>(imageDib.bits)[i] = 0x80000000;  // half black
    TImageInfo image;
    image.hBitmap = imageDib.bitmap.get();
    image.pBits = imageDib.bits;
    image.nX = image.nY = 4;
    image.bAlpha = true;
    ::IntersectClipRect(target.dc.get(), 0, 0, 3, 10);
    ASSERT_TRUE(SoftBlendImage(target.dc.get(), image, RECT{1, 1, 5, 5}, RECT{0, 0, 4, 4}, 255));
    EXPECT_EQ(target.At(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_NEAR(static_cast<int>(target.At(2, 2) & 0xFF), 0x7F, 1);
    EXPECT_EQ(target.At(3, 2) & 0xFFFFFF, 0xFFFFFFu) << "outside the clip";
    // Stretching is declined.
    EXPECT_FALSE(SoftBlendImage(target.dc.get(), image, RECT{0, 0, 8, 8}, RECT{0, 0, 4, 4}, 255));
}

// Declined in two cases: a DC other than the declared target, and the declared target once its
// viewport origin has moved.
TEST(BlendTest, DeclinesADcThatIsNotTheDeclaredTarget) {
    Canvas declared(4, 4);
    Dib32 other = CreateDib32(4, 4);
    MemoryDc otherDc(::CreateCompatibleDC(nullptr));
    SelectInDc sel(otherDc.get(), other.bitmap.get());
    EXPECT_FALSE(SoftBlendColor(otherDc.get(), RECT{0, 0, 4, 4}, 0x80000000));
    // A transform on the target itself.
    ::SetViewportOrgEx(declared.dc.get(), 1, 0, nullptr);
    EXPECT_FALSE(SoftBlendColor(declared.dc.get(), RECT{0, 0, 4, 4}, 0x80000000));
}

// A compatible bitmap from the screen DC gives the memory DC no DIB section, so it must be
// declined.
TEST(BlendTest, DeclinesADcWithoutADibSection) {
    HDC screen = ::GetDC(nullptr);
    MemoryDc dc(::CreateCompatibleDC(screen));
    GdiBitmap ddb(::CreateCompatibleBitmap(screen, 4, 4));
    ::ReleaseDC(nullptr, screen);
    SelectInDc sel(dc.get(), ddb.get());
    EXPECT_FALSE(SoftBlendColor(dc.get(), RECT{0, 0, 4, 4}, 0x80000000));
}

}  // namespace
