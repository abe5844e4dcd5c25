// The engine against the stand-in services in demo mode, which read the picture
// with Tesseract and translate with Apertium and OpenCC: two English lines drawn
// with GDI come back through each OCR service with their words and the boxes of
// their ink, and the text translation turns them into Spanish; three columns of
// vertical Chinese, read as vertical text, are sent to translation as one
// paragraph in their reading order and come back in traditional characters.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <string>
#include <vector>

#include "logic/lexoria_services.h"
#include "tests/logic/lexoria_test_util.h"
#include "tests/support/test_image.h"
#include "utils/sm_string.h"

namespace {

using namespace lexoria_test;
using Lines = std::vector<LexoriaResult>;

constexpr int kWidth = 520;
constexpr int kHeight = 150;
constexpr int kBandHeight = kHeight / 2;  // each line is drawn in its own half
constexpr int kSlack = 4;                 // pixels a box may differ from the ink
constexpr int kSimplifiedChinese = 0;
constexpr int kTraditionalChinese = 1;
constexpr int kEnglish = 2;
constexpr int kSpanish = 6;

const char* const kTexts[] = {"The cat is red", "The house is big"};
const wchar_t* const kTranslations[] = {L"El gato es rojo", L"La casa es grande"};

// Vertical Chinese, the first column on the right. Every column has the same
// first and last characters and the same length, so that the three are level
// and equally long, as the paragraph merge wants of the columns of one block.
const wchar_t* const kColumns[] = {L"我们早上去公园了", L"我们在公园散步了", L"我们看见很多花了"};
const wchar_t kColumnsRead[] = L"我们早上去公园了我们在公园散步了我们看见很多花了";
const wchar_t kColumnsTraditional[] = L"我們早上去公園了我們在公園散步了我們看見很多花了";
constexpr int kColumnsWidth = 300;
constexpr int kColumnsHeight = 400;
constexpr int kColumnPitch = 70;  // from one column's left edge to the next
constexpr int kCharPitch = 38;    // from one character's top to the next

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

// Black text in the given font on white, drawn by `draw`; the pixels as RGB.
bool DrawText(int width, int height, const wchar_t* face, DWORD charset, const std::function<void(HDC)>& draw,
              std::vector<unsigned char>& rgb) {
    MemoryDc dc(CreateCompatibleDC(nullptr));
    const BITMAPINFO info = TopDown32(width, height);
    void* bits = nullptr;
    GdiObject<HBITMAP> dib(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    GdiObject<HFONT> font(CreateFontW(-30, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                                      CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, face));
    if (!dc || !dib || !font) return false;
    Selected selectDib(dc.get(), dib.get());
    Selected selectFont(dc.get(), font.get());
    RECT all{0, 0, width, height};
    FillRect(dc.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc.get(), RGB(0, 0, 0));
    SetBkMode(dc.get(), TRANSPARENT);
    draw(dc.get());
    GdiFlush();
    rgb.assign(static_cast<size_t>(width) * height * 3, 0);
    const auto* bgra = static_cast<const unsigned char*>(bits);
    for (size_t p = 0; p < static_cast<size_t>(width) * height; ++p) {
        rgb[p * 3] = bgra[p * 4 + 2];
        rgb[p * 3 + 1] = bgra[p * 4 + 1];
        rgb[p * 3 + 2] = bgra[p * 4];
    }
    return true;
}

// Each line in its own half of the picture.
bool DrawTwoLines(Picture& picture) {
    std::vector<unsigned char> rgb;
    const auto draw = [](HDC dc) {
        for (int i = 0; i < 2; ++i) {
            TextOutA(dc, 24, i * kBandHeight + 20, kTexts[i], static_cast<int>(std::strlen(kTexts[i])));
        }
    };
    if (!DrawText(kWidth, kHeight, L"Tahoma", ANSI_CHARSET, draw, rgb)) return false;
    for (int i = 0; i < 2; ++i) picture.ink[i] = InkBox(rgb, i * kBandHeight, (i + 1) * kBandHeight);
    picture.png = sm_test::Png(kWidth, kHeight, rgb.data());
    return true;
}

// The columns of kColumns, one character under the other, the first on the right.
bool DrawColumns(std::string& png) {
    std::vector<unsigned char> rgb;
    const auto draw = [](HDC dc) {
        for (int i = 0; i < 3; ++i) {
            const int left = kColumnsWidth - 40 - (i + 1) * kColumnPitch + (kColumnPitch - kCharPitch);
            for (int j = 0; kColumns[i][j] != L'\0'; ++j) TextOutW(dc, left, 30 + j * kCharPitch, &kColumns[i][j], 1);
        }
    };
    if (!DrawText(kColumnsWidth, kColumnsHeight, L"WenQuanYi Micro Hei", GB2312_CHARSET, draw, rgb)) return false;
    png = sm_test::Png(kColumnsWidth, kColumnsHeight, rgb.data());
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

// 竖排 sends the picture to the service of vertical text, Youdao, whose demo
// reads the columns right first; the merged paragraph keeps that order.
TEST_F(LexoriaDemo, VerticalChineseColumnsAreTranslatedInReadingOrder) {
    std::string png;
    ASSERT_TRUE(DrawColumns(png));
    SetRemote("baidu", true);  // horizontal text to Baidu, vertical text to Youdao, paragraphs merged
    ConfigManager* config = sm::Singleton<ConfigManager>::Instance();
    config->SetEngine("vertical");
    Recorder recorder;
    Lexoria engine;
    engine.AddTask(1, kSimplifiedChinese, kTraditionalChinese, png, RECT{0, 0, kColumnsWidth, kColumnsHeight});
    ASSERT_TRUE(engine.Init(&recorder));
    const bool done = recorder.Wait(1);
    engine.Uninit();
    config->SetEngine("horizontal");
    ASSERT_TRUE(done);
    const Result result = recorder.Results()[0];
    ASSERT_TRUE(result.ok) << result.task.ocrErrInfo << result.task.transErrInfo;
    EXPECT_EQ(result.task.ocrVendor, "youdao");
    EXPECT_EQ(result.task.totalLines, 3);
    ASSERT_EQ(result.lines.size(), 1u);
    EXPECT_TRUE(result.lines[0].vertical);
    EXPECT_EQ(sm::ToUnicodeW(result.lines[0].src), kColumnsRead);
    EXPECT_EQ(result.lines[0].dst, kColumnsTraditional);
    const std::vector<nlohmann::json> translations = RequestsTo(kTranslatePath);
    ASSERT_EQ(translations.size(), 1u);
    // One paragraph, its columns in reading order: q holds it and one line feed.
    const std::string q = "q=" + sm::UrlEncode(sm::ToUtf8(kColumnsRead) + "\n") + "&from=zh-CHS&to=zh-CHT&";
    EXPECT_EQ(translations[0]["body"].get<std::string>().rfind(q, 0), 0u);
    EXPECT_TRUE(RequestsTo(kBaiduOcrPath).empty());
}

}  // namespace
