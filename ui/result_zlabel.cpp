#include "ui/result_zlabel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "duilib/ui_gdiplus.h"
#include "ui/result_label_layout.h"

namespace {

// Glyph sizes as GDI+ lays them out (with its own padding around the ink),
// so a layout rectangle of that size is never too small for its glyph.
class GdiplusTextMeasure : public TextMeasure {
  public:
    GdiplusTextMeasure(Gdiplus::Graphics& graphics, const Gdiplus::Font& font, const Gdiplus::StringFormat& format)
        : graphics_(graphics), font_(font), format_(format) {}
    SIZE Measure(const std::wstring& text) const override {
        Gdiplus::RectF bounds;
        graphics_.MeasureString(text.c_str(), static_cast<int>(text.size()), &font_, Gdiplus::PointF(0, 0), &format_,
                                &bounds);
        return SIZE{static_cast<LONG>(std::ceil(bounds.Width)), static_cast<LONG>(std::ceil(bounds.Height))};
    }

  private:
    Gdiplus::Graphics& graphics_;
    const Gdiplus::Font& font_;
    const Gdiplus::StringFormat& format_;
};

Gdiplus::RectF ToRectF(const RECT& rc) {
    return Gdiplus::RectF(static_cast<Gdiplus::REAL>(rc.left), static_cast<Gdiplus::REAL>(rc.top),
                          static_cast<Gdiplus::REAL>(rc.right - rc.left),
                          static_cast<Gdiplus::REAL>(rc.bottom - rc.top));
}

}  // namespace

void ResultZlabel::PaintText(HDC hDC) {
    if (!m_bEnableEffect) {
        DuiLib::CLabelUI::PaintText(hDC);
        return;
    }
    if (GetText().IsEmpty() || !m_pManager) return;
    PaintVerticalCells(hDC, TextRect(), PaintColor());
}

// What drawing and measuring the cells share: the GDI+ font, the graphics
// object and the cells' string format (alignment from the text style, no
// wrapping, no clipping).
struct ResultZlabel::CellDrawing {
    CellDrawing(HDC hDC, HFONT hFont, UINT textStyle) : font(hDC, hFont), graphics(hDC) {
        graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
        format.SetLineAlignment((textStyle & DT_VCENTER)  ? Gdiplus::StringAlignmentCenter
                                : (textStyle & DT_BOTTOM) ? Gdiplus::StringAlignmentFar
                                                          : Gdiplus::StringAlignmentNear);
        format.SetAlignment((textStyle & DT_CENTER)  ? Gdiplus::StringAlignmentCenter
                            : (textStyle & DT_RIGHT) ? Gdiplus::StringAlignmentFar
                                                     : Gdiplus::StringAlignmentNear);
        format.SetFormatFlags(Gdiplus::StringFormatFlagsNoClip | Gdiplus::StringFormatFlagsNoWrap);
    }
    bool Ok() const { return font.GetLastStatus() == Gdiplus::Ok; }
    // Where each code unit of `text` is drawn in rc. A cell narrower than its
    // glyph draws nothing under Wine's GDI+: each character gets a layout
    // rectangle at least as large as its glyph, centred on the cell, so the
    // ink lands where the cell puts it.
    std::vector<RECT> LayoutRects(const std::wstring& text, const RECT& rc) {
        return VerticalTextLayoutRects(rc, text, GdiplusTextMeasure(graphics, font, format));
    }

    Gdiplus::Font font;
    Gdiplus::Graphics graphics;
    Gdiplus::StringFormat format;
};

int ResultZlabel::ColumnLength(HDC hDC, HFONT hFont, const RECT& rcItem) const {
    if (GetText().IsEmpty()) return 0;
    CellDrawing cells(hDC, hFont, m_uTextStyle);
    if (!cells.Ok()) return 0;
    const RECT rc = TextRectOf(rcItem);
    LONG bottom = rc.top;
    for (const RECT& box : cells.LayoutRects(GetText().Str(), rc)) bottom = std::max(bottom, box.bottom);
    return bottom - rc.top;
}

void ResultZlabel::PaintVerticalCells(HDC hDC, const RECT& rc, DWORD color) {
    const std::wstring text = GetText().Str();
    CellDrawing cells(hDC, m_pManager->GetFont(m_iFont), m_uTextStyle);
    if (!cells.Ok()) return;
    int length = m_iGradientLength > 0 ? m_iGradientLength : (rc.bottom - rc.top);
    if (length <= 0) length = 1;
    const Gdiplus::RectF gradient(static_cast<Gdiplus::REAL>(rc.left), static_cast<Gdiplus::REAL>(rc.top),
                                  static_cast<Gdiplus::REAL>(length), static_cast<Gdiplus::REAL>(length));
    const DWORD second = m_dwTextColor1 == static_cast<DWORD>(-1) ? color : m_dwTextColor1;
    Gdiplus::LinearGradientBrush brush(gradient, Gdiplus::Color(second), Gdiplus::Color(color),
                                       static_cast<Gdiplus::REAL>(m_iGradientAngle), TRUE);
    const std::vector<RECT> boxes = cells.LayoutRects(text, rc);
    for (size_t i = 0; i < boxes.size() && i < text.size(); ++i) {
        cells.graphics.DrawString(&text[i], 1, &cells.font, ToRectF(boxes[i]), &cells.format, &brush);
    }
}
