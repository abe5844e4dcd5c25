#include "ui/result_label_layout.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/log_capture.h"

namespace {

TEST(ResultLabelBuilder, ChosenByParagraphsAndDirection) {
    EXPECT_EQ(ChooseLabelBuilder(false, false), LabelBuilder::Horizontal);
    EXPECT_EQ(ChooseLabelBuilder(false, true), LabelBuilder::Vertical);
    EXPECT_EQ(ChooseLabelBuilder(true, false), LabelBuilder::HorizontalParagraph);
    EXPECT_EQ(ChooseLabelBuilder(true, true), LabelBuilder::VerticalParagraph);
    EXPECT_EQ(LabelFontId(20), 120);
    EXPECT_EQ(LabelFontId(6), 106);
}

TEST(ResultLabelFit, Table) {
    struct Case {
        int width;
        int height;
        size_t count;
        bool vertical;
        int size;
    };
    const std::vector<Case> cases = {
        {300, 60, 20, false, 24},                                                  // o 30, 13 per line x 2 lines
        {200, 20, 30, false, 9},                                                   // o 11, 33 per line x 1 line: o - 2
        {100, 40, 50, false, 6},                                                   // o 8 stops at once
        {60, 300, 20, true, 24},                                                   // rows and columns exchanged
        {300, 60, 20, true, 24},                                                   // 2 per column x 10 columns
        {100, 100, 1, false, 98},                                                  // one character, one line: o - 2
        {400, 100, 200, false, 11},                                                // o 14: 44 per line x 7 lines
        {0, 0, 1, false, 6},        {0, 50, 4, false, 6}, {-40, 20, 3, false, 6},  // an inverted block
        {20, 20, 0, false, 18},                                                    // no characters count as one
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitFontSize(c.width, c.height, c.count, c.vertical), c.size)
            << c.width << " x " << c.height << ", " << c.count << (c.vertical ? " vertical" : "");
    }
}

// Extents listed per font size, any other size `rest`; the sizes asked are kept.
struct ListedExtents : FontExtentMeasure {
    ListedExtents(std::map<int, int> listed, int rest) : listed(std::move(listed)), rest(rest) {}
    int Extent(int fontSize) const override {
        asked.push_back(fontSize);
        const auto it = listed.find(fontSize);
        return it == listed.end() ? rest : it->second;
    }
    std::map<int, int> listed;
    int rest;
    mutable std::vector<int> asked;
};

TEST(ResultLabelStepDown, Table) {
    struct Case {
        std::string what;
        int guess;
        int room;
        std::map<int, int> extents;
        int rest;
        int size;
        std::vector<int> asked;
    };
    const std::vector<Case> cases = {
        {"fits at the guess: kept, measured once", 24, 62, {{24, 62}}, 1000, 24, {24}},
        {"three rows at the guess and one below: the largest size that fits",
         37,
         121,
         {{37, 132}, {36, 126}},
         82,
         35,
         {37, 36, 35}},
        {"nothing fits: the least overflow", 8, 20, {{8, 40}, {7, 25}, {6, 30}}, 0, 7, {8, 7, 6}},
        {"nothing fits, equal overflows: the larger size", 8, 20, {}, 30, 8, {8, 7, 6}},
        {"a guess of 6 is measured alone", 6, 10, {}, 11, 6, {6}},
        {"a guess below 6 is kept unmeasured", 4, 10, {}, 50, 4, {}},
    };
    for (const Case& c : cases) {
        const ListedExtents measure(c.extents, c.rest);
        EXPECT_EQ(StepDownFontSize(c.guess, c.room, measure), c.size) << c.what;
        EXPECT_EQ(measure.asked, c.asked) << c.what;
    }
}

std::string Str(const LabelLayout& l) {
    return "at (" + std::to_string(l.x) + ", " + std::to_string(l.y) + ") " + std::to_string(l.width) + " x " +
           std::to_string(l.height) + ", font " + std::to_string(l.fontSize) + " id " + std::to_string(l.fontId) +
           ", margin " + std::to_string(l.margin) + (l.wordBreak ? ", word break" : "");
}

LabelLayout Expect(int x, int y, int width, int height, int fontSize, int margin, bool wordBreak) {
    LabelLayout l;
    l.x = x;
    l.y = y;
    l.width = width;
    l.height = height;
    l.fontSize = fontSize;
    l.fontId = fontSize + 100;
    l.margin = margin;
    l.wordBreak = wordBreak;
    return l;
}

