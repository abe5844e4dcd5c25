/*
 * Turns a translated block into a label rectangle and a font size, and lays out the cells that
 * vertical text is drawn in. LayOutLabel converts the block to logical pixels, picks its size
 * rules by builder, and offsets the result by the region's origin. Paragraph builders take
 * FitFontSize's character-count estimate, which StepDownFontSize later refines against a real
 * measurement. The vertical helpers turn a text rectangle into one cell per code unit and a glyph
 * origin for each cell.
 */
#include "ui/result_label_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ui/result_geometry.h"
#include "utils/sm_log.h"

namespace {

constexpr int kFontIdBase = 100;
constexpr double kLinePitch = 1.25;  // line pitch per font size
constexpr int kFitSlack = 2;         // pixels subtracted from a fitted character's size
constexpr int kMargin = 1;

struct Block {
    int left;
    int top;
    int width;
    int height;
};

Block LogicalBlock(const RECT& block, int dpi) {
    const RECT r = RectToLogical(block, dpi);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// The fitting's starting size: the side of a square cell when the block is
// shared out evenly, no larger than the block itself.
int StartingSize(int width, int height, size_t count) {
    const int64_t area = std::max<int64_t>(0, static_cast<int64_t>(width) * height);
    // FitFontSize raises count to at least 1 before calling, so this never divides by zero. A 200
    // × 100 block with 50 characters gives sqrt(400) = 20.
    const int o = static_cast<int>(std::sqrt(static_cast<double>(area / static_cast<int64_t>(count))));
    return std::min({o, width, height});
}

// A line label's length, units x pitch + margins, no longer than any label.
int AlongText(size_t units, int pitch, int margins) {
    // Units are capped before the multiplication so the 64-bit product stays small; 10 units at
    // pitch 17 plus 2 margin pixels gives 172.
    const int64_t length = static_cast<int64_t>(std::min<size_t>(units, kLongestLabel)) * pitch + margins;
    return static_cast<int>(std::min<int64_t>(length, kLongestLabel));
}

}  // namespace

LabelBuilder ChooseLabelBuilder(bool paragraphs, bool vertical) {
    if (paragraphs) return vertical ? LabelBuilder::VerticalParagraph : LabelBuilder::HorizontalParagraph;
    return vertical ? LabelBuilder::Vertical : LabelBuilder::Horizontal;
}

int LabelFontId(int fontSize) { return fontSize + kFontIdBase; }

int FitFontSize(int width, int height, size_t count, bool vertical) {
    count = std::max<size_t>(count, 1);
    int o = StartingSize(width, height, count);
    int64_t lines = 0;
    for (;;) {
        // c approximates a character's width at line height o, o / 1.25 − 2; o = 20 gives c = 14.
        const int c = static_cast<int>(o / kLinePitch - kFitSlack);
        if (c < kSmallestFittedFontSize) break;
        // Characters per line along the text, times lines across it, must reach count; otherwise
        // the line height shrinks by one and is tried again.
        const int64_t per_line = (vertical ? height : width) / c;
        lines = (vertical ? width : height) / o;
        if (per_line * lines >= static_cast<int64_t>(count)) break;
        --o;
    }
    int size = static_cast<int>(o / kLinePitch);
    // With fewer than two lines, the size is the line height less 2 rather than the line height /
    // 1.25. For width 200, height 20 and 5 characters, o = 20 gives 18 instead of 16.
    if (lines < 2) size = o - 2;
    return std::max(size, kSmallestFittedFontSize);
}

int StepDownFontSize(int firstGuess, const FontFitMeasure& measure) {
    if (firstGuess < kSmallestFittedFontSize) return firstGuess;
    if (measure.Fits(firstGuess) || firstGuess == kSmallestFittedFontSize) return firstGuess;
    if (!measure.Fits(kSmallestFittedFontSize)) return kSmallestFittedFontSize;
    for (int size = firstGuess - 1; size > kSmallestFittedFontSize; --size) {
        if (measure.Fits(size)) return size;
    }
    return kSmallestFittedFontSize;
}

bool LayOutLabel(LabelBuilder builder, const RECT& block, int dpi, const RECT& origin, size_t units, LabelLayout& out) {
    const Block b = LogicalBlock(block, dpi);
    LabelLayout l;
    // Plain vertical labels get no margin, so such a label is exactly the block's logical width.
    l.margin = builder == LabelBuilder::Vertical ? 0 : kMargin;
    const int pad2 = 2 * l.margin;
    switch (builder) {
        case LabelBuilder::Horizontal:
            // The block's height becomes the font size; the label stretches to fit its text, at
            // fontSize + 1 pixels per unit, when that is wider than the block.
            l.fontSize = std::max(b.height, 0);
            l.width = std::max(b.width, AlongText(units, l.fontSize + 1, pad2));
            l.height = l.fontSize + pad2;
            break;
        case LabelBuilder::HorizontalParagraph:
            if (units == 0) {
                SM_LOG_WARN("dst empty");
                return false;
            }
            l.fontSize = FitFontSize(b.width, b.height, units, false);
            l.width = b.width + pad2;
            l.height = b.height + pad2;
            l.wordBreak = true;
            break;
        case LabelBuilder::Vertical:
            if (units == 0) return false;
            l.fontSize = std::max(b.width, 0);
            l.width = l.fontSize + pad2;
            l.height = std::max(b.height, AlongText(units, l.fontSize + 2, pad2));
            break;
        case LabelBuilder::VerticalParagraph:
            if (units == 0) return false;
            l.fontSize = FitFontSize(b.width, b.height, units, true);
            l.width = b.width + pad2;
            l.height = b.height + pad2;
            l.wordBreak = true;
            break;
    }
    l.fontId = LabelFontId(l.fontSize);
    // Subtracting the margin keeps the text at the block's corner while the padded label reaches
    // outside it; origin left 100, block left 40 and margin 1 give x = 139.
    l.x = origin.left + b.left - l.margin;
    l.y = origin.top + b.top - l.margin;
    out = l;
    return true;
}

VerticalCells VerticalLineCells(const RECT& rc, size_t units, const RECT& visible) {
    const LONG pitch = std::max<LONG>(rc.right - rc.left + 2, 1);
    VerticalCells out;
    // One cell above the first visible one is kept, for a glyph that reaches down into view; pitch
    // 22 and a visible top 50 below rc.top give 50 / 22 − 1 = 1.
    const int64_t above = (static_cast<int64_t>(visible.top) - rc.top) / pitch - 1;
    const int64_t below = (static_cast<int64_t>(visible.bottom) - rc.top + pitch - 1) / pitch;
    out.first = static_cast<size_t>(std::clamp<int64_t>(above, 0, static_cast<int64_t>(units)));
    const size_t last = static_cast<size_t>(std::clamp<int64_t>(below, 0, static_cast<int64_t>(units)));
    for (size_t i = out.first; i < last; ++i) {
        const LONG top = rc.top + static_cast<LONG>(i) * pitch;
        out.cells.push_back({rc.left, top, rc.right, top + pitch});
    }
    return out;
}

ColumnGrid ColumnGridOf(const RECT& rc, int fontSize) {
    ColumnGrid grid;
    grid.cell = std::max(fontSize, 1) + 2;
    grid.pitch = grid.cell + std::max(fontSize, 0) / 4;
    const int width = rc.right - rc.left;
    grid.rows = std::max(0, static_cast<int>(rc.bottom - rc.top) / grid.cell);
    // The first column needs a full cell and each further column a pitch; width 60 at font 16
    // gives cell 18, pitch 22, and (60 − 18) / 22 + 1 = 2 columns.
    grid.columns = width < grid.cell ? 0 : (width - grid.cell) / grid.pitch + 1;
    return grid;
}

std::vector<RECT> VerticalColumnCells(const RECT& rc, int fontSize, size_t units) {
    const ColumnGrid grid = ColumnGridOf(rc, fontSize);
    const size_t count = std::min(units, grid.Capacity());
    std::vector<RECT> cells;
    cells.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // Unit i sits in column i / rows, counted from the right edge, and in row i % rows. Rows
        // is nonzero whenever count is, since a grid with zero rows has no capacity.
        const LONG right = rc.right - static_cast<LONG>(i / grid.rows) * grid.pitch;
        const LONG top = rc.top + static_cast<LONG>(i % grid.rows) * grid.cell;
        cells.push_back({right - grid.cell, top, right, top + grid.cell});
    }
    return cells;
}

std::vector<POINT> VerticalGlyphOrigins(const std::vector<RECT>& cells, const std::vector<int>& advances, int ascent,
                                        int lineHeight, UINT textStyle) {
    std::vector<POINT> origins;
    origins.reserve(std::min(cells.size(), advances.size()));
    for (size_t i = 0; i < cells.size() && i < advances.size(); ++i) {
        const RECT& cell = cells[i];
        // Spare space is negative when the glyph or the line is larger than its cell, which moves
        // the origin left or up.
        const LONG spareX = cell.right - cell.left - advances[i];
        const LONG spareY = cell.bottom - cell.top - lineHeight;
        const LONG x = (textStyle & DT_CENTER) ? spareX / 2 : (textStyle & DT_RIGHT) ? spareX : 0;
        const LONG y = (textStyle & DT_VCENTER) ? spareY / 2 : (textStyle & DT_BOTTOM) ? spareY : 0;
        origins.push_back(POINT{cell.left + x, cell.top + y + ascent});
    }
    return origins;
}
