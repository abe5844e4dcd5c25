// Paragraph fonts measured for real: GDI under Wine with the program's font
// ("Microsoft YaHei UI", replaced by WenQuanYi Micro Hei), full-width glyphs
// as wide as the font size.

#include "ui/result_label_fit.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "duilib/ui_image.h"
#include "ui/result_label_layout.h"

namespace {

// A traditional Chinese paragraph of 21 characters: ten a row at the first
// guess, the last alone on a third row.
const wchar_t kTraditional21[] = L"今天天氣很好我們一起去公園散步大家都很愉快";

// The text's rectangle as the platform wraps it at `width`: a check of the
// label's own wrapping.
SIZE Wrapped(HDC dc, int fontSize, const std::wstring& text, int width) {
    const DuiLib::GdiFont font = DuiLib::CPaintManagerUI::MakeFontHandle(kLabelFontFace, fontSize, false, false, false);
    const DuiLib::SelectInDc select(dc, font.get());
    RECT rc{0, 0, width, 0};
    ::DrawTextW(dc, text.c_str(), -1, &rc, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

bool Inside(SIZE size, int width, int height) { return size.cx <= width && size.cy <= height; }

class ResultLabelFit : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(DuiLib::EnsureGdiplus()); }
    DuiLib::CPaintManagerUI pm_;  // its measuring DC is the one the result window measures on
};

// Labels set up as the paragraph builders set them up, a margin of 1 around the block.
TEST_F(ResultLabelFit, HorizontalParagraphs) {
    struct Case {
        std::string what;
        int width;  // the block, logical pixels
        int height;
        std::wstring text;
        int guess;
        int size;
    };
    const std::vector<Case> cases = {
        // 10 a row at 37, three rows of 44 in 123; 11 a row at 35, two rows of 41.
        {"21 characters: a third row at the guess", 390, 121, kTraditional21, 37, 35},
        {"20 characters: two rows at the guess", 390, 121, std::wstring(kTraditional21).substr(0, 20), 38, 38},
        // The guess counts on 25 a line at 16, but 18 full-width glyphs fill one:
        // two rows, within 32 pixels only from 14 on.
        {"25 characters in one line's height", 300, 30, std::wstring(kTraditional21) + L"今天天氣", 16, 14},
        {"20 Latin letters that fit", 300, 60, L"Spring rain at dusk.", 24, 24},
        // One word wider than the block at the guess: the font steps down until
        // it fits the width too.
        {"a word wider than the block", 200, 120, L"Internationalization matters", 23, 22},
    };
    for (const Case& c : cases) {
        ResultParagraphLabel label;
        label.SetFixedWidth(c.width + 2);
        label.SetFixedHeight(c.height + 2);
        label.SetTextStyle(label.GetTextStyle() | DT_WORDBREAK);
        label.SetText(c.text.c_str());
        const int guess = FitFontSize(c.width, c.height, c.text.size(), false);
        EXPECT_EQ(guess, c.guess) << c.what;
        const int size = FitWrappedLabelFont(label, pm_.GetMeasureDC(), guess);
        EXPECT_EQ(size, c.size) << c.what;
        const int room = c.height + 2;
        EXPECT_TRUE(Inside(Wrapped(pm_.GetMeasureDC(), size, c.text, c.width + 2), c.width + 2, room)) << c.what;
        if (size < guess) {
            EXPECT_FALSE(Inside(Wrapped(pm_.GetMeasureDC(), size + 1, c.text, c.width + 2), c.width + 2, room))
                << c.what;
        }
    }
}

// Vertical paragraphs: the columns that cells of each font size make in a
// text rectangle, and the size that holds every code unit.
TEST(ResultLabelFitColumns, Table) {
    struct Case {
        std::string what;
        RECT rc;
        size_t units;
        int guess;
        int size;
        int rows;     // at the fitted size
        int columns;  // filled
    };
    const std::vector<Case> cases = {
        // Cells of 26, 32 apart: 11 rows, 2 columns in 62 (26 + 32 = 58).
        {"60 x 300 block, 20 characters", {0, 0, 62, 302}, 20, 24, 24, 11, 2},
        // At 28 and 27 six rows need four columns, 141 and 135 wide; at 26
        // cells of 28 make seven rows, three columns of 34 (96 wide).
        {"130 x 200 block, 21 characters: three columns", {0, 0, 132, 202}, 21, 28, 26, 7, 3},
        {"one column that holds it at the guess", {0, 0, 42, 202}, 4, 38, 38, 5, 1},
        {"nothing fits even at the smallest size", {0, 0, 62, 302}, 5000, 6, 6, 37, 7},
        {"a box narrower than one cell", {0, 0, 7, 300}, 3, 6, 6, 37, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitColumnFont(c.rc, c.units, c.guess), c.size) << c.what;
        const ColumnGrid grid = ColumnGridOf(c.rc, c.size);
        EXPECT_EQ(grid.rows, c.rows) << c.what;
        const int filled = grid.rows > 0 ? static_cast<int>((c.units + grid.rows - 1) / grid.rows) : 0;
        EXPECT_EQ(std::min(filled, grid.columns), c.columns) << c.what;
    }
}

}  // namespace
