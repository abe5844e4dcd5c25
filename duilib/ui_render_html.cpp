// CRenderEngine::DrawHtmlText: lays the inline mark-up out in lines (wrapping
// with DT_WORDBREAK, breaking at {n}; a line too long for the rectangle ends
// in an ellipsis with DT_END_ELLIPSIS) and draws it run by run.

#include <algorithm>

#include "duilib/ui_manager.h"
#include "duilib/ui_markup.h"
#include "duilib/ui_render.h"

namespace DuiLib {

namespace {

// One stretch of a run's text placed on one line in one font. start and length index into
// markup.runs[run].text. width is measured with GetTextExtentPoint32W. ascent and height are the
// font's metrics, used to set pieces on a shared baseline.
struct Piece {
    size_t run;
    size_t start;
    size_t length;
    HFONT font;
    int x;  // from the line's start
    int width;
    int ascent;
    int height;
    int ellipsisAt = -1;  // from x: where "…" follows the piece's text, inside its width; -1 for none
};

// width is the sum of the pieces' widths, and ascent and height are the largest among them. A line
// holding only a break gets its height from BreakLine, so an empty line still takes vertical room.
struct Line {
    std::vector<Piece> pieces;
    int width = 0;
    int ascent = 0;
    int height = 0;
};

// A run with fontId gets that font as it is, whatever its bold, italic, underline or hover. A run
// with a face builds its own font. Otherwise the base font is used, and a new one is asked for
// only when a style must be added; styles are ORed with the base's, so a run can add them but
// never remove them.
HFONT RunFont(CPaintManagerUI* pm, const MarkupRun& run, int baseFont, bool hovered) {
    if (run.fontId >= 0) return pm->GetFont(run.fontId);
    bool underline = run.underline || hovered;
    if (!run.face.empty()) return pm->GetFont(run.face.c_str(), run.size, run.bold, underline, run.italic);
    TFontInfo* base = pm->GetFontInfo(baseFont);
    if (!run.bold && !run.italic && !underline) return base->hFont;
    return pm->GetFont(base->sFontName, base->iSize, base->bBold || run.bold, base->bUnderline || underline,
                       base->bItalic || run.italic);
}

class HtmlLayout {
  public:
    HtmlLayout(HDC dc, CPaintManagerUI* pm, int baseFont, bool wrap, int maxWidth, int hoverLink)
        : dc_(dc), pm_(pm), baseFont_(baseFont), wrap_(wrap), maxWidth_(maxWidth), hoverLink_(hoverLink) {
        // There is always a current line to append to, so Run returns at least one line, which may
        // be empty.
        lines_.emplace_back();
    }

    std::vector<Line> Run(const Markup& markup) {
        markup_ = &markup;
        for (size_t i = 0; i < markup.runs.size(); ++i) {
            const MarkupRun& run = markup.runs[i];
            if (run.lineBreak) {
                BreakLine(RunFont(pm_, run, baseFont_, false));
                continue;
            }
            AddRun(i, run);
        }
        return std::move(lines_);
    }

  private:
    // Asks GetTextExtentExPointW how much of the remaining text fits in the room left on the
    // current line. Example: maxWidth 100 and line width 70 give room 30. If "ab cd" fits 4 units,
    // take backs up past the space to 3 ("ab "), appends it and breaks the line, then goes on with
    // "cd" in room 100.
    void AddRun(size_t index, const MarkupRun& run) {
        HFONT font = RunFont(pm_, run, baseFont_, run.link >= 0 && run.link == hoverLink_);
        ::SelectObject(dc_, font);
        TEXTMETRICW tm{};
        ::GetTextMetricsW(dc_, &tm);
        size_t start = 0;
        const std::wstring& text = run.text;
        while (start < text.size()) {
            const wchar_t* p = text.c_str() + start;
            int count = static_cast<int>(text.size() - start);
            // Without wrapping the room never runs out, so a run stays on one line; max keeps room
            // at 0 when the line is already too wide.
            int room = wrap_ ? std::max(0, maxWidth_ - lines_.back().width) : 0x3FFFFFFF;
            int fit = 0;
            SIZE size{};
            ::GetTextExtentExPointW(dc_, p, count, room, &fit, nullptr, &size);
            if (fit >= count) {
                Append(index, start, count, font, tm);
                return;
            }
            int take = fit;
            for (int k = fit; k > 0; --k) {
                if (p[k - 1] == L' ') {
                    take = k;
                    break;
                }
            }
            // No space fits and the line is empty, so the word is cut at fit units, and at least
            // 1, so a character wider than the rectangle still moves on. On a line that holds
            // pieces, take 0 moves the whole word to the next line.
            if (take == 0 && lines_.back().pieces.empty()) take = std::max(fit, 1);
            if (take > 0) Append(index, start, take, font, tm);
            start += static_cast<size_t>(take);
            BreakLine(font);
        }
    }

