#include "ui/result_label_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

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
    const int o = static_cast<int>(std::sqrt(static_cast<double>(area / static_cast<int64_t>(count))));
    return std::min({o, width, height});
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
        const int c = static_cast<int>(o / kLinePitch - kFitSlack);
        if (c < kSmallestFittedFontSize) break;
        const int64_t per_line = (vertical ? height : width) / c;
        lines = (vertical ? width : height) / o;
        if (per_line * lines >= static_cast<int64_t>(count)) break;
        --o;
    }
    int size = static_cast<int>(o / kLinePitch);
    if (lines < 2) size = o - 2;
    return std::max(size, kSmallestFittedFontSize);
}

int StepDownFontSize(int firstGuess, int room, const FontExtentMeasure& measure) {
    int best = firstGuess;
    int least = std::numeric_limits<int>::max();
    for (int size = firstGuess; size >= kSmallestFittedFontSize; --size) {
        const int overflow = measure.Extent(size) - room;
        if (overflow <= 0) return size;
        if (overflow < least) {
            least = overflow;
            best = size;
        }
    }
    return best;
}

bool LayOutLabel(LabelBuilder builder, const RECT& block, int dpi, const RECT& origin, size_t units, LabelLayout& out) {
    const Block b = LogicalBlock(block, dpi);
    const int n = static_cast<int>(units);
    LabelLayout l;
    l.margin = builder == LabelBuilder::Vertical ? 0 : kMargin;
    const int pad2 = 2 * l.margin;
    switch (builder) {
        case LabelBuilder::Horizontal:
            l.fontSize = std::max(b.height, 0);
            l.width = std::max(b.width, n * (l.fontSize + 1) + pad2);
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
            l.height = std::max(b.height, n * (l.fontSize + 2) + pad2);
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
    l.x = origin.left + b.left - l.margin;
    l.y = origin.top + b.top - l.margin;
    out = l;
    return true;
}

std::vector<RECT> VerticalTextCells(const RECT& rc, size_t units) {
    const LONG cell_height = rc.right - rc.left + 2;
    std::vector<RECT> cells;
    cells.reserve(units);
    for (size_t i = 0; i < units; ++i) {
        const LONG top = rc.top + static_cast<LONG>(i) * cell_height;
        cells.push_back({rc.left, top, rc.right, top + cell_height});
    }
    return cells;
}

std::vector<RECT> VerticalTextLayoutRects(const RECT& rc, const std::wstring& text, const TextMeasure& measure) {
    std::vector<RECT> rects = VerticalTextCells(rc, text.size());
    for (size_t i = 0; i < rects.size(); ++i) {
        RECT& r = rects[i];
        const SIZE glyph = measure.Measure(text.substr(i, 1));
        const LONG extra = glyph.cx - (r.right - r.left);
        if (extra > 0) {
            r.left -= extra / 2;
            r.right = r.left + glyph.cx;
        }
        r.bottom = std::max(r.bottom, r.top + glyph.cy);
    }
    return rects;
}
