/*
 * Computes child rectangles for stacking and filling layouts from plain wanted sizes, minimums,
 * maximums and paddings, with no control involved. Axis lets one routine serve both orientations:
 * it reads the main axis (a) and the cross axis (b) of sizes and rects, and builds the result back
 * in the right order. ArrangeStack makes two passes over the items, one to total the fixed lengths
 * and count the stretching items, then one to place each item in turn. ArrangeFill places a single
 * item inside the inner rectangle.
 */
#include "duilib/ui_layout.h"

#include <algorithm>

namespace DuiLib {

namespace {

// Views a rectangle, size or padding along the main axis (a) and across it (b).
struct Axis {
    bool vertical;
    long A(const SIZE& s) const { return vertical ? s.cy : s.cx; }
    long B(const SIZE& s) const { return vertical ? s.cx : s.cy; }
    long ABegin(const RECT& r) const { return vertical ? r.top : r.left; }
    long AEnd(const RECT& r) const { return vertical ? r.bottom : r.right; }
    long BBegin(const RECT& r) const { return vertical ? r.left : r.top; }
    long BEnd(const RECT& r) const { return vertical ? r.right : r.bottom; }
    // Takes main-axis bounds first, then cross-axis bounds; e.g. vertical with a 10..40 and b
    // 0..100 gives {0, 10, 100, 40}.
    RECT Make(long a0, long a1, long b0, long b1) const {
        return vertical ? RECT{b0, a0, b1, a1} : RECT{a0, b0, a1, b1};
    }
};

// lo is applied last, so when lo exceeds hi the result is lo.
long Clamp(long v, long lo, long hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

std::vector<RECT> ArrangeStack(const RECT& inner, const std::vector<StackItem>& items, int gap, bool vertical) {
    Axis ax{vertical};
    std::vector<RECT> out;
    if (items.empty()) return out;
    // Room starts as the main-axis length less one gap between each pair of items; e.g. 300 pixels
    // for 3 items with gap 5 leaves 290. Each item's leading and trailing padding is then
    // subtracted from it.
    long room = ax.AEnd(inner) - ax.ABegin(inner) - gap * static_cast<long>(items.size() - 1);
    long fixedSum = 0;
    int stretchCount = 0;
    for (const StackItem& item : items) {
        room -= ax.ABegin(item.padding) + ax.AEnd(item.padding);
        if (ax.A(item.size) > 0) {
            fixedSum += Clamp(ax.A(item.size), ax.A(item.min), ax.A(item.max));
        } else {
            ++stretchCount;
        }
    }
    // Space left for stretching items never goes below zero; fixed items that overflow the room
    // keep their lengths, so the row then runs past the end of inner.
    long free = std::max(0L, room - fixedSum);
    long each = stretchCount ? free / stretchCount : 0;
    // The leftover of the integer split goes to the last stretching item; e.g. 100 free pixels
    // over 3 stretchers gives 33, 33 and 34, each then clamped to its own min and max.
    long remainder = stretchCount ? free - each * stretchCount : 0;
    long pos = ax.ABegin(inner);
    int stretchSeen = 0;
    for (const StackItem& item : items) {
        long length = ax.A(item.size);
        if (length > 0) {
            length = Clamp(length, ax.A(item.min), ax.A(item.max));
        } else {
            ++stretchSeen;
            length = each + (stretchSeen == stretchCount ? remainder : 0);
            length = Clamp(length, ax.A(item.min), ax.A(item.max));
        }
        pos += ax.ABegin(item.padding);
        long b0 = ax.BBegin(inner) + ax.BBegin(item.padding);
        // Across the axis, an item with no wanted size fills inner less its padding on both sides;
        // one with a wanted size keeps it, starting after its leading padding.
        long across = ax.B(item.size) > 0 ? ax.B(item.size) : ax.BEnd(inner) - ax.BEnd(item.padding) - b0;
        across = Clamp(across, ax.B(item.min), ax.B(item.max));
        out.push_back(ax.Make(pos, pos + length, b0, b0 + across));
        // The next item starts after this item's trailing padding and the gap.
        pos += length + ax.AEnd(item.padding) + gap;
    }
    return out;
}

// Padding shrinks inner first; an axis without a wanted size takes the whole remaining length.
// Clamping to min and max then moves only the right and bottom edges.
RECT ArrangeFill(const RECT& inner, const StackItem& item) {
    RECT rc = {inner.left + item.padding.left, inner.top + item.padding.top, inner.right - item.padding.right,
               inner.bottom - item.padding.bottom};
    long w = item.size.cx > 0 ? item.size.cx : rc.right - rc.left;
    long h = item.size.cy > 0 ? item.size.cy : rc.bottom - rc.top;
    w = Clamp(w, item.min.cx, item.max.cx);
    h = Clamp(h, item.min.cy, item.max.cy);
    rc.right = rc.left + w;
    rc.bottom = rc.top + h;
    return rc;
}

}  // namespace DuiLib
