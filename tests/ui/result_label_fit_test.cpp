// Paragraph fonts measured for real: GDI and GDI+ under Wine with the
// program's font ("Microsoft YaHei UI", replaced by WenQuanYi Micro Hei),
// full-width glyphs as wide as the font size.

#include "ui/result_label_fit.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "duilib/ui_image.h"
#include "ui/result_label_layout.h"

namespace {

// A traditional Chinese paragraph of 21 characters: ten a row at the first
// guess, the last alone on a third row.
const wchar_t kTraditional21[] = L"今天天氣很好我們一起去公園散步大家都很愉快";

int WrappedHeight(HDC dc, int fontSize, const std::wstring& text, int width) {
    const DuiLib::GdiFont font = DuiLib::CPaintManagerUI::MakeFontHandle(kLabelFontFace, fontSize, false, false, false);
    const DuiLib::SelectInDc select(dc, font.get());
    RECT rc{0, 0, width, 0};
    ::DrawTextW(dc, text.c_str(), -1, &rc, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    return rc.bottom - rc.top;
}

int ColumnLength(HDC dc, int fontSize, const ResultZlabel& label) {
    const DuiLib::GdiFont font = DuiLib::CPaintManagerUI::MakeFontHandle(kLabelFontFace, fontSize, false, false, false);
    return label.ColumnLength(dc, font.get(), RECT{0, 0, label.GetFixedWidth(), label.GetFixedHeight()});
}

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
    };
    for (const Case& c : cases) {
        DuiLib::CTextUI label;
        label.SetFixedWidth(c.width + 2);
        label.SetFixedHeight(c.height + 2);
        label.SetTextStyle(label.GetTextStyle() | DT_WORDBREAK);
        label.SetText(c.text.c_str());
        const int guess = FitFontSize(c.width, c.height, c.text.size(), false);
        EXPECT_EQ(guess, c.guess) << c.what;
        const int size = FitWrappedLabelFont(label, pm_.GetMeasureDC(), guess);
        EXPECT_EQ(size, c.size) << c.what;
        const int room = c.height + 2;
        EXPECT_LE(WrappedHeight(pm_.GetMeasureDC(), size, c.text, c.width + 2), room) << c.what;
        if (size < guess) {
            EXPECT_GT(WrappedHeight(pm_.GetMeasureDC(), size + 1, c.text, c.width + 2), room) << c.what;
        }
    }
}

TEST_F(ResultLabelFit, VerticalParagraphs) {
    struct Case {
        std::string what;
        int width;
        int height;
        std::wstring text;
        int guess;
        int size;
    };
    const std::vector<Case> cases = {
        {"four cells of 44 with room to spare", 40, 200, L"森湄翻譯", 38, 38},
        // Cells of 64 fill 256 of 258; the last glyph reaches 260 at 58, 257 at 57.
        {"four cells that just fit, the last glyph taller than its cell", 60, 256, L"森湄翻譯", 58, 57},
        {"twenty cells overrun the label in every size", 60, 300, std::wstring(20, L'\u68ee'), 24, 24},
    };
    for (const Case& c : cases) {
        ResultZlabel label;
        label.SetFixedWidth(c.width + 2);
        label.SetFixedHeight(c.height + 2);
        label.SetTextStyle(label.GetTextStyle() | DT_WORDBREAK);
        label.SetMultiLine(true);
        label.SetShowHtml(true);
        label.SetAttribute(L"align", L"center");
        label.SetAttribute(L"valign", L"top");
        label.SetEnabledEffect(true);
        label.SetText(c.text.c_str());
        label.SetTextPadding(RECT{0, 0, 0, 0});
        const int guess = FitFontSize(c.width, c.height, c.text.size(), true);
        EXPECT_EQ(guess, c.guess) << c.what;
        const int size = FitColumnLabelFont(label, pm_.GetMeasureDC(), guess);
        EXPECT_EQ(size, c.size) << c.what;
        const int room = c.height + 2;
        // No size fits a column whose cells alone overrun the label.
        if (VerticalTextCells(RECT{0, 0, c.width + 2, room}, c.text.size()).back().bottom > room) continue;
        EXPECT_LE(ColumnLength(pm_.GetMeasureDC(), size, label), room) << c.what;
        if (size < guess) {
            EXPECT_GT(ColumnLength(pm_.GetMeasureDC(), size + 1, label), room) << c.what;
        }
    }
}

}  // namespace
