// Paint-manager images: bitmaps handed over are copied (with or without
// alpha), the caller's bitmap stays the caller's, and a missing image file is
// reported once.

#include "duilib/ui_image.h"

#include <gtest/gtest.h>

#include "duilib/ui_manager.h"
#include "tests/support/log_capture.h"

namespace {

using namespace DuiLib;

// A 2x1 bitmap owned by the test: one half-transparent black pixel
// (premultiplied), one opaque-looking red pixel with alpha 0.
GdiBitmap MakeBitmap() {
    Dib32 dib = CreateDib32(2, 1);
    reinterpret_cast<DWORD*>(dib.bits)[0] = 0x80000000;
    reinterpret_cast<DWORD*>(dib.bits)[1] = 0x00FF0000;
    return std::move(dib.bitmap);
}

DWORD PixelOf(const TImageInfo* image, int x) { return reinterpret_cast<const DWORD*>(image->pBits)[x]; }

TEST(ImageTest, BitmapsAreCopiedWithOrWithoutAlpha) {
    CPaintManagerUI pm;
    GdiBitmap bitmap = MakeBitmap();
    const TImageInfo* alpha = pm.AddImage(L"img_mask", bitmap.get(), 2, 1, true);
    const TImageInfo* opaque = pm.AddImage(L"img_img", bitmap.get(), 2, 1, false);
    ASSERT_NE(alpha, nullptr);
    ASSERT_NE(opaque, nullptr);
    EXPECT_NE(alpha->hBitmap, bitmap.get());
    EXPECT_TRUE(alpha->bAlpha);
    EXPECT_FALSE(opaque->bAlpha);
    EXPECT_EQ(PixelOf(alpha, 0), 0x80000000u);
    EXPECT_EQ(PixelOf(alpha, 1), 0x00FF0000u);
    EXPECT_EQ(PixelOf(opaque, 1), 0xFFFF0000u);
    EXPECT_EQ(alpha->nX, 2);
    EXPECT_EQ(pm.GetImage(L"img_mask"), alpha);
}

TEST(ImageTest, RemovingAnImageLeavesTheCallersBitmapAlone) {
    CPaintManagerUI pm;
    GdiBitmap bitmap = MakeBitmap();
    ASSERT_NE(pm.AddImage(L"img_img", bitmap.get(), 2, 1, false), nullptr);
    // The program deletes its old bitmap, makes a new one and adds it again under the same name.
    GdiBitmap second = MakeBitmap();
    EXPECT_TRUE(pm.RemoveImage(L"img_img"));
    EXPECT_FALSE(pm.RemoveImage(L"img_img"));
    BITMAP info{};
    EXPECT_EQ(::GetObjectW(second.get(), sizeof(info), &info), static_cast<int>(sizeof(info)));
    EXPECT_EQ(::GetObjectW(bitmap.get(), sizeof(info), &info), static_cast<int>(sizeof(info)));
    ASSERT_NE(pm.AddImage(L"img_img", second.get(), 2, 1, false), nullptr);
    bitmap.reset();
    EXPECT_EQ(PixelOf(pm.GetImage(L"img_img"), 1), 0xFFFF0000u);
    EXPECT_EQ(pm.AddImage(L"bad", nullptr, 2, 1, false), nullptr);
}

TEST(ImageTest, AMissingFileIsReportedOnce) {
    sm_test::LogCapture log;
    CPaintManagerUI pm;
    CPaintManagerUI::SetResourcePath((CPaintManagerUI::GetInstancePath() + L"no_such_folder").GetData());
    EXPECT_EQ(pm.GetImageEx(L"x.png"), nullptr);
    EXPECT_EQ(pm.GetImageEx(L"x.png"), nullptr);
    int lines = 0;
    for (const auto& line : log.Lines()) lines += line.text.find("x.png") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
}

}  // namespace
