/*
 * Draws what controls paint with: solid and translucent fills, rectangle frames, images whole,
 * stretched or nine-sliced, and text. Fills and image pieces are first offered to the soft-blend
 * helpers and are drawn with GDI only when those decline. Images are drawn from a temporary memory
 * DC holding the bitmap. Text goes through DrawTextW with prefix handling off; for left-aligned
 * single lines only the part that can show is passed, so long text is not measured past the
 * visible edge.
 */
#include "duilib/ui_render.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>

#include "duilib/ui_blend.h"
#include "duilib/ui_image_desc.h"
#include "duilib/ui_manager.h"
#include "utils/sm_log.h"
#include "utils/sm_string.h"

namespace DuiLib {

namespace {

bool IsEmptyRect(const RECT& rc) { return rc.right <= rc.left || rc.bottom <= rc.top; }

void BlitPiece(HDC hDC, HDC hImageDC, const TImageInfo& image, const RECT& dest, const RECT& source, BYTE fade) {
    // Nine-slicing can give pieces of zero width or height; those are skipped.
    if (IsEmptyRect(dest) || IsEmptyRect(source)) return;
    if (SoftBlendImage(hDC, image, dest, source, fade)) return;
    int dw = dest.right - dest.left, dh = dest.bottom - dest.top;
    int sw = source.right - source.left, sh = source.bottom - source.top;
    // Alpha pixels or a fade need AlphaBlend, with per-pixel alpha only for alpha images;
    // otherwise an unscaled piece is copied and a scaled one stretched.
    if (image.bAlpha || fade < 255) {
        BLENDFUNCTION bf = {AC_SRC_OVER, 0, fade, static_cast<BYTE>(image.bAlpha ? AC_SRC_ALPHA : 0)};
        ::AlphaBlend(hDC, dest.left, dest.top, dw, dh, hImageDC, source.left, source.top, sw, sh, bf);
    } else if (dw == sw && dh == sh) {
        ::BitBlt(hDC, dest.left, dest.top, dw, dh, hImageDC, source.left, source.top, SRCCOPY);
    } else {
        ::StretchBlt(hDC, dest.left, dest.top, dw, dh, hImageDC, source.left, source.top, sw, sh, SRCCOPY);
    }
}

// Single lines that start at their rectangle's left edge: only what reaches
// the visible part need be drawn.
bool IsLeftAlignedLine(UINT uStyle) {
    // With any of these flags DrawTextW may need the whole text (to centre, align right, add an
    // ellipsis or expand tabs), so its length cannot be cut.
    const UINT other = DT_CALCRECT | DT_CENTER | DT_RIGHT | DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS |
                       DT_RTLREADING | DT_EXPANDTABS;
    return (uStyle & DT_SINGLELINE) && !(uStyle & other);
}

// The code units of a left-aligned line (in the DC's font) that can show: up
// to the right edge of the DC's clip box, or of rc when the text is clipped
// to it. The text is not read further than that.
int VisibleLineLength(HDC hDC, LPCWSTR pstrText, const RECT& rc, UINT uStyle) {
    RECT clip{};
    // -1 makes DrawTextW read the whole string.
    if (::GetClipBox(hDC, &clip) == ERROR) return -1;
    const LONG right = (uStyle & DT_NOCLIP) ? clip.right : std::min(clip.right, rc.right);
    // SIZE_MAX as the length lets the measure stop only at the terminator.
    return static_cast<int>(CRenderEngine::ShownLineLength(hDC, pstrText, SIZE_MAX, right - rc.left));
}

}  // namespace

size_t CRenderEngine::ShownLineLength(HDC hDC, LPCWSTR pstrText, size_t length, LONG room) {
    if (room <= 0) return 0;
    // A unit with any width takes at least one pixel, so room + 1 units can never fit in room
    // pixels: with room 100 at most 101 units are measured first.
    size_t reach = static_cast<size_t>(room) + 1;
    for (;;) {
        const size_t measured = wcsnlen(pstrText, std::min(length, reach));
        int fit = 0;
        SIZE size{};
        if (!::GetTextExtentExPointW(hDC, pstrText, static_cast<int>(measured), static_cast<int>(room), &fit, nullptr,
                                     &size)) {
            // When measuring fails, the whole length up to the terminator is returned, so nothing
            // is cut.
            return wcsnlen(pstrText, length);
        }
        // Done when the fit stops short of what was measured or the text ended before reach.
        if (static_cast<size_t>(fit) < measured || measured < reach) {
            // The unit the edge cuts and one more, for glyphs that reach past their advance.
            size_t shown = std::min(measured, static_cast<size_t>(fit) + 2);
            // A low surrogate at the cut ends the pair before it, so it is kept too.
            if (shown < measured && pstrText[shown] >= 0xDC00 && pstrText[shown] <= 0xDFFF) ++shown;
            return shown;
        }
        reach *= 2;  // units without width: look further
    }
}

void CRenderEngine::DrawColor(HDC hDC, const RECT& rc, DWORD color) {
    BYTE alpha = static_cast<BYTE>(color >> 24);
    // Alpha 0 draws nothing, and alpha 0xFF uses a plain brush.
    if (alpha == 0 || IsEmptyRect(rc)) return;
    if (alpha == 0xFF) {
        GdiBrush brush(::CreateSolidBrush(ArgbToColorRef(color)));
        if (brush) ::FillRect(hDC, &rc, brush.get());
        return;
    }
    if (SoftBlendColor(hDC, rc, color)) return;
    Dib32 dot = CreateDib32(1, 1);
    if (!dot.bitmap) return;
    // Premultiplied BGRA.
    dot.bits[0] = static_cast<BYTE>((color & 0xFF) * alpha / 255);
    dot.bits[1] = static_cast<BYTE>(((color >> 8) & 0xFF) * alpha / 255);
    dot.bits[2] = static_cast<BYTE>(((color >> 16) & 0xFF) * alpha / 255);
    dot.bits[3] = alpha;
    MemoryDc dc(::CreateCompatibleDC(hDC));
    if (!dc) return;
    SelectInDc select(dc.get(), dot.bitmap.get());
    BLENDFUNCTION bf = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::AlphaBlend(hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, dc.get(), 0, 0, 1, 1, bf);
}

void CRenderEngine::DrawImage(HDC hDC, const TImageInfo& image, const RECT& rcDest, const RECT& rcSource,
                              const RECT& rcCorners, bool bHole, BYTE uFade) {
    MemoryDc dc(::CreateCompatibleDC(hDC));
    if (!dc) return;
    SelectInDc select(dc.get(), image.hBitmap);
    // Any nonzero corner turns on nine-slicing; with bHole the centre piece, index 4, is skipped.
    bool nine = rcCorners.left || rcCorners.top || rcCorners.right || rcCorners.bottom;
    if (!nine) {
        BlitPiece(hDC, dc.get(), image, rcDest, rcSource, uFade);
        return;
    }
    NineSlice slices = SliceNine(rcDest, rcSource, rcCorners);
    for (int i = 0; i < 9; ++i) {
        if (i == 4 && bHole) continue;
        BlitPiece(hDC, dc.get(), image, slices.dest[i], slices.source[i], uFade);
    }
}

bool CRenderEngine::DrawImageString(HDC hDC, CPaintManagerUI* pManager, const RECT& rcItem, const RECT& rcPaint,
                                    LPCWSTR pStrImage) {
    ImageDesc desc;
    if (!pManager || !ParseImageDesc(pStrImage, desc)) return false;
    const TImageInfo* image = pManager->GetImageEx(desc.file.c_str());
    if (!image) return false;
    RECT dest = rcItem;
    // A dest in the description is an offset from the item's top-left corner; an empty one means
    // the whole item.
    if (!IsEmptyRect(desc.dest)) {
        dest = RECT{rcItem.left + desc.dest.left, rcItem.top + desc.dest.top, rcItem.left + desc.dest.right,
                    rcItem.top + desc.dest.bottom};
    }
    RECT source = IsEmptyRect(desc.source) ? RECT{0, 0, image->nX, image->nY} : desc.source;
    // The source is clamped to the image: a right edge of 200 on an image 150 wide becomes 150.
    if (source.right > image->nX) source.right = image->nX;
    if (source.bottom > image->nY) source.bottom = image->nY;
    RECT visible;
    // An image outside the paint rectangle counts as drawn without drawing.
    if (!::IntersectRect(&visible, &dest, &rcPaint)) return true;
    DrawImage(hDC, *image, dest, source, desc.scale9, desc.hole, desc.fade);
    return true;
}

void CRenderEngine::DrawRect(HDC hDC, const RECT& rc, int nSize, DWORD dwPenColor) {
    if (nSize <= 0 || (dwPenColor >> 24) == 0) return;
    // Top and bottom span the full width and the sides fit between them, so translucent corners
    // are not blended twice: size 2 on {0,0,10,10} gives rows 0 to 2 and 8 to 10, and sides from 2
    // to 8.
    RECT edges[4] = {{rc.left, rc.top, rc.right, rc.top + nSize},
                     {rc.left, rc.bottom - nSize, rc.right, rc.bottom},
                     {rc.left, rc.top + nSize, rc.left + nSize, rc.bottom - nSize},
                     {rc.right - nSize, rc.top + nSize, rc.right, rc.bottom - nSize}};
    for (const RECT& edge : edges) DrawColor(hDC, edge, dwPenColor);
}

void CRenderEngine::DrawText(HDC hDC, CPaintManagerUI* pManager, RECT& rc, LPCWSTR pstrText, DWORD dwTextColor,
                             int iFont, UINT uStyle) {
    if (!pstrText || !*pstrText || !pManager) return;
    DrawTextInFont(hDC, pManager->GetFont(iFont), rc, pstrText, dwTextColor, uStyle);
}

void CRenderEngine::DrawTextInFont(HDC hDC, HFONT hFont, RECT& rc, LPCWSTR pstrText, DWORD dwTextColor, UINT uStyle) {
    if (!pstrText || !*pstrText) return;
    SavedDc saved(hDC);
    ::SetBkMode(hDC, TRANSPARENT);
    ::SetTextColor(hDC, ArgbToColorRef(dwTextColor));
    ::SelectObject(hDC, hFont);
    RECT target = rc;
    // DrawTextW centres vertically only single lines: place wrapped text
    // from its measured height.
    if (!(uStyle & DT_SINGLELINE) && (uStyle & (DT_VCENTER | DT_BOTTOM)) && !(uStyle & DT_CALCRECT)) {
        RECT measured = rc;
        ::DrawTextW(hDC, pstrText, -1, &measured, (uStyle | DT_CALCRECT | DT_NOPREFIX) & ~(DT_VCENTER | DT_BOTTOM));
        int height = measured.bottom - measured.top;
        int free = (rc.bottom - rc.top) - height;
        // Example: box 100 high, text 40 high, free 60: DT_VCENTER moves the top down 30,
        // DT_BOTTOM 60. Text taller than the box keeps its top.
        if (free > 0) target.top += (uStyle & DT_BOTTOM) ? free : free / 2;
    }
    const int length = IsLeftAlignedLine(uStyle) ? VisibleLineLength(hDC, pstrText, rc, uStyle) : -1;
    ::DrawTextW(hDC, pstrText, length, &target, uStyle | DT_NOPREFIX);
    // Only with DT_CALCRECT is the measured rectangle written back to the caller.
    if (uStyle & DT_CALCRECT) rc = target;
}

SIZE CRenderEngine::GetTextSize(HDC hDC, CPaintManagerUI* pManager, LPCWSTR pstrText, int iFont, UINT uStyle) {
    SIZE size = {0, 0};
    if (!pstrText || !pManager) return size;
    SelectInDc select(hDC, pManager->GetFont(iFont));
    // The 9999 box bounds the measure, so text wraps only past that width.
    RECT rc = {0, 0, 9999, 9999};
    ::DrawTextW(hDC, pstrText, -1, &rc, DT_CALCRECT | DT_NOPREFIX | (uStyle & (DT_SINGLELINE | DT_WORDBREAK)));
    size.cx = rc.right - rc.left;
    size.cy = rc.bottom - rc.top;
    return size;
}

}  // namespace DuiLib
