// CRenderEngine's anti-aliased shapes, drawn with GDI+: rounded rectangles
// and the marks of options.

#include "duilib/ui_gdiplus.h"
#include "duilib/ui_render.h"

namespace DuiLib {

namespace {

// A rounded rectangle path with corners of `radius` inside (x, y, w, h).
void RoundPath(Gdiplus::GraphicsPath& path, Gdiplus::REAL x, Gdiplus::REAL y, Gdiplus::REAL w, Gdiplus::REAL h,
               Gdiplus::REAL radius) {
    Gdiplus::REAL d = radius * 2;
    if (d > w) d = w;
    if (d > h) d = h;
    path.AddArc(x, y, d, d, 180, 90);
    path.AddArc(x + w - d, y, d, d, 270, 90);
    path.AddArc(x + w - d, y + h - d, d, d, 0, 90);
    path.AddArc(x, y + h - d, d, d, 90, 90);
    path.CloseFigure();
}

Gdiplus::REAL F(LONG v) { return static_cast<Gdiplus::REAL>(v); }

}  // namespace

void CRenderEngine::DrawRoundColor(HDC hDC, const RECT& rc, int radius, DWORD color) {
    if ((color >> 24) == 0 || rc.right <= rc.left || rc.bottom <= rc.top) return;
    Gdiplus::Graphics g(hDC);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    Gdiplus::GraphicsPath path;
    RoundPath(path, F(rc.left), F(rc.top), F(rc.right - rc.left), F(rc.bottom - rc.top), F(radius));
    Gdiplus::SolidBrush brush{Gdiplus::Color(color)};
    g.FillPath(&brush, &path);
}

void CRenderEngine::DrawRoundRect(HDC hDC, const RECT& rc, int radius, int nSize, DWORD dwPenColor) {
    if (nSize <= 0 || (dwPenColor >> 24) == 0) return;
    Gdiplus::Graphics g(hDC);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    // Pixel centres on whole coordinates (no half-pixel offset, which Wine
    // applies as a shift of one pixel to the right and down, so that the right
    // and bottom edges fell outside the control): a pen of nSize pixels
    // centred (nSize - 1) / 2 inside the outer pixels covers exactly them.
    Gdiplus::REAL inset = (F(nSize) - 1) / 2;
    Gdiplus::GraphicsPath path;
    RoundPath(path, F(rc.left) + inset, F(rc.top) + inset, F(rc.right - rc.left - 1) - 2 * inset,
              F(rc.bottom - rc.top - 1) - 2 * inset, F(radius) - F(nSize) / 2);
    Gdiplus::Pen pen(Gdiplus::Color(dwPenColor), F(nSize));
    g.DrawPath(&pen, &path);
}

void CRenderEngine::DrawOptionMark(HDC hDC, const RECT& rc, bool round, bool selected, DWORD color, DWORD frameColor) {
    Gdiplus::Graphics g(hDC);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    Gdiplus::REAL x = F(rc.left), y = F(rc.top), w = F(rc.right - rc.left), h = F(rc.bottom - rc.top);
    Gdiplus::Pen frame(Gdiplus::Color(selected ? color : frameColor), 1.5f);
    if (round) {
        g.DrawEllipse(&frame, x + 0.75f, y + 0.75f, w - 1.5f, h - 1.5f);
        if (!selected) return;
        Gdiplus::SolidBrush dot{Gdiplus::Color(color)};
        g.FillEllipse(&dot, x + w * 0.25f, y + h * 0.25f, w * 0.5f, h * 0.5f);
        return;
    }
    if (!selected) {
        Gdiplus::GraphicsPath path;
        RoundPath(path, x + 0.75f, y + 0.75f, w - 1.5f, h - 1.5f, 2.0f);
        g.DrawPath(&frame, &path);
        return;
    }
    Gdiplus::GraphicsPath box;
    RoundPath(box, x, y, w, h, 2.0f);
    Gdiplus::SolidBrush fill{Gdiplus::Color(color)};
    g.FillPath(&fill, &box);
    Gdiplus::Pen tick(Gdiplus::Color(0xFFFFFFFF), 2.0f);
    Gdiplus::PointF points[3] = {
        {x + w * 0.22f, y + h * 0.52f}, {x + w * 0.43f, y + h * 0.72f}, {x + w * 0.78f, y + h * 0.30f}};
    g.DrawLines(&tick, points, 3);
}

}  // namespace DuiLib
