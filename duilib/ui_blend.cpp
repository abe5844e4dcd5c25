/*
 * Blends colours and images in software into a 32-bit bitmap that a SoftBlendTarget declares for
 * the current thread. Targets nest, and each restores the one before it when destroyed. Each
 * drawing call first runs FindTarget. It accepts only the declared DC with its bitmap still
 * selected, no origin offset, MM_TEXT mapping and a one-rectangle clip, and returns the bits with
 * the clip cut to the bitmap. Pixels are premultiplied ARGB, combined as src + dst * (255 - alpha)
 * / 255.
 */
#include "duilib/ui_blend.h"

#include <cstring>

namespace DuiLib {

namespace {

thread_local SoftBlendTarget* t_target = nullptr;

struct Target {
    BYTE* bits = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    RECT clip = {0, 0, 0, 0};
};

bool FindTarget(HDC hDC, Target& t) {
    SoftBlendTarget* declared = t_target;
    if (!declared || declared->dc != hDC || ::GetCurrentObject(hDC, OBJ_BITMAP) != declared->bitmap) return false;
    POINT viewport, window;
    ::GetViewportOrgEx(hDC, &viewport);
    ::GetWindowOrgEx(hDC, &window);
    if (viewport.x || viewport.y || window.x || window.y || ::GetMapMode(hDC) != MM_TEXT) return false;
    RECT clip;
    int kind = ::GetClipBox(hDC, &clip);
    if (kind != SIMPLEREGION) return false;
    t.width = declared->width;
    t.height = declared->height;
    t.bits = declared->bits;
    // Rows are packed four bytes per pixel with no padding.
    t.stride = declared->width * 4;
    RECT all = {0, 0, t.width, t.height};
    if (!::IntersectRect(&t.clip, &clip, &all)) t.clip = RECT{0, 0, 0, 0};
    ::GdiFlush();  // GDI may still be drawing into the bits
    return true;
}

// x * f / 255, rounded, for x and f in 0..255.
inline unsigned Scale(unsigned x, unsigned f) {
    unsigned v = x * f + 128;
    return (v + (v >> 8)) >> 8;
}

// src + dst * keep / 255 on all four bytes at once (two bytes per multiply),
// rounded as Scale; src is premultiplied, so no byte overflows.
inline DWORD BlendPixel(DWORD dst, DWORD src, unsigned keep) {
    // Bytes 0 and 2 sit in separate 16-bit lanes; each product plus 0x80 is at most 65153, so no
    // lane carries into the next.
    DWORD even = (dst & 0x00FF00FFu) * keep + 0x00800080u;
    even = ((even + ((even >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    DWORD odd = ((dst >> 8) & 0x00FF00FFu) * keep + 0x00800080u;
    // The odd bytes stay in the high half of their lanes, so masking replaces the final shift.
    odd = (odd + ((odd >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return src + (even | odd);
}

}  // namespace

SoftBlendTarget::SoftBlendTarget(HDC dc_, const Dib32& dib)
    : dc(dc_), bitmap(dib.bitmap.get()), bits(dib.bits), width(dib.width), height(dib.height), previous_(t_target) {
    t_target = this;
}

SoftBlendTarget::~SoftBlendTarget() { t_target = previous_; }

bool SoftBlendColor(HDC hDC, const RECT& rc, DWORD argb) {
    Target t;
    if (!FindTarget(hDC, t)) return false;
    RECT area;
    // No overlap means nothing to draw, which counts as handled.
    if (!::IntersectRect(&area, &rc, &t.clip)) return true;
    unsigned a = argb >> 24;
    // Premultiplies: 0x80FF0000 gives a = 128 and src 0x80800000, with keep 127.
    DWORD src =
        (a << 24) | (Scale((argb >> 16) & 0xFF, a) << 16) | (Scale((argb >> 8) & 0xFF, a) << 8) | Scale(argb & 0xFF, a);
    unsigned keep = 255 - a;
    for (LONG y = area.top; y < area.bottom; ++y) {
        DWORD* p = reinterpret_cast<DWORD*>(t.bits + static_cast<ptrdiff_t>(t.stride) * y) + area.left;
        for (LONG x = area.left; x < area.right; ++x, ++p) *p = BlendPixel(*p, src, keep);
    }
    return true;
}

bool SoftBlendImage(HDC hDC, const TImageInfo& image, const RECT& dest, const RECT& source, BYTE fade) {
    if (dest.right - dest.left != source.right - source.left || dest.bottom - dest.top != source.bottom - source.top) {
        return false;  // stretching is left to GDI
    }
    if (!image.pBits || source.left < 0 || source.top < 0 || source.right > image.nX || source.bottom > image.nY) {
        return false;
    }
    Target t;
    if (!FindTarget(hDC, t)) return false;
    RECT area;
    if (!::IntersectRect(&area, &dest, &t.clip)) return true;
    LONG dx = source.left - dest.left, dy = source.top - dest.top;
    // Without alpha or fade, rows are copied whole.
    bool opaque = !image.bAlpha && fade == 255;
    for (LONG y = area.top; y < area.bottom; ++y) {
        DWORD* p = reinterpret_cast<DWORD*>(t.bits + static_cast<ptrdiff_t>(t.stride) * y) + area.left;
        const DWORD* s =
            reinterpret_cast<const DWORD*>(image.pBits) + static_cast<size_t>(y + dy) * image.nX + (area.left + dx);
        if (opaque) {
            std::memcpy(p, s, static_cast<size_t>(area.right - area.left) * 4);
            continue;
        }
        for (LONG x = area.left; x < area.right; ++x, ++p, ++s) {
            DWORD src = image.bAlpha ? *s : (*s | 0xFF000000u);
            // Blending with a zero source scales all four bytes by fade/255, alpha included.
            if (fade != 255) src = BlendPixel(src, 0, fade);
            *p = BlendPixel(*p, src, 255 - (src >> 24));
        }
    }
    return true;
}

}  // namespace DuiLib
