#include "ui/caption_hit.h"

#include <cwchar>

namespace {

// HTLEFT-like offset of x within the band: 0 in the middle, 1 at the left, 2 at the right.
int HorizontalEdge(const CaptionHitInput& in) {
    if (in.pt.x < in.client.left + in.sizeBox.left) return 1;
    if (in.pt.x >= in.client.right - in.sizeBox.right) return 2;
    return 0;
}

LRESULT SizeBoxHit(const CaptionHitInput& in) {
    int edge = HorizontalEdge(in);
    if (in.pt.y < in.client.top + in.sizeBox.top) return HTTOP + edge;
    if (in.pt.y >= in.client.bottom - in.sizeBox.bottom) return HTBOTTOM + edge;
    if (edge == 1) return HTLEFT;
    if (edge == 2) return HTRIGHT;
    return HTNOWHERE;
}

bool InCaption(const CaptionHitInput& in) {
    return in.pt.x >= in.client.left + in.caption.left && in.pt.x < in.client.right - in.caption.right &&
           in.pt.y >= in.caption.top && in.pt.y < in.caption.bottom;
}

// Buttons, options and texts take their own clicks, even inside the caption.
bool TakesClicks(const wchar_t* controlClass) {
    static const wchar_t* const kClasses[] = {L"Button", L"Option", L"Text"};
    for (const wchar_t* name : kClasses) {
        if (std::wcscmp(controlClass, name) == 0) return true;
    }
    return false;
}

}  // namespace

LRESULT CaptionHitTest(const CaptionHitInput& in) {
    if (!in.maximised) {
        LRESULT band = SizeBoxHit(in);
        if (band != HTNOWHERE) return band;
    }
    if (InCaption(in) && in.controlClass && !TakesClicks(in.controlClass)) return HTCAPTION;
    return HTCLIENT;
}
