// The caption hit test as a table: sizing bands and corners, a maximised
// window, the caption area with the classes that keep their clicks.

#include "ui/caption_hit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One table row: a label for failure output, the point, the maximised flag, the class of the
// control under the point (null for none) and the code CaptionHitTest must return.
struct Case {
    const char* what;
    POINT pt;
    bool maximised;
    const wchar_t* controlClass;
    LRESULT expected;
};

// A 360x180 client, 4-pixel bands, a caption from y 6 to 36 inset 10 at the
// left and 40 at the right.
CaptionHitInput Input(const Case& c) {
    CaptionHitInput in{};
    in.pt = c.pt;
    in.client = RECT{0, 0, 360, 180};
    // Band widths per side, not a rectangle. With 4, columns 0–3 and 356–359 and rows 0–3 and
    // 176–179 are bands.
    in.sizeBox = RECT{4, 4, 4, 4};
    // Left and right are insets from the client's sides, while top and bottom are rows. The
    // caption therefore covers columns 10 to 319 (360 − 40 − 1) and rows 6 to 35, which is what
    // the edge rows below pin down.
    in.caption = RECT{10, 6, 40, 36};
    in.maximised = c.maximised;
    in.controlClass = c.controlClass;
    return in;
}

TEST(CaptionHitTest, Table) {
    // A corner wins where two bands meet: (3,3) is HTTOPLEFT, but (4,3), past the left band, is
    // HTTOP. In a band the control class is ignored. Inside the caption only Button, Option, Text
    // and no control keep HTCLIENT, while Label, HorizontalLayout and Control drag. Maximised, the
    // bands are gone, so edge points fall to the caption or client rule.
    const Case cases[] = {
        {"top-left corner", {0, 0}, false, L"Label", HTTOPLEFT},
        {"top-left corner, inner pixel", {3, 3}, false, L"Label", HTTOPLEFT},
        {"top band right of the left width", {4, 3}, false, L"Label", HTTOP},
        {"top band left of the right width", {355, 2}, false, L"Label", HTTOP},
        {"top-right corner", {356, 2}, false, L"Label", HTTOPRIGHT},
        {"top-right corner, outer pixel", {359, 0}, false, nullptr, HTTOPRIGHT},
        {"left band", {0, 100}, false, nullptr, HTLEFT},
        {"left band, inner pixel", {3, 100}, false, nullptr, HTLEFT},
        {"right band", {359, 100}, false, nullptr, HTRIGHT},
        {"right band, inner pixel", {356, 100}, false, nullptr, HTRIGHT},
        {"just inside the right band", {355, 100}, false, nullptr, HTCLIENT},
        {"bottom band", {100, 179}, false, nullptr, HTBOTTOM},
        {"bottom band, inner pixel", {100, 176}, false, nullptr, HTBOTTOM},
        {"above the bottom band", {100, 175}, false, nullptr, HTCLIENT},
        {"bottom-left corner", {0, 179}, false, nullptr, HTBOTTOMLEFT},
        {"bottom-right corner", {359, 179}, false, nullptr, HTBOTTOMRIGHT},
        {"a band over a button in the caption", {100, 2}, false, L"Button", HTTOP},
        {"caption on a label", {100, 20}, false, L"Label", HTCAPTION},
        {"caption on a layout", {100, 20}, false, L"HorizontalLayout", HTCAPTION},
        {"caption on a plain control", {100, 20}, false, L"Control", HTCAPTION},
        {"caption on a button", {100, 20}, false, L"Button", HTCLIENT},
        {"caption on an option", {100, 20}, false, L"Option", HTCLIENT},
        {"caption on a text", {100, 20}, false, L"Text", HTCLIENT},
        {"caption with no control", {100, 20}, false, nullptr, HTCLIENT},
        {"caption's first column", {10, 20}, false, L"Label", HTCAPTION},
        {"left of the caption", {9, 20}, false, L"Label", HTCLIENT},
        {"caption's last column", {319, 20}, false, L"Label", HTCAPTION},
        {"right of the caption", {320, 20}, false, L"Label", HTCLIENT},
        {"caption's first row", {100, 6}, false, L"Label", HTCAPTION},
        {"above the caption", {100, 5}, false, L"Label", HTCLIENT},
        {"caption's last row", {100, 35}, false, L"Label", HTCAPTION},
        {"below the caption", {100, 36}, false, L"Label", HTCLIENT},
        {"client area", {100, 100}, false, L"Label", HTCLIENT},
        {"maximised: no top-left corner", {0, 0}, true, L"Label", HTCLIENT},
        {"maximised: no right band", {359, 100}, true, nullptr, HTCLIENT},
        {"maximised: no bottom-right corner", {359, 179}, true, L"Label", HTCLIENT},
        {"maximised: the caption still drags", {100, 20}, true, L"Label", HTCAPTION},
        {"maximised: the caption reaches the top edge", {100, 6}, true, L"Label", HTCAPTION},
        {"maximised: a button in the caption", {100, 20}, true, L"Button", HTCLIENT},
    };
    // Each row is checked on its own, and `what` names the row that fails.
    for (const Case& c : cases) {
        EXPECT_EQ(CaptionHitTest(Input(c)), c.expected) << c.what;
    }
}

// An all-zero sizeBox gives no bands, so the corners within the caption's rows are caption. Insets
// of 0 make the caption span all 360 columns, and (0,179), below row 35, stays client.
TEST(CaptionHitTest, NoSizeBoxLeavesTheEdgesToTheCaption) {
    CaptionHitInput in{};
    in.client = RECT{0, 0, 360, 180};
    in.caption = RECT{0, 0, 0, 36};
    in.controlClass = L"Label";
    for (POINT pt : {POINT{0, 0}, POINT{359, 0}, POINT{0, 35}, POINT{359, 35}}) {
        in.pt = pt;
        EXPECT_EQ(CaptionHitTest(in), HTCAPTION) << pt.x << "," << pt.y;
    }
    in.pt = POINT{0, 179};
    EXPECT_EQ(CaptionHitTest(in), HTCLIENT);
}

// The caption's rows are absolute, while its columns are inset from the client's edges. With
// client.left 50 and inset 0, column 50 is the caption's first column and 49 lies outside.
TEST(CaptionHitTest, CaptionTopAndBottomAreNotOffsetByTheClientRectangle) {
    CaptionHitInput in{};
    in.client = RECT{50, 50, 410, 230};
    in.maximised = true;  // no sizing bands: only the caption rule
    in.caption = RECT{0, 0, 0, 36};
    in.controlClass = L"Label";
    in.pt = POINT{100, 20};  // above the client rectangle but inside the caption's rows
    EXPECT_EQ(CaptionHitTest(in), HTCAPTION);
    in.pt = POINT{100, 60};  // inside the client rectangle but below the caption's rows
    EXPECT_EQ(CaptionHitTest(in), HTCLIENT);
    in.pt = POINT{50, 20};  // left and right are measured from the client's edges
    EXPECT_EQ(CaptionHitTest(in), HTCAPTION);
    in.pt = POINT{49, 20};
    EXPECT_EQ(CaptionHitTest(in), HTCLIENT);
}

}  // namespace
