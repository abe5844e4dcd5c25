#pragma once
// The arithmetic of the stacking layouts, apart from any control: items one
// after the other along an axis, fixed sizes kept, the rest of the room shared
// evenly among the items that stretch.

#include <windows.h>

#include <vector>

namespace DuiLib {

struct StackItem {
    SIZE size = {0, 0};  // wanted size; 0 on an axis = stretch
    SIZE min = {0, 0};
    SIZE max = {9999, 9999};
    RECT padding = {0, 0, 0, 0};  // outer margin
};

// Rectangles of the items inside `inner`, `gap` pixels apart, top to bottom
// (vertical) or left to right.
std::vector<RECT> ArrangeStack(const RECT& inner, const std::vector<StackItem>& items, int gap, bool vertical);

// Rectangle of an item that fills `inner` less its padding, except along the
// axes it has a wanted size for (then it keeps the top-left corner).
RECT ArrangeFill(const RECT& inner, const StackItem& item);

}  // namespace DuiLib
