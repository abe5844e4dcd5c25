/*
 * Tests how labels for translated text are laid out. It covers which of four builders a block
 * gets, the font size guessed from a block and its character count, the step-down search over a
 * measuring interface, the cells of vertical columns and vertical lines, and where glyphs sit in
 * those cells. It also covers LayOutLabel, which places a label relative to the region's origin.
 * The expected layouts show blocks scaled from physical to logical pixels, shifted by the origin,
 * given a margin, and given font id size + 100, so blocks of one size share one font.
 */
#include "ui/result_label_layout.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/log_capture.h"

namespace {

TEST(ResultLabelBuilder, ChosenByParagraphsAndDirection) {
    // The first flag chooses the paragraph builders and the second the vertical ones.
    EXPECT_EQ(ChooseLabelBuilder(false, false), LabelBuilder::Horizontal);
    EXPECT_EQ(ChooseLabelBuilder(false, true), LabelBuilder::Vertical);
    EXPECT_EQ(ChooseLabelBuilder(true, false), LabelBuilder::HorizontalParagraph);
    EXPECT_EQ(ChooseLabelBuilder(true, true), LabelBuilder::VerticalParagraph);
    EXPECT_EQ(LabelFontId(20), 120);
    EXPECT_EQ(LabelFontId(6), 106);
}

// The result never falls below 6, even for an empty or inverted block.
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

// The sizes the text fits in are listed; the sizes asked are kept.
struct ListedFits : FontFitMeasure {
    // The listed sizes stand for the font sizes at which the text fits.
    explicit ListedFits(std::set<int> fitting) : fitting(std::move(fitting)) {}
    bool Fits(int fontSize) const override {
        // Records the order in which sizes are asked, which the table checks as well as the
        // answer; the member is mutable because Fits is const.
        asked.push_back(fontSize);
        return fitting.count(fontSize) > 0;
    }
    std::set<int> fitting;
    mutable std::vector<int> asked;
};

// The expected lists show the order. The guess is asked first; if it fails, 6 is asked; if 6 fails
// the search stops at 6. Otherwise it counts down from guess - 1 to the first size that fits. For
// example, guess 37 with {35, 34, 6} asks 37, 6, 36, 35 and keeps 35. A guess at or below 6 is not
// searched.
TEST(ResultLabelStepDown, Table) {
    struct Case {
        std::string what;
        int guess;
        std::set<int> fitting;
        int size;
        std::vector<int> asked;
    };
    const std::vector<Case> cases = {
        {"fits at the guess: kept, measured once", 24, {24, 23, 6}, 24, {24}},
        {"a third row at the guess and the one below: the largest size that fits",
         37,
         {35, 34, 6},
         35,
         {37, 6, 36, 35}},
        {"fits only at the smallest size", 9, {6}, 6, {9, 6, 8, 7}},
        {"nothing fits even at the smallest size: not measured size by size", 30, {}, 6, {30, 6}},
        {"a guess of 6 is measured alone", 6, {}, 6, {6}},
        {"a guess below 6 is kept unmeasured", 4, {}, 4, {}},
    };
    for (const Case& c : cases) {
        const ListedFits measure(c.fitting);
        EXPECT_EQ(StepDownFontSize(c.guess, measure), c.size) << c.what;
        EXPECT_EQ(measure.asked, c.asked) << c.what;
    }
}

TEST(ResultLabelColumns, CellsRunDownColumnsFromTheRight) {
    // Size 10: cells of 12, columns 14 apart, three rows of 40 high.
    const std::vector<RECT> cells = VerticalColumnCells({5, 0, 45, 40}, 10, 8);
    // Columns are filled from the right: the first starts at 45 - 12 = 33, the next 14 to the left
    // at 19, then 5. Each column runs down before the next begins, so 8 cells make 3 + 3 + 2.
    const std::vector<RECT> expected = {{33, 0, 45, 12},  {33, 12, 45, 24}, {33, 24, 45, 36}, {19, 0, 31, 12},
                                        {19, 12, 31, 24}, {19, 24, 31, 36}, {5, 0, 17, 12},   {5, 12, 17, 24}};
    ASSERT_EQ(cells.size(), expected.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i].left, expected[i].left) << i;
        EXPECT_EQ(cells[i].top, expected[i].top) << i;
        EXPECT_EQ(cells[i].right, expected[i].right) << i;
        EXPECT_EQ(cells[i].bottom, expected[i].bottom) << i;
    }
    // The box holds 3 columns of 3 rows, so 100 units are cut to 9 cells.
    EXPECT_EQ(VerticalColumnCells({5, 0, 45, 40}, 10, 100).size(), 9u) << "no cell beyond the box";
    EXPECT_TRUE(VerticalColumnCells({5, 0, 45, 40}, 10, 0).empty());
}

std::string Str(const LabelLayout& l) {
    // Every field is printed, so a failing case shows the whole layout at once.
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
    // Matches LabelFontId: size plus 100.
    l.fontId = fontSize + 100;
    l.margin = margin;
    l.wordBreak = wordBreak;
    return l;
}

