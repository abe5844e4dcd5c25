/*
 * Paints a label's text vertically when effects are on, one UTF-16 code unit per cell. PaintText
 * either falls back to the plain label or calls PaintVerticalCells. That method asks ShownCells
 * which cells can show: a line clipped to the part being painted, or font-sized columns. It then
 * measures only those units with GDI, turns cells and advances into glyph origins, and draws them
 * all in one GDI+ driver-string call with a linear gradient brush. columns_ picks the layout, and
 * SetColumns repaints when it changes.
 */
#include "ui/result_zlabel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "duilib/ui_gdi.h"
#include "duilib/ui_gdiplus.h"

namespace {

struct GlyphMetrics {
    int ascent = 0;
    int lineHeight = 0;
    // Indexed like the measured string: advances[i] belongs to units[i].
    std::vector<int> advances;  // of each code unit drawn alone
};

// The font's metrics and each unit's advance, as GDI measures them in the font.
GlyphMetrics MeasureGlyphs(HDC hDC, HFONT hFont, const std::wstring& units) {
    GlyphMetrics metrics;
    const DuiLib::SelectInDc select(hDC, hFont);
    TEXTMETRICW tm{};
    // When GetTextMetricsW fails, ascent and lineHeight stay 0 and are passed on as such.
    if (::GetTextMetricsW(hDC, &tm)) {
        metrics.ascent = tm.tmAscent;
        metrics.lineHeight = tm.tmHeight;
    }
    metrics.advances.reserve(units.size());
    for (const wchar_t& unit : units) {
        SIZE size{};
        ::GetTextExtentPoint32W(hDC, &unit, 1, &size);
        metrics.advances.push_back(size.cx);
    }
    return metrics;
}

}  // namespace

void ResultZlabel::PaintText(HDC hDC) {
    if (!m_bEnableEffect) {
        DuiLib::CLabelUI::PaintText(hDC);
        return;
    }
    // With no text or no paint manager, no font can be looked up and nothing is drawn.
    if (m_sText.IsEmpty() || !m_pManager) return;
    PaintVerticalCells(hDC, TextRect(), PaintColor());
}

VerticalCells ResultZlabel::ShownCells(const RECT& rc, size_t units) {
    // A line is clipped to m_rcPaint and can start past unit 0; columns always start at unit 0.
    if (!columns_) return VerticalLineCells(rc, units, m_rcPaint);
    const DuiLib::TFontInfo* font = m_pManager->GetFontInfo(m_iFont);
    // A missing font gives a size of 0 to the column layout.
    return VerticalCells{0, VerticalColumnCells(rc, font ? font->iSize : 0, units)};
}

void ResultZlabel::SetColumns(bool columns) {
    columns_ = columns;
    Invalidate();
}

// Every glyph shown is drawn in one call, each at its own origin: far cheaper
// than a string per cell, and no layout rectangle to drop a glyph wider than
// its cell.
void ResultZlabel::PaintVerticalCells(HDC hDC, const RECT& rc, DWORD color) {
    const std::wstring& text = m_sText.Str();
    const VerticalCells shown = ShownCells(rc, text.size());
    // substr would throw for a start past the end of the text.
    if (shown.cells.empty() || shown.first >= text.size()) return;
    // One unit per cell: with first 3 and 5 cells, units 3 to 7 are drawn.
    const std::wstring units = text.substr(shown.first, shown.cells.size());
    HFONT hFont = m_pManager->GetFont(m_iFont);
    const GlyphMetrics metrics = MeasureGlyphs(hDC, hFont, units);
    const std::vector<POINT> origins =
        VerticalGlyphOrigins(shown.cells, metrics.advances, metrics.ascent, metrics.lineHeight, m_uTextStyle);
    std::vector<Gdiplus::PointF> points;
    points.reserve(origins.size());
    for (const POINT& p : origins) {
        points.emplace_back(static_cast<Gdiplus::REAL>(p.x), static_cast<Gdiplus::REAL>(p.y));
    }

    Gdiplus::Font font(hDC, hFont);
    Gdiplus::Graphics graphics(hDC);
    // Nothing is drawn when GDI+ cannot take the GDI font or no origin came back.
    if (font.GetLastStatus() != Gdiplus::Ok || points.empty()) return;
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    // The gradient spans m_iGradientLength, or by default the text rectangle's height. For
    // example, rc 40 high with no length set gives a 40x40 square at rc's top-left; a floor of 1
    // keeps the square from being empty.
    int length = m_iGradientLength > 0 ? m_iGradientLength : (rc.bottom - rc.top);
    if (length <= 0) length = 1;
    const Gdiplus::RectF gradient(static_cast<Gdiplus::REAL>(rc.left), static_cast<Gdiplus::REAL>(rc.top),
                                  static_cast<Gdiplus::REAL>(length), static_cast<Gdiplus::REAL>(length));
    // A second colour of -1 means none set: the gradient then runs from color to color, a flat
    // fill.
    const DWORD second = m_dwTextColor1 == static_cast<DWORD>(-1) ? color : m_dwTextColor1;
    Gdiplus::LinearGradientBrush brush(gradient, Gdiplus::Color(second), Gdiplus::Color(color),
                                       static_cast<Gdiplus::REAL>(m_iGradientAngle), TRUE);
    // The count is the number of origins, one per unit; CmapLookup maps each UTF-16 unit through
    // the font's character map.
    graphics.DrawDriverString(reinterpret_cast<const UINT16*>(units.data()), static_cast<INT>(points.size()), &font,
                              &brush, points.data(), Gdiplus::DriverStringOptionsCmapLookup, nullptr);
}
