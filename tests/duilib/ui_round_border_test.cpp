// A rounded border lies on the control's own outer pixels, on all four sides,
// also where the control fills its container to the right and bottom edge
// (where a border drawn half a pixel off would be clipped away).

#include <gtest/gtest.h>

#include "duilib/UIlib.h"
#include "tests/duilib/dui_test_window.h"

namespace {

const DWORD kBorder = 0xFF0000;
const DWORD kFill = 0xFFFFFF;
const DWORD kBackground = 0x0000FF;

// Borders of one and of two pixels; each control ends at its container's edge.
const char kSkin[] =
    u8R"(<Window size="300,120">
  <VerticalLayout bkcolor="#FF0000FF" inset="20,20,20,20" childpadding="20">
    <HorizontalLayout height="30">
      <Button name="one" borderround="4" bordersize="1" bordercolor="#FFFF0000" bkcolor="#FFFFFFFF"/>
    </HorizontalLayout>
    <HorizontalLayout height="30">
      <Button name="two" borderround="6" bordersize="2" bordercolor="#FFFF0000" bkcolor="#FFFFFFFF"/>
    </HorizontalLayout>
  </VerticalLayout>
</Window>)";

struct Probe {
    const wchar_t* control;
    int size;  // border width
};

TEST(RoundBorder, CoversTheOuterPixelsOnEverySide) {
    dui_test::TestWindow wnd(kSkin);
    ASSERT_TRUE(wnd.Open(60, 60));
    for (const Probe& probe : {Probe{L"one", 1}, Probe{L"two", 2}}) {
        SCOPED_TRACE(testing::Message() << "border of " << probe.size);
        const RECT rc = wnd.Find(probe.control)->GetPos();
        const POINT tl = wnd.ToScreen(POINT{rc.left, rc.top});
        const POINT br = wnd.ToScreen(POINT{rc.right, rc.bottom});  // one past the last pixel
        const int midX = (tl.x + br.x) / 2;
        const int midY = (tl.y + br.y) / 2;
        ASSERT_TRUE(dui_test::WaitForPixel(midX, midY, kFill));
        for (int i = 0; i < probe.size; ++i) {
            EXPECT_EQ(dui_test::ScreenPixel(tl.x + i, midY), kBorder) << "left, pixel " << i;
            EXPECT_EQ(dui_test::ScreenPixel(br.x - 1 - i, midY), kBorder) << "right, pixel " << i;
            EXPECT_EQ(dui_test::ScreenPixel(midX, tl.y + i), kBorder) << "top, pixel " << i;
            EXPECT_EQ(dui_test::ScreenPixel(midX, br.y - 1 - i), kBorder) << "bottom, pixel " << i;
        }
        // Inside the border the fill, outside it the container.
        EXPECT_EQ(dui_test::ScreenPixel(tl.x + probe.size, midY), kFill);
        EXPECT_EQ(dui_test::ScreenPixel(br.x - 1 - probe.size, midY), kFill);
        EXPECT_EQ(dui_test::ScreenPixel(tl.x - 1, midY), kBackground);
        EXPECT_EQ(dui_test::ScreenPixel(midX, tl.y - 1), kBackground);
        EXPECT_EQ(dui_test::ScreenPixel(br.x, midY), kBackground);
        EXPECT_EQ(dui_test::ScreenPixel(midX, br.y), kBackground);
    }
}

}  // namespace
