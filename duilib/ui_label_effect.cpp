// CLabelUI::PaintEffectText: the label's text through GDI+, anti-aliased, with
// a linear gradient brush and the optional glow, stroke and shadow.

#include "duilib/ui_gdiplus.h"

#include <memory>

#include "duilib/ui_label.h"
#include "duilib/ui_manager.h"

namespace DuiLib {

namespace {

// Maps DrawText style bits to a GDI+ StringFormat. DT_VCENTER wins over DT_BOTTOM and DT_CENTER
// over DT_RIGHT; with neither, text sits at the top and left.
void SetUpFormat(UINT style, Gdiplus::StringFormat& format) {
    format.SetLineAlignment((style & DT_VCENTER)  ? Gdiplus::StringAlignmentCenter
                            : (style & DT_BOTTOM) ? Gdiplus::StringAlignmentFar
                                                  : Gdiplus::StringAlignmentNear);
    format.SetAlignment((style & DT_CENTER)  ? Gdiplus::StringAlignmentCenter
                        : (style & DT_RIGHT) ? Gdiplus::StringAlignmentFar
                                             : Gdiplus::StringAlignmentNear);
    // Flags are rebuilt from zero, so only single-line, no-clip and DT_END_ELLIPSIS carry over;
    // other DT bits leave the format unchanged.
    int flags = 0;
    if (style & DT_SINGLELINE) flags |= Gdiplus::StringFormatFlagsNoWrap;
    if (style & DT_NOCLIP) flags |= Gdiplus::StringFormatFlagsNoClip;
    format.SetFormatFlags(flags);
    if (style & DT_END_ELLIPSIS) format.SetTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
}

// Converts edges to origin plus size; e.g. {10, 20, 110, 50} becomes X 10, Y 20, width 100, height
// 30.
Gdiplus::RectF ToRectF(const RECT& rc) {
    return Gdiplus::RectF(static_cast<Gdiplus::REAL>(rc.left), static_cast<Gdiplus::REAL>(rc.top),
                          static_cast<Gdiplus::REAL>(rc.right - rc.left),
                          static_cast<Gdiplus::REAL>(rc.bottom - rc.top));
}

}  // namespace

void CLabelUI::PaintEffectText(HDC hDC, const RECT& rc, DWORD color) {
    std::wstring text = GetText().Str();
    Gdiplus::Graphics graphics(hDC);
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    // Wraps the GDI font for the label's index, which resolves to the default font for an unknown
    // index. Painting stops if GDI+ cannot use that handle.
    Gdiplus::Font font(hDC, m_pManager->GetFont(m_iFont));
    if (font.GetLastStatus() != Gdiplus::Ok) return;
    Gdiplus::StringFormat format;
    SetUpFormat(m_uTextStyle, format);
    Gdiplus::RectF box = ToRectF(rc);
    // The gradient square starts at the box's top-left corner. Its side defaults to the text
    // height, so a 30-pixel-high rect gives 30x30; a zero height is forced to 1 so the brush
    // rectangle is not empty.
    int length = m_iGradientLength > 0 ? m_iGradientLength : (rc.bottom - rc.top);
    if (length <= 0) length = 1;
    Gdiplus::RectF gradient(box.X, box.Y, static_cast<Gdiplus::REAL>(length), static_cast<Gdiplus::REAL>(length));
    // The brush runs from the second colour to the paint colour, with the angle in degrees; with
    // the -1 sentinel both ends match and the fill is solid.
    DWORD second = m_dwTextColor1 == static_cast<DWORD>(-1) ? color : m_dwTextColor1;
    Gdiplus::LinearGradientBrush textBrush(gradient, Gdiplus::Color(second), Gdiplus::Color(color),
                                           static_cast<Gdiplus::REAL>(m_iGradientAngle), TRUE);
    int count = static_cast<int>(text.size());

    // Layers go glow, stroke, shadow, then text, each later one covering the earlier ones.
    if (m_bEnableLuminous) {
        // Glow: the text drawn small and stretched back, which blurs it.
        float fuzzy = m_fLuminousFuzzy > 1.0f ? m_fLuminousFuzzy : 1.0f;
        // The bitmap is the rect shrunk by fuzzy, with +1 covering truncation; e.g. 120x30 with
        // fuzzy 3 gives 41x11. Text drawn through a 1/fuzzy scale and stretched back with bicubic
        // interpolation comes out blurred. A fuzzy of 1 or less means no shrink.
        int w = static_cast<int>((rc.right - rc.left) / fuzzy) + 1;
        int h = static_cast<int>((rc.bottom - rc.top) / fuzzy) + 1;
        Gdiplus::Bitmap glow(w, h, PixelFormat32bppPARGB);
        Gdiplus::Graphics small(&glow);
        small.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
        small.ScaleTransform(1.0f / fuzzy, 1.0f / fuzzy);
        // Uses the shadow colour when one is set, else the paint colour.
        Gdiplus::SolidBrush glowBrush{Gdiplus::Color(m_dwShadowColor ? m_dwShadowColor : color)};
        // Laid out at full size from the bitmap's origin; the scale transform fits it into the
        // smaller bitmap.
        Gdiplus::RectF local(0, 0, box.Width, box.Height);
        small.DrawString(text.c_str(), count, &font, local, &format, &glowBrush);
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        graphics.DrawImage(&glow, box);
    }
    // Draws the text four times, shifted one pixel left, right, up and down, in the stroke colour;
    // a zero stroke colour skips the stroke.
    if (m_bEnableStroke && m_dwStrokeColor) {
        Gdiplus::SolidBrush strokeBrush{Gdiplus::Color(m_dwStrokeColor)};
        const POINT offsets[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (const POINT& o : offsets) {
            Gdiplus::RectF moved(box.X + o.x, box.Y + o.y, box.Width, box.Height);
            graphics.DrawString(text.c_str(), count, &font, moved, &format, &strokeBrush);
        }
    }
    // Drawn when either shadow colour is non-zero, the second counting only when it is not the -1
    // sentinel. The gradient square is the text's own and is not shifted by the offset.
    if (m_bEnableShadow && (m_dwShadowColor || (m_dwShadowColor1 && m_dwShadowColor1 != static_cast<DWORD>(-1)))) {
        DWORD shadow1 = m_dwShadowColor1 == static_cast<DWORD>(-1) ? m_dwShadowColor : m_dwShadowColor1;
        Gdiplus::LinearGradientBrush shadowBrush(gradient, Gdiplus::Color(shadow1), Gdiplus::Color(m_dwShadowColor),
                                                 static_cast<Gdiplus::REAL>(m_iGradientAngle), TRUE);
        Gdiplus::RectF moved(box.X + m_ptShadowOffset.x, box.Y + m_ptShadowOffset.y, box.Width, box.Height);
        graphics.DrawString(text.c_str(), count, &font, moved, &format, &shadowBrush);
    }
    // The main text goes last, unshifted, with the gradient brush.
    graphics.DrawString(text.c_str(), count, &font, box, &format, &textBrush);
}

}  // namespace DuiLib
