/*
 * Geometry of the region overlay with no window involved: clamps and orders a drag into a
 * rectangle, converts a confirmed selection to physical pixels, and builds the mask's image
 * attribute.
 */
#include "ui/main_region_logic.h"

#include <algorithm>

#include "ui/result_geometry.h"
#include "utils/sm_log.h"

namespace {

POINT ClampInto(POINT p, const RECT& bounds) {
    // std::max keeps the upper bound at or above the lower one, because std::clamp needs lo <= hi.
    // For example, with bounds 0..1920 a point at x = -5 becomes 0.
    return {std::clamp(p.x, bounds.left, std::max(bounds.left, bounds.right)),
            std::clamp(p.y, bounds.top, std::max(bounds.top, bounds.bottom))};
}

}  // namespace

RECT SelectionFromDrag(POINT anchor, POINT pointer, const RECT& bounds) {
    const POINT a = ClampInto(anchor, bounds);
    const POINT p = ClampInto(pointer, bounds);
    return {std::min(a.x, p.x), std::min(a.y, p.y), std::max(a.x, p.x), std::max(a.y, p.y)};
}

bool ConfirmedRegion(const RECT& selection, int dpi, RECT& region) {
    if (!RegionIsSet(selection)) {
        SM_LOG_WARN("no region selected");
        return false;
    }
    region = RectToPhysical(selection, dpi);
    return true;
}

std::wstring MaskImageText(const RECT& selection, int imageWidth, int imageHeight) {
    // The scale9 margins are the selection's distances from each image edge. For example,
    // selection (100,50,300,200) on a 1920x1080 image gives "100,50,1620,880".
    return L"file='img_mask' scale9='" + std::to_wstring(selection.left) + L"," + std::to_wstring(selection.top) +
           L"," + std::to_wstring(imageWidth - selection.right) + L"," +
           std::to_wstring(imageHeight - selection.bottom) + L"' hole='true'";
}
