/*
 * Measures and paints a horizontal paragraph label's plain text by wrapping it with WrapText,
 * using GDI extents in whatever font is selected into the DC. TextFits and ShownLength first
 * select the given font, then wrap inside the label's text rectangle. TextFits counts only lines
 * wholly inside that rectangle; ShownLength also counts a line cut by its bottom edge.
 * PaintPlainText lays out the same lines in the label's own font and draws them one font height
 * apart, clipped to the area being painted.
 */
#include "ui/result_paragraph_label.h"

#include <algorithm>
#include <string>
#include <vector>

#include "duilib/ui_gdi.h"
#include "duilib/ui_render.h"

namespace {

// Line widths as GDI draws the text on one line in the DC's font.
class GdiLineMeasure : public LineMeasure {
  public:
    explicit GdiLineMeasure(HDC dc) : dc_(dc) {}
    // A negative width is passed as 0. An empty text, or a failed measurement, leaves fit at 0, so
    // extents ends up empty and no unit counts as fitting.
    void FitExtents(const wchar_t* text, size_t length, int width, std::vector<int>& extents) const override {
        extents.assign(length, 0);
        int fit = 0;
        SIZE size{};
        if (length == 0 || !::GetTextExtentExPointW(dc_, text, static_cast<int>(length), std::max(width, 0), &fit,
                                                    extents.data(), &size)) {
            fit = 0;
        }
        // GetTextExtentExPointW fills an extent for every unit, but only the first `fit` lie
        // within the width, so the rest are cut off.
        extents.resize(static_cast<size_t>(std::clamp(fit, 0, static_cast<int>(length))));
    }

  private:
    HDC dc_;
};

// Falls back to 1 so that WrapIn never divides by zero when the metrics call fails or reports no
// height.
int LineHeight(HDC dc) {
    TEXTMETRICW tm{};
    return ::GetTextMetricsW(dc, &tm) && tm.tmHeight > 0 ? tm.tmHeight : 1;
}

// The lines of `text` in rc, in the DC's font: those that start above
// `bottom`, or those wholly inside rc when `whole`.
WrappedText WrapIn(HDC dc, const std::wstring& text, const RECT& rc, LONG bottom, bool whole) {
    const int lineHeight = LineHeight(dc);
    const LONG room = std::max<LONG>(bottom - rc.top, 0);
    // With room 50 and lineHeight 20, whole gives 50 / 20 = 2 lines. Otherwise it gives (50 + 19)
    // / 20 = 3 lines, the third cut by the bottom edge.
    const size_t lines = static_cast<size_t>(whole ? room / lineHeight : (room + lineHeight - 1) / lineHeight);
    return WrapText(text, rc.right - rc.left, lines, GdiLineMeasure(dc));
}

}  // namespace

bool ResultParagraphLabel::TextFits(HDC hDC, HFONT font, const RECT& rcItem) const {
    const DuiLib::SelectInDc select(hDC, font);
    const RECT rc = TextRectOf(rcItem);
    const WrappedText wrapped = WrapIn(hDC, m_sText.Str(), rc, rc.bottom, true);
    // Both conditions are needed: end shows that every line was laid out, and brokenWord shows
    // whether some word only fit by being split.
    return wrapped.end == m_sText.Str().size() && !wrapped.brokenWord;
}

size_t ResultParagraphLabel::ShownLength(HDC hDC, HFONT font, const RECT& rcItem) const {
    const DuiLib::SelectInDc select(hDC, font);
    const RECT rc = TextRectOf(rcItem);
    return WrapIn(hDC, m_sText.Str(), rc, rc.bottom, false).end;
}

bool ResultParagraphLabel::WrapsFromTopLeft() const {
    const UINT placed = DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_SINGLELINE;
    return (m_uTextStyle & DT_WORDBREAK) && !(m_uTextStyle & placed);
}

void ResultParagraphLabel::PaintPlainText(HDC hDC, RECT rc, DWORD color) {
    if (m_bShowHtml || !WrapsFromTopLeft()) {
        DuiLib::CTextUI::PaintPlainText(hDC, rc, color);
        return;
    }
    RECT shown{};
    // The label lies outside the area being repainted, so there is nothing to draw.
    if (!::IntersectRect(&shown, &rc, &m_rcPaint)) return;
    const DuiLib::SavedDc saved(hDC);
    ::IntersectClipRect(hDC, shown.left, shown.top, shown.right, shown.bottom);
    ::SelectObject(hDC, m_pManager->GetFont(m_iFont));
    ::SetBkMode(hDC, TRANSPARENT);
    ::SetTextColor(hDC, DuiLib::ArgbToColorRef(color));
    ::SetTextAlign(hDC, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    const std::wstring& text = m_sText.Str();
    const int lineHeight = LineHeight(hDC);
    // The line count comes from shown.bottom, not rc.bottom, so lines below the repainted area are
    // not wrapped at all.
    const WrappedText wrapped = WrapIn(hDC, text, rc, shown.bottom, false);
    for (size_t i = 0; i < wrapped.lines.size(); ++i) {
        const WrappedLine& line = wrapped.lines[i];
        const int y = rc.top + static_cast<int>(i) * lineHeight;
        // Skips lines wholly above the repainted area, and empty lines such as the one between two
        // consecutive line feeds.
        if (y + lineHeight <= shown.top || line.length == 0) continue;
        ::ExtTextOutW(hDC, rc.left, y, 0, nullptr, text.data() + line.start, static_cast<UINT>(line.length), nullptr);
    }
}