    // The piece is placed at the line's current width; its width is measured anew over exactly the
    // units taken.
    void Append(size_t run, size_t start, int length, HFONT font, const TEXTMETRICW& tm) {
        SIZE size{};
        const wchar_t* text = markup_->runs[run].text.c_str() + start;
        ::GetTextExtentPoint32W(dc_, text, length, &size);
        Line& line = lines_.back();
        line.pieces.push_back(Piece{run, start, static_cast<size_t>(length), font, line.width, size.cx,
                                    static_cast<int>(tm.tmAscent), static_cast<int>(tm.tmHeight)});
        line.width += size.cx;
        line.ascent = std::max(line.ascent, static_cast<int>(tm.tmAscent));
        line.height = std::max(line.height, static_cast<int>(tm.tmHeight));
    }

    void BreakLine(HFONT font) {
        Line& line = lines_.back();
        // A line with nothing on it would add no height, so it takes the height of the given font,
        // which is selected into dc_ only in this case.
        if (line.height == 0) {
            ::SelectObject(dc_, font);
            TEXTMETRICW tm{};
            ::GetTextMetricsW(dc_, &tm);
            line.height = tm.tmHeight;
            line.ascent = tm.tmAscent;
        }
        lines_.emplace_back();
    }

    const Markup* markup_ = nullptr;
    HDC dc_;
    CPaintManagerUI* pm_;
    int baseFont_;
    bool wrap_;
    int maxWidth_;
    int hoverLink_;
    std::vector<Line> lines_;
};

constexpr wchar_t kEllipsis[] = L"\x2026";

int TextWidth(HDC dc, HFONT font, const wchar_t* text, int length) {
    ::SelectObject(dc, font);
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text, length, &size);
    return size.cx;
}

// Cuts a line wider than `maxWidth` so that its text and an ellipsis, in the
// font of the piece where the cut falls, fit in it; the pieces after the cut
// are dropped.
void EndWithEllipsis(HDC dc, const Markup& markup, Line& line, int maxWidth) {
    // Lines that fit are left whole.
    if (line.width <= maxWidth) return;
    for (size_t i = 0; i < line.pieces.size(); ++i) {
        Piece& piece = line.pieces[i];
        const int ellipsis = TextWidth(dc, piece.font, kEllipsis, 1);
        const int room = maxWidth - ellipsis - piece.x;  // for this piece's text
        // Pieces that fit before the ellipsis are kept whole. The first that does not, or the last
        // piece, is cut. Example: maxWidth 100, ellipsis 10 and piece.x 60 give room 30, so a
        // piece 35 wide is cut.
        if (piece.width <= room && i + 1 < line.pieces.size()) continue;
        const wchar_t* text = markup.runs[piece.run].text.c_str() + piece.start;
        int fit = 0;
        SIZE size{};
        ::GetTextExtentExPointW(dc, text, static_cast<int>(piece.length), std::max(0, room), &fit, nullptr, &size);
        piece.length = static_cast<size_t>(fit);
        piece.ellipsisAt = TextWidth(dc, piece.font, text, fit);
        // The width now includes the ellipsis, so alignment and link rectangles cover it.
        piece.width = piece.ellipsisAt + ellipsis;
        line.pieces.resize(i + 1);
        line.width = piece.x + piece.width;
        return;
    }
}

}  // namespace

