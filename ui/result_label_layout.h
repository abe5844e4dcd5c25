#pragma once
// Where the result window puts each translated block and how large it makes
// the label and its font. Blocks come in physical pixels relative to the
// translation region's top-left corner; labels are placed in logical screen
// pixels relative to the region's logical rectangle.

#include <windows.h>

#include <cstddef>
#include <vector>

inline constexpr DWORD kLabelBackgroundColor = 0xD9000000;  // ARGB
inline constexpr DWORD kLabelTextColor = 0xFFFFFFFF;
inline constexpr const wchar_t* kLabelFontFace = L"Microsoft YaHei UI";
inline constexpr int kSmallestFittedFontSize = 6;
// No label is longer than this, however long its line's text: no screen is
// nearly as large.
inline constexpr int kLongestLabel = 1 << 20;

// The four ways a block is drawn: paragraph blocks get a fitted font.
enum class LabelBuilder { Horizontal, HorizontalParagraph, Vertical, VerticalParagraph };

LabelBuilder ChooseLabelBuilder(bool paragraphs, bool vertical);

// Font id under which the paint manager keeps the label font of a size.
int LabelFontId(int fontSize);

// The largest font size (at least 6) at which `count` characters fit a block
// of width x height logical pixels, lines running across (or, vertical, down
// in columns).
int FitFontSize(int width, int height, size_t count, bool vertical);

// Whether a paragraph label's whole text fits it in a font size.
struct FontFitMeasure {
    virtual ~FontFitMeasure() = default;
    virtual bool Fits(int fontSize) const = 0;
};

// The font size a paragraph label is drawn in, from FitFontSize's first guess
// (which counts characters, not their widths): the guess when the text fits
// in it; else the smallest size, 6, when the text does not fit even there
// (asked once, not size by size); else the largest size below the guess that
// fits. A guess of 6 or less is kept; only a guess of 6 is asked.
int StepDownFontSize(int firstGuess, const FontFitMeasure& measure);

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
// UTF-16 code units; a line label grows with its text up to kLongestLabel.
// False when the builder adds no label: an empty translation adds none except
// in the plain horizontal builder (the paragraph builder warns "dst empty").
bool LayOutLabel(LabelBuilder builder, const RECT& block, int dpi, const RECT& origin, size_t units, LabelLayout& out);

// Vertical text: each UTF-16 code unit in a cell of its own. The cells of the
// code units first, first + 1, ...
struct VerticalCells {
    size_t first = 0;
    std::vector<RECT> cells;
};

// A vertical line is one column of cells, each as wide as `rc`, (rc width + 2)
// high, the first at rc.top, the next below the previous one, however far
// the text reaches. Listed are only the cells that can show in `visible`
// (with the one above, whose glyph may reach into it).
VerticalCells VerticalLineCells(const RECT& rc, size_t units, const RECT& visible);

// A vertical paragraph runs down columns of square cells sized by its font,
// (font size + 2) a side: top to bottom in a column, the columns from right to
// left, the first at rc's right edge, a quarter of the font size between two
// columns. The cells that lie inside rc and how many code units they hold.
struct ColumnGrid {
    int cell = 0;   // side of a cell
    int pitch = 0;  // from one column to the next
    int rows = 0;   // cells in a column
    int columns = 0;
    size_t Capacity() const { return static_cast<size_t>(rows) * static_cast<size_t>(columns); }
};
ColumnGrid ColumnGridOf(const RECT& rc, int fontSize);

// The cells of the first `units` code units, as many as the grid holds.
std::vector<RECT> VerticalColumnCells(const RECT& rc, int fontSize, size_t units);

// Where each glyph of vertical text is drawn in its cell (the cells in the
// text's order): its origin on the baseline, from the glyph's advance and the
// font's ascent and line height, across the cell as the text style aligns it
// (DT_CENTER, DT_RIGHT, else left) and down it likewise (DT_VCENTER,
// DT_BOTTOM, else at its top).
std::vector<POINT> VerticalGlyphOrigins(const std::vector<RECT>& cells, const std::vector<int>& advances, int ascent,
                                        int lineHeight, UINT textStyle);
