/*
 * Pure region arithmetic checked case by case: SelectionFromDrag turns an anchor and a pointer
 * into a normalised rectangle clamped to the screen bounds, ConfirmedRegion scales a selection by
 * DPI into physical pixels and writes it only when it has area, logging once otherwise, and
 * MaskImageText turns the selection into the nine-grid attribute text of the darkening mask. No
 * window is created. Expected rectangles are compared as text through Str so a mismatch prints all
 * four edges.
 */
#include "ui/main_region_logic.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/log_capture.h"

namespace {

// RECT has no operator== or printer, so rectangles are compared as "{l, t, r, b}" strings, which
// also makes a failure readable.
std::string Str(const RECT& r) {
    return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + "}";
}

TEST(MainRegionSelection, FromDrag) {
    // A 1536x864 screen; every result is clamped to it.
    const RECT bounds{0, 0, 1536, 864};
    struct Case {
        std::string what;
        POINT anchor;
        POINT pointer;
        RECT selection;
    };
    // Swapping anchor and pointer in any direction yields the same normalised rectangle; a pointer
    // past an edge is clamped, e.g. (2000, 900) becomes (1536, 864), and a drag wholly left of and
    // above the screen collapses to {0, 0, 0, 0}.
    const std::vector<Case> cases = {
        {"down and right", {100, 50}, {400, 250}, {100, 50, 400, 250}},
        {"up and left", {400, 250}, {100, 50}, {100, 50, 400, 250}},
        {"up and right", {100, 250}, {400, 50}, {100, 50, 400, 250}},
        {"down and left", {400, 50}, {100, 250}, {100, 50, 400, 250}},
        {"a plain click", {300, 200}, {300, 200}, {300, 200, 300, 200}},
        {"one row", {10, 20}, {90, 20}, {10, 20, 90, 20}},
        {"past the bottom right", {100, 50}, {2000, 900}, {100, 50, 1536, 864}},
        {"past the top left (a captured pointer)", {100, 50}, {-40, -7}, {0, 0, 100, 50}},
        {"a release with no press uses the anchor (0, 0)", {0, 0}, {200, 120}, {0, 0, 200, 120}},
        {"wholly outside", {-50, -50}, {-10, -20}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(SelectionFromDrag(c.anchor, c.pointer, bounds)), Str(c.selection)) << c.what;
}

TEST(MainRegionSelection, ConfirmStoresPhysicalPixelsOrNothing) {
    struct Case {
        std::string what;
        RECT selection;
        int dpi;
        bool stored;
        RECT region;
    };
    // All -1 marks a region that ConfirmedRegion left unwritten.
    const RECT untouched{-1, -1, -1, -1};
    // The expected values show fractions dropped: at 120 dpi, 50 * 120 / 96 = 62.5 gives 62 and
    // 250 gives 312; at 144 dpi, 3 * 1.5 = 4.5 gives 4. A rectangle with zero width or height is
    // refused.
    const std::vector<Case> cases = {
        {"120 dpi", {100, 50, 400, 250}, 120, true, {125, 62, 500, 312}},
        {"96 dpi", {100, 50, 400, 250}, 96, true, {100, 50, 400, 250}},
        {"144 dpi", {1, 1, 3, 3}, 144, true, {1, 1, 4, 4}},
        {"one pixel", {7, 8, 8, 9}, 96, true, {7, 8, 8, 9}},
        {"a plain click", {300, 200, 300, 200}, 96, false, untouched},
        {"no height", {10, 20, 90, 20}, 96, false, untouched},
        {"no width", {10, 20, 10, 90}, 120, false, untouched},
        {"nothing selected yet", {0, 0, 0, 0}, 96, false, untouched},
    };
    for (const Case& c : cases) {
        // A fresh capture per case, so a refusal must log exactly one line, "no region selected",
        // and a stored region none at all.
        sm_test::LogCapture log;
        RECT region = untouched;
        EXPECT_EQ(ConfirmedRegion(c.selection, c.dpi, region), c.stored) << c.what;
        EXPECT_EQ(Str(region), Str(c.region)) << c.what;
        EXPECT_EQ(log.Count("no region selected"), c.stored ? 0 : 1) << c.what;
        EXPECT_EQ(log.Lines().size(), c.stored ? 0u : 1u) << c.what;
    }
}

TEST(MainRegionSelection, MaskImageText) {
    // The nine-grid margins are left, top, width - right and height - bottom: 1536 - 400 = 1136
    // and 864 - 250 = 614; a full-screen selection gives all zeros.
    EXPECT_EQ(MaskImageText({100, 50, 400, 250}, 1536, 864), L"file='img_mask' scale9='100,50,1136,614' hole='true'");
    EXPECT_EQ(MaskImageText({0, 0, 1920, 1080}, 1920, 1080), L"file='img_mask' scale9='0,0,0,0' hole='true'");
}

}  // namespace
