#pragma once
// Where the result window puts each translated block and how large it makes
// the label and its font. Blocks come in physical pixels relative to the
// translation region's top-left corner; labels are placed in logical screen
// pixels relative to the region's logical rectangle.

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

inline constexpr DWORD kLabelBackgroundColor = 0xD9000000;  // ARGB
inline constexpr DWORD kLabelTextColor = 0xFFFFFFFF;
inline constexpr const wchar_t* kLabelFontFace = L"Microsoft YaHei UI";
inline constexpr int kSmallestFittedFontSize = 6;

// The four ways a block is drawn: paragraph blocks get a fitted font.
enum class LabelBuilder { Horizontal, HorizontalParagraph, Vertical, VerticalParagraph };

LabelBuilder ChooseLabelBuilder(bool paragraphs, bool vertical);

// Font id under which the paint manager keeps the label font of a size.
int LabelFontId(int fontSize);

// The largest font size (at least 6) at which `count` characters fit a block
// of width x height logical pixels, lines running across (or, vertical, down
// in columns).
int FitFontSize(int width, int height, size_t count, bool vertical);

// What a paragraph label's text needs at a font size, along the direction the
// label grows: the wrapped height of horizontal text, the length of a
// vertical column.
struct FontExtentMeasure {
    virtual ~FontExtentMeasure() = default;
    virtual int Extent(int fontSize) const = 0;
};

// The font size a paragraph label is drawn in, from FitFontSize's first guess
// (which counts characters, not their widths): the largest size from the guess
// down to 6 whose extent is at most `room`; when none fits, the size that
// overflows least, the larger one on a tie. A guess below 6 is kept.
int StepDownFontSize(int firstGuess, int room, const FontExtentMeasure& measure);

struct LabelLayout {
    int x = 0;  // logical screen pixels: the region's origin + the block's corner - margin
    int y = 0;
    int width = 0;  // fixed size, margin included
    int height = 0;
    int fontSize = 0;
    int fontId = 0;
    int margin = 0;          // padding on all four sides
    bool wordBreak = false;  // the text style gains DT_WORDBREAK (paragraph builders)
};

// The label one builder makes for a block whose translation has `units`
// UTF-16 code units. False when the builder adds no label: an empty
// translation adds none except in the plain horizontal builder (the paragraph
// builder warns "dst empty").
bool LayOutLabel(LabelBuilder builder, const RECT& block, int dpi, const RECT& origin, size_t units, LabelLayout& out);

// Width and height of a text drawn in the label's font.
struct TextMeasure {
    virtual ~TextMeasure() = default;
    virtual SIZE Measure(const std::wstring& text) const = 0;
};

// Vertical text is one column of cells, one per UTF-16 code unit: each as
// wide as `rc`, (rc width + 2) high, the first at rc.top, the next below the
// previous one; cells beyond rc are still listed.
std::vector<RECT> VerticalTextCells(const RECT& rc, size_t units);

// The layout rectangle to draw each code unit of `text` in, centred and
// top-aligned, so that its ink lands centred at the top of its cell: the cell
// itself, widened equally on both sides to the glyph's width and lengthened
// downwards to its height where the glyph is larger (a layout rectangle
// smaller than its glyph draws nothing under Wine's GDI+).
std::vector<RECT> VerticalTextLayoutRects(const RECT& rc, const std::wstring& text, const TextMeasure& measure);