TEST(ResultLabelLayout, Table) {
    const RECT origin{100, 200, 700, 600};
    struct Case {
        std::string what;
        LabelBuilder builder;
        RECT block;  // physical, relative to the region
        int dpi;
        size_t units;
        bool added;
        LabelLayout layout;
        int warnings;  // "dst empty"
    };
    using B = LabelBuilder;
    const std::vector<Case> cases = {
        {"line 20 high, 5 characters",
         B::Horizontal,
         {10, 20, 60, 40},
         96,
         5,
         true,
         Expect(109, 219, 107, 22, 20, 1, false),
         0},
        {"line wider than its text",
         B::Horizontal,
         {10, 20, 310, 40},
         96,
         5,
         true,
         Expect(109, 219, 300, 22, 20, 1, false),
         0},
        {"line at 120 dpi", B::Horizontal, {25, 50, 150, 75}, 120, 3, true, Expect(119, 239, 100, 22, 20, 1, false), 0},
        {"empty line: a dark box 2 wide",
         B::Horizontal,
         {5, 5, 5, 25},
         96,
         0,
         true,
         Expect(104, 204, 2, 22, 20, 1, false),
         0},
        {"inverted line", B::Horizontal, {5, 25, 15, 5}, 96, 2, true, Expect(104, 224, 10, 2, 0, 1, false), 0},
        {"paragraph 300 x 60, 20 characters",
         B::HorizontalParagraph,
         {0, 0, 300, 60},
         96,
         20,
         true,
         Expect(99, 199, 302, 62, 24, 1, true),
         0},
        {"paragraph 200 x 20, 30 characters",
         B::HorizontalParagraph,
         {40, 10, 240, 30},
         96,
         30,
         true,
         Expect(139, 209, 202, 22, 9, 1, true),
         0},
        {"empty paragraph", B::HorizontalParagraph, {0, 0, 300, 60}, 96, 0, false, LabelLayout{}, 1},
        {"vertical line 24 wide, 3 characters",
         B::Vertical,
         {30, 40, 54, 70},
         96,
         3,
         true,
         Expect(130, 240, 24, 78, 24, 0, false),
         0},
        {"vertical line longer than its text",
         B::Vertical,
         {30, 40, 54, 240},
         96,
         3,
         true,
         Expect(130, 240, 24, 200, 24, 0, false),
         0},
        {"empty vertical line", B::Vertical, {30, 40, 54, 70}, 96, 0, false, LabelLayout{}, 0},
        {"vertical paragraph 60 x 300, 20 characters",
         B::VerticalParagraph,
         {0, 0, 60, 300},
         96,
         20,
         true,
         Expect(99, 199, 62, 302, 24, 1, true),
         0},
        {"vertical paragraph at 120 dpi",
         B::VerticalParagraph,
         {0, 0, 75, 375},
         120,
         20,
         true,
         Expect(99, 199, 62, 302, 24, 1, true),
         0},
        {"empty vertical paragraph", B::VerticalParagraph, {0, 0, 60, 300}, 96, 0, false, LabelLayout{}, 0},
    };
    for (const Case& c : cases) {
        sm_test::LogCapture log;
        LabelLayout out;
        out.x = -7;
        ASSERT_EQ(LayOutLabel(c.builder, c.block, c.dpi, origin, c.units, out), c.added) << c.what;
        if (c.added) {
            EXPECT_EQ(Str(out), Str(c.layout)) << c.what;
        } else {
            EXPECT_EQ(out.x, -7) << c.what << ": the output was touched";
        }
        EXPECT_EQ(log.Count("dst empty"), c.warnings) << c.what;
        EXPECT_EQ(static_cast<int>(log.Lines().size()), c.warnings) << c.what;
    }
}

TEST(ResultLabelLayout, BlocksOfOneSizeShareOneFontId) {
    const RECT origin{0, 0, 800, 600};
    LabelLayout a;
    LabelLayout b;
    ASSERT_TRUE(LayOutLabel(LabelBuilder::Horizontal, {0, 0, 80, 20}, 96, origin, 4, a));
    ASSERT_TRUE(LayOutLabel(LabelBuilder::Horizontal, {0, 100, 300, 120}, 96, origin, 9, b));
    EXPECT_EQ(a.fontId, b.fontId);
}

TEST(ResultLabelVertical, CellsRunDownOneColumn) {
    const std::vector<RECT> cells = VerticalTextCells({10, 20, 34, 40}, 3);
    const std::vector<RECT> expected = {{10, 20, 34, 46}, {10, 46, 34, 72}, {10, 72, 34, 98}};
    ASSERT_EQ(cells.size(), expected.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i].left, expected[i].left) << i;
        EXPECT_EQ(cells[i].top, expected[i].top) << i;
        EXPECT_EQ(cells[i].right, expected[i].right) << i;
        EXPECT_EQ(cells[i].bottom, expected[i].bottom) << i;
    }
    EXPECT_TRUE(VerticalTextCells({10, 20, 34, 40}, 0).empty());
}

// Ideographs 30 pixels wide, everything else 12; all 32 high.
struct FixedMeasure : TextMeasure {
    SIZE Measure(const std::wstring& text) const override { return {!text.empty() && text[0] >= 0x3000 ? 30 : 12, 32}; }
};

TEST(ResultLabelVertical, LayoutRectsHoldTheirGlyphCentredOnTheCell) {
    const FixedMeasure measure;
    struct Case {
        RECT rc;
        std::wstring text;
        std::vector<RECT> rects;
    };
    const std::vector<Case> cases = {
        // Cells 24 wide and 26 high: an ideograph's rectangle grows 3 pixels
        // to each side and reaches 32 down; a narrow glyph keeps the width.
        {{10, 20, 34, 40}, L"\u68eea", {{7, 20, 37, 52}, {10, 46, 34, 78}}},
        // Cells wider and higher than every glyph stay as they are.
        {{0, 0, 40, 0}, L"\u68ee\u6e44", {{0, 0, 40, 42}, {0, 42, 40, 84}}},
        // An odd excess: one pixel more on the right.
        {{0, 0, 25, 0}, L"\u68ee", {{-2, 0, 28, 32}}},
        {{0, 0, 25, 0}, L"", {}},
    };
    for (const Case& c : cases) {
        const std::vector<RECT> rects = VerticalTextLayoutRects(c.rc, c.text, measure);
        ASSERT_EQ(rects.size(), c.rects.size());
        for (size_t i = 0; i < rects.size(); ++i) {
            EXPECT_EQ(rects[i].left, c.rects[i].left) << i;
            EXPECT_EQ(rects[i].top, c.rects[i].top) << i;
            EXPECT_EQ(rects[i].right, c.rects[i].right) << i;
            EXPECT_EQ(rects[i].bottom, c.rects[i].bottom) << i;
        }
    }
}

}  // namespace