TEST(ResultLabelLayout, Table) {
    // The region sits at (100, 200), so every block is shifted by that before the margin.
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
    // At 120 dpi the block (25, 50) scales to (20, 40) and becomes (119, 239): origin plus
    // position less the margin of 1. The paragraph sizes 24 and 9 match the FitFontSize table for
    // the same blocks. Vertical lines have no margin and are 26 high per character (3 give 78).
    // Very long lines stop at kLongestLabel. Only the empty horizontal paragraph warns "dst
    // empty"; the other empty builders return false silently.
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
        {"a line of 8 million characters is no longer than any label",
         B::Horizontal,
         {10, 20, 60, 320},
         96,
         8000000,
         true,
         Expect(109, 219, kLongestLabel, 302, 300, 1, false),
         0},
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
        {"a vertical line of 8 million characters",
         B::Vertical,
         {30, 40, 330, 70},
         96,
         8000000,
         true,
         Expect(130, 240, 300, kLongestLabel, 300, 0, false),
         0},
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
        // A sentinel: when nothing is added, x must still read -7.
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
    // Both blocks are 20 high, so both get font 20 and id 120, whatever their lengths.
    ASSERT_TRUE(LayOutLabel(LabelBuilder::Horizontal, {0, 0, 80, 20}, 96, origin, 4, a));
    ASSERT_TRUE(LayOutLabel(LabelBuilder::Horizontal, {0, 100, 300, 120}, 96, origin, 9, b));
    EXPECT_EQ(a.fontId, b.fontId);
}

TEST(ResultLabelVertical, CellsRunDownOneColumn) {
    const RECT everywhere{-100000, -100000, 100000, 100000};
    // Cells take the line's width, 24, and are 26 high; they run on past the block's bottom of 40,
    // down to 98.
    const VerticalCells cells = VerticalLineCells({10, 20, 34, 40}, 3, everywhere);
    const std::vector<RECT> expected = {{10, 20, 34, 46}, {10, 46, 34, 72}, {10, 72, 34, 98}};
    EXPECT_EQ(cells.first, 0u);
    ASSERT_EQ(cells.cells.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(cells.cells[i].left, expected[i].left) << i;
        EXPECT_EQ(cells.cells[i].top, expected[i].top) << i;
        EXPECT_EQ(cells.cells[i].right, expected[i].right) << i;
        EXPECT_EQ(cells.cells[i].bottom, expected[i].bottom) << i;
    }
    EXPECT_TRUE(VerticalLineCells({10, 20, 34, 40}, 0, everywhere).cells.empty());
}

// However long the line, only the cells that can show are laid out: those
// crossing the visible part and the one above it.
TEST(ResultLabelVertical, OnlyTheVisibleCellsOfALongLine) {
    // The cells kept are those crossing the visible part plus the one above it; cells are 26 high
    // from y = 20.
    struct Case {
        std::string what;
        RECT visible;
        size_t first;
        size_t count;
    };
    const RECT rc{10, 20, 34, 40};  // cells of 26
    // At the screen top, 1080 - 20 covers 40.8 cells, so cells 0 to 40 make 41. Far down, the
    // visible top falls in cell 1000, so cell 999 comes first. The bottom at 20 + 26 * 1010 is
    // exclusive, leaving 999 to 1009, which makes 11.
    const std::vector<Case> cases = {
        {"the top of the screen", {0, 0, 1920, 1080}, 0, 41},
        {"a part far down", {0, 20 + 26 * 1000 + 5, 1920, 20 + 26 * 1010}, 999, 11},
        {"past the end: the last cell's glyph may reach down",
         {0, 20 + 26 * 1000000, 1920, 20 + 26 * 1000010},
         999999,
         1},
        {"nothing visible", {0, 0, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        const VerticalCells cells = VerticalLineCells(rc, 1000000, c.visible);
        EXPECT_EQ(cells.first, c.first) << c.what;
        EXPECT_EQ(cells.cells.size(), c.count) << c.what;
        if (!cells.cells.empty()) {
            EXPECT_EQ(cells.cells[0].top, rc.top + 26 * static_cast<LONG>(c.first)) << c.what;
        }
    }
}

TEST(ResultLabelVertical, GlyphsSitInTheirCellsAsTheStyleAligns) {
    // Cells 24 wide and 26 high; a font of ascent 18 and line height 22.
    const std::vector<RECT> cells = {{10, 20, 34, 46}, {10, 46, 34, 72}};
    // Across, the glyph 9 wide is placed at 10 + (24 - 9) / 2 = 17 when centred and 34 - 9 = 25 on
    // the right. The glyph 24 wide fills the cell, so it stays at 10.
    const std::vector<int> advances = {24, 9};
    struct Case {
        std::string what;
        UINT style;
        std::vector<POINT> origins;
    };
    const std::vector<Case> cases = {
        {"centred across, at the top (the labels)", DT_CENTER | DT_TOP, {{10, 38}, {17, 64}}},
        {"left", DT_LEFT, {{10, 38}, {10, 64}}},
        {"right, at the bottom", DT_RIGHT | DT_BOTTOM, {{10, 42}, {25, 68}}},
        {"centred down", DT_VCENTER, {{10, 40}, {10, 66}}},
    };
    for (const Case& c : cases) {
        const std::vector<POINT> origins = VerticalGlyphOrigins(cells, advances, 18, 22, c.style);
        ASSERT_EQ(origins.size(), c.origins.size()) << c.what;
        for (size_t i = 0; i < origins.size(); ++i) {
            EXPECT_EQ(origins[i].x, c.origins[i].x) << c.what << ", glyph " << i;
            EXPECT_EQ(origins[i].y, c.origins[i].y) << c.what << ", glyph " << i;
        }
    }
    // A glyph wider than its cell overhangs both sides alike.
    EXPECT_EQ(VerticalGlyphOrigins({{10, 0, 34, 26}}, {30}, 18, 22, DT_CENTER)[0].x, 7);
    EXPECT_TRUE(VerticalGlyphOrigins({}, {}, 18, 22, DT_CENTER).empty());
}

}  // namespace
