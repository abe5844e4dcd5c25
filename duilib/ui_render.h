#pragma once
// CRenderEngine: the drawing primitives of the controls, all on a GDI DC:
// ARGB fills, images from descriptions (nine-slice, hole, fade), borders,
// plain text and the inline mark-up.

#include <windows.h>

#include <cstddef>
#include <vector>

#include "duilib/ui_image.h"
#include "duilib/ui_string.h"

namespace DuiLib {

class CPaintManagerUI;

// A link piece drawn by DrawHtmlText: its rectangle and link index.
struct HtmlLinkRect {
    RECT rc;
    int link;
};

class CRenderEngine {
  public:
    // Fills rc with an ARGB colour: opaque fills, partial alpha blends over what
    // is there, alpha 0 leaves it.
    static void DrawColor(HDC hDC, const RECT& rc, DWORD color);
    // Draws an image description (see ui_image_desc.h) over rcItem; false when the
    // description names no image that can be found.
    static bool DrawImageString(HDC hDC, CPaintManagerUI* pManager, const RECT& rcItem, const RECT& rcPaint,
                                LPCWSTR pStrImage);
    static void DrawImage(HDC hDC, const TImageInfo& image, const RECT& rcDest, const RECT& rcSource,
                          const RECT& rcCorners, bool bHole, BYTE uFade);
    // A border of nSize pixels inside rc.
    static void DrawRect(HDC hDC, const RECT& rc, int nSize, DWORD dwPenColor);
    // Anti-aliased rounded rectangles (GDI+): filled, and a border of nSize inside rc.
    static void DrawRoundColor(HDC hDC, const RECT& rc, int radius, DWORD color);
    static void DrawRoundRect(HDC hDC, const RECT& rc, int radius, int nSize, DWORD dwPenColor);
    // An option's mark: a ring with a dot (round) or a box with a tick (square).
    static void DrawOptionMark(HDC hDC, const RECT& rc, bool round, bool selected, DWORD color, DWORD frameColor);
    static void DrawText(HDC hDC, CPaintManagerUI* pManager, RECT& rc, LPCWSTR pstrText, DWORD dwTextColor, int iFont,
                         UINT uStyle);
    // DrawText in a font given by handle. With DT_CALCRECT in uStyle nothing is
    // drawn and rc receives the rectangle the text takes (wrapped at rc's width
    // with DT_WORDBREAK): the measure of exactly what DrawText would paint.
    // A single left-aligned line draws only the part that can show in the
    // DC's clip box, however long its text.
    static void DrawTextInFont(HDC hDC, HFONT hFont, RECT& rc, LPCWSTR pstrText, DWORD dwTextColor, UINT uStyle);
    // How many of the first `length` code units of a line drawn in the DC's
    // font (fewer when the text ends before) can show within `room` pixels
    // from its start: those that begin inside, one more, and never half a
    // surrogate pair. Reads and measures about one unit per pixel, not the
    // whole text.
    static size_t ShownLineLength(HDC hDC, LPCWSTR pstrText, size_t length, LONG room);
    // Mark-up text (ui_markup.h). Links are drawn in the link colour when they
    // have none of their own; the hovered link is underlined. pLinks receives
    // the rectangle of every link piece.
    static void DrawHtmlText(HDC hDC, CPaintManagerUI* pManager, RECT& rc, LPCWSTR pstrText, DWORD dwTextColor,
                             std::vector<HtmlLinkRect>* pLinks, int iFont, UINT uStyle, int iHoverLink = -1);
    static SIZE GetTextSize(HDC hDC, CPaintManagerUI* pManager, LPCWSTR pstrText, int iFont, UINT uStyle);
};

inline COLORREF ArgbToColorRef(DWORD argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

}  // namespace DuiLib