void CRenderEngine::DrawHtmlText(HDC hDC, CPaintManagerUI* pManager, RECT& rc, LPCWSTR pstrText, DWORD dwTextColor,
                                 std::vector<HtmlLinkRect>* pLinks, int iFont, UINT uStyle, int iHoverLink) {
    // pLinks is cleared first, so it never keeps old rectangles, even when nothing is drawn.
    if (pLinks) pLinks->clear();
    if (!pstrText || !pManager) return;
    Markup markup = ParseMarkup(pstrText);
    SavedDc saved(hDC);
    bool wrap = (uStyle & DT_WORDBREAK) != 0 && (uStyle & DT_SINGLELINE) == 0;
    HtmlLayout layout(hDC, pManager, iFont, wrap, rc.right - rc.left, iHoverLink);
    std::vector<Line> lines = layout.Run(markup);
    while (!lines.empty() && lines.back().pieces.empty() && lines.back().height == 0) lines.pop_back();
    if (!wrap && (uStyle & DT_END_ELLIPSIS)) {
        for (Line& line : lines) EndWithEllipsis(hDC, markup, line, rc.right - rc.left);
    }

    int total = 0, widest = 0;
    for (const Line& line : lines) {
        total += line.height;
        widest = std::max(widest, line.width);
    }
    int top = rc.top;
    // Example: rc from 0 to 100 with total 40 gives top 30 under DT_VCENTER and 60 under
    // DT_BOTTOM. A block taller than rc starts above rc.top.
    if (uStyle & DT_VCENTER) top = rc.top + (rc.bottom - rc.top - total) / 2;
    if (uStyle & DT_BOTTOM) top = rc.bottom - total;
    // Only right and bottom change, counted from rc.left and rc.top whatever the alignment.
    // Nothing is drawn and pLinks stays empty.
    if (uStyle & DT_CALCRECT) {
        rc.right = rc.left + widest;
        rc.bottom = rc.top + total;
        return;
    }
    if (!(uStyle & DT_NOCLIP)) ::IntersectClipRect(hDC, rc.left, rc.top, rc.right, rc.bottom);
    ::SetBkMode(hDC, TRANSPARENT);
    for (const Line& line : lines) {
        int left = rc.left;
        if (uStyle & DT_CENTER) left = rc.left + (rc.right - rc.left - line.width) / 2;
        if (uStyle & DT_RIGHT) left = rc.right - line.width;
        for (const Piece& piece : line.pieces) {
            const MarkupRun& run = markup.runs[piece.run];
            // A colour of 0 counts as unset. The order is the run's colour, then the link colour
            // (the hover colour for the hovered link), then dwTextColor.
            DWORD color = run.color;
            if (!color && run.link >= 0) {
                color = run.link == iHoverLink ? pManager->GetDefaultLinkHoverFontColor()
                                               : pManager->GetDefaultLinkFontColor();
            }
            if (!color) color = dwTextColor;
            ::SelectObject(hDC, piece.font);
            ::SetTextColor(hDC, ArgbToColorRef(color));
            int x = left + piece.x;
            // Smaller fonts move down to the line's baseline. Example: line ascent 16 and piece
            // ascent 12 draw the piece 4 pixels lower.
            int y = top + line.ascent - piece.ascent;
            ::TextOutW(hDC, x, y, run.text.c_str() + piece.start, static_cast<int>(piece.length));
            if (piece.ellipsisAt >= 0) ::TextOutW(hDC, x + piece.ellipsisAt, y, kEllipsis, 1);
            // A link rectangle spans the full line height and the piece's width, including any
            // ellipsis.
            if (pLinks && run.link >= 0)
                pLinks->push_back(HtmlLinkRect{{x, top, x + piece.width, top + line.height}, run.link});
        }
        top += line.height;
    }
}

}  // namespace DuiLib
