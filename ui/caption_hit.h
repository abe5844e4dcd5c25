#pragma once
// The caption hit test every window of the program answers WM_NCHITTEST with,
// as a pure function over plain data so that it can be checked as a table.

#include <windows.h>

struct CaptionHitInput {
    POINT pt;        // the cursor, in client coordinates
    RECT client;     // the client rectangle
    RECT sizeBox;    // widths of the sizing bands: left, top, right, bottom
    RECT caption;    // the caption area: left and right inset from the client's edges, top and bottom as they are
    bool maximised;  // a maximised window has no sizing bands
    const wchar_t* controlClass;  // class of the control under the point, null when there is none
};

// HTTOP ... HTBOTTOMRIGHT in the sizing bands; HTCAPTION in the caption area
// unless the point is on a button, an option or a text; HTCLIENT elsewhere.
// A band covers its pixels from the client's edge inwards: with a bottom
// width of 4, the rows bottom - 4 ... bottom - 1.
LRESULT CaptionHitTest(const CaptionHitInput& in);
