// The engine against the stand-in services in demo mode, which read the picture
// with Tesseract and translate with Apertium: two English lines drawn with GDI
// come back through each OCR service with their words and the boxes of their
// ink, and the text translation turns them into Spanish.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <type_traits>
#include <string>
#include <vector>

#include "logic/lexoria_services.h"
#include "tests/logic/lexoria_test_util.h"
#include "tests/support/test_image.h"

namespace {

using namespace lexoria_test;
using Lines = std::vector<LexoriaResult>;

constexpr int kWidth = 520;
constexpr int kHeight = 150;
constexpr int kBandHeight = kHeight / 2;  // each line is drawn in its own half
constexpr int kSlack = 4;                 // pixels a box may differ from the ink
constexpr int kEnglish = 2;
constexpr int kSpanish = 6;

const char* const kTexts[] = {"The cat is red", "The house is big"};
const wchar_t* const kTranslations[] = {L"El gato es rojo", L"La casa es grande"};

// Owners of the GDI objects of the drawing.
struct DcDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
using MemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter>;
template <typename Handle>
using GdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, GdiObjectDeleter>;

// Puts the DC's previous object back at scope end.
class Selected {
  public:
    Selected(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~Selected() { SelectObject(dc_, previous_); }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

  private:
    HDC dc_;
    HGDIOBJ previous_;
};

struct Picture {
    std::string png;
    RECT ink[2];  // the dark pixels of each line
};

BITMAPINFO TopDown32(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// The box of the pixels darker than mid-grey in rows [top, bottom).
RECT InkBox(const std::vector<unsigned char>& rgb, int top, int bottom) {
    RECT box{kWidth, bottom, -1, -1};
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (rgb[(static_cast<size_t>(y) * kWidth + x) * 3] >= 128) continue;
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x + 1);
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    }
    return box;
}

// Black text on white, each line in its own half of the picture.
bool DrawTwoLines(Picture& picture) {
    MemoryDc dc(CreateCompatibleDC(nullptr));
    const BITMAPINFO info = TopDown32(kWidth, kHeight);
    void* bits = nullptr;
    GdiObject<HBITMAP> dib(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    GdiObject<HFONT> font(CreateFontW(-30, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                      CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, L"Tahoma"));
    if (!dc || !dib || !font) return false;
    Selected selectDib(dc.get(), dib.get());
    Selected selectFont(dc.get(), font.get());
    RECT all{0, 0, kWidth, kHeight};
    FillRect(dc.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc.get(), RGB(0, 0, 0));
    SetBkMode(dc.get(), TRANSPARENT);
    for (int i = 0; i < 2; ++i) {
        TextOutA(dc.get(), 24, i * kBandHeight + 20, kTexts[i], static_cast<int>(std::strlen(kTexts[i])));
    }
    GdiFlush();
    std::vector<unsigned char> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
    const auto* bgra = static_cast<const unsigned char*>(bits);
    for (size_t p = 0; p < static_cast<size_t>(kWidth) * kHeight; ++p) {
        rgb[p * 3] = bgra[p * 4 + 2];
        rgb[p * 3 + 1] = bgra[p * 4 + 1];
        rgb[p * 3 + 2] = bgra[p * 4];
    }
    for (int i = 0; i < 2; ++i) picture.ink[i] = InkBox(rgb, i * kBandHeight, (i + 1) * kBandHeight);
    picture.png = sm_test::Png(kWidth, kHeight, rgb.data());
    return true;
}

class LexoriaDemo : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sm_test::StandInReset());
        UseStandIn(true);
    }
};

TEST_F(LexoriaDemo, EachServiceReadsTheLinesAndTheyAreTranslatedToSpanish) {
    Picture picture;
    ASSERT_TRUE(DrawTwoLines(picture));
    for (int i = 0; i < 2; ++i) ASSERT_GT(picture.ink[i].right, picture.ink[i].left) << "line " << i << " not drawn";
    for (const char* engine : {"youdao", "baidu", "huoshan"}) {
        SetRemote(engine, false);
        LexoriaSource task;
        task.image = picture.png;
        task.srcLang = kEnglish;
        task.dstLang = kSpanish;
        Lines lines;
        ASSERT_TRUE(Lexoria::OCR(false, task, lines)) << engine;
        ASSERT_EQ(lines.size(), 2u) << engine;
        for (int i = 0; i < 2; ++i) {
            const RECT& got = lines[i].rect;
            const RECT& ink = picture.ink[i];
            EXPECT_EQ(lines[i].src, kTexts[i]) << engine;
            EXPECT_LE(std::abs(got.left - ink.left), kSlack) << engine << " line " << i;
            EXPECT_LE(std::abs(got.top - ink.top), kSlack) << engine << " line " << i;
            EXPECT_LE(std::abs(got.right - ink.right), kSlack) << engine << " line " << i;
            EXPECT_LE(std::abs(got.bottom - ink.bottom), kSlack) << engine << " line " << i;
        }
        ASSERT_TRUE(Lexoria::Translate(task, lines)) << engine << ": " << task.transErrInfo;
        for (int i = 0; i < 2; ++i) EXPECT_EQ(lines[i].dst, kTranslations[i]) << engine;
    }
    // Each service answered its one request itself: no fall-back to Baidu.
    EXPECT_EQ(RequestsTo(kYoudaoOcrPath).size(), 1u);
    EXPECT_EQ(RequestsTo("/").size(), 1u);
    EXPECT_EQ(RequestsTo(kBaiduOcrPath).size(), 1u);
    EXPECT_EQ(RequestsTo(kTranslatePath).size(), 3u);
}

}  // namespace
