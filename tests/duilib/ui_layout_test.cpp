// Layout without a window: skin fragments arranged in a client size give
// exact child rectangles (text measured by a fixed-width stand-in).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "duilib/UIlib.h"
#include "utils/sm_string.h"

namespace {

using namespace DuiLib;

// Every character 7 pixels wide and 16 high, on one line.
class FixedMeasure : public ITextMeasure {
  public:
    // Ignores font, format and width: "abcd" measures 28 by 16, so with textpadding 6,0,6,0 the
    // label named nick comes out 28 + 12 = 40 wide.
    SIZE Measure(LPCWSTR text, int, UINT, int) const override { return SIZE{static_cast<LONG>(7 * wcslen(text)), 16}; }
};

// One control looked up by name and the rectangle it must have after layout, as left, top, right,
// bottom in the root's coordinates.
struct Expected {
    const wchar_t* name;
    RECT rc;
};

// Controls in the skin that are not listed in rects are laid out but not checked; what labels
// every failure of the case.
struct LayoutCase {
    const char* what;
    const char* skin;
    SIZE client;
    std::vector<Expected> rects;
};

// Worked numbers. Second case: 201 - 40 leaves 161, b gets 80 (40 to 120) and c the other 81 (120
// to 201). Inset case: a starts at inset 10 plus padding 2,3, so 12,13; b starts at a's bottom 33
// + its bottom padding 5 + childpadding 5 = 43. Nested case: title gets 360 - inset 8 - 36 - 36 =
// 280; msg gets body's 144 - 32 - 8 - 32 = 72. Floating case: f's pos is added to box's top-left
// 0,50.
const LayoutCase kCases[] = {
    {"fixed heights stack from the top",
     R"(<VerticalLayout><Control name="a" height="30"/><Control name="b" height="50"/></VerticalLayout>)",
     {200, 200},
     {{L"a", {0, 0, 200, 30}}, {L"b", {0, 30, 200, 80}}}},
    {"stretched children share the rest evenly, the last takes the remainder",
     R"(<VerticalLayout><Control name="a" height="40"/><Control name="b"/><Control name="c"/></VerticalLayout>)",
     {200, 201},
     {{L"a", {0, 0, 200, 40}}, {L"b", {0, 40, 200, 120}}, {L"c", {0, 120, 200, 201}}}},
    {"horizontal: fixed widths and a stretched middle",
     R"(<HorizontalLayout><Control name="a" width="50"/><Control name="b"/><Control name="c" width="36"/></HorizontalLayout>)",
     {300, 40},
     {{L"a", {0, 0, 50, 40}}, {L"b", {50, 0, 264, 40}}, {L"c", {264, 0, 300, 40}}}},
    {"inset, child padding and margins",
     R"(<VerticalLayout inset="10,10,10,10" childpadding="5">
          <Control name="a" height="20" width="50" padding="2,3,4,5"/>
          <Control name="b" height="30"/>
          <Control name="c"/>
        </VerticalLayout>)",
     {200, 200},
     {{L"a", {12, 13, 62, 33}}, {L"b", {10, 43, 190, 73}}, {L"c", {10, 78, 190, 190}}}},
    {"nested layouts",
     R"(<VerticalLayout>
          <HorizontalLayout name="row" height="36" inset="0,0,8,0">
            <Label name="title"/>
            <Button name="min" width="36"/>
            <Button name="close" width="36"/>
          </HorizontalLayout>
          <VerticalLayout name="body" inset="16,16,16,16" childpadding="8">
            <Text name="msg"/>
            <HorizontalLayout name="buttons" height="32">
              <Control name="gap"/>
              <Button name="ok" width="88"/>
            </HorizontalLayout>
          </VerticalLayout>
        </VerticalLayout>)",
     {360, 180},
     {{L"row", {0, 0, 360, 36}},
      {L"title", {0, 0, 280, 36}},
      {L"min", {280, 0, 316, 36}},
      {L"close", {316, 0, 352, 36}},
      {L"body", {0, 36, 360, 180}},
      {L"msg", {16, 52, 344, 124}},
      {L"buttons", {16, 132, 344, 164}},
      {L"ok", {256, 132, 344, 164}}}},
    {"floating controls sit at their fixed place in their parent and take no room",
     R"(<VerticalLayout>
          <Control name="top" height="50"/>
          <Container name="box" inset="5,5,5,5">
            <Control name="fill"/>
            <Control name="f" float="true" pos="10,20,60,50"/>
          </Container>
        </VerticalLayout>)",
     {200, 150},
     {{L"top", {0, 0, 200, 50}}, {L"box", {0, 50, 200, 150}}, {L"fill", {5, 55, 195, 145}}, {L"f", {10, 70, 60, 100}}}},
    {"hidden children take no room",
     R"(<HorizontalLayout><Control name="a" width="20" visible="false"/><Control name="b" width="30"/><Control name="c"/></HorizontalLayout>)",
     {100, 10},
     {{L"b", {0, 0, 30, 10}}, {L"c", {30, 0, 100, 10}}}},
    {"a label sized by its text and text padding",
     R"(<HorizontalLayout><Label name="nick" text="abcd" autocalcwidth="true" textpadding="6,0,6,0"/><Control name="rest"/></HorizontalLayout>)",
     {100, 20},
     {{L"nick", {0, 0, 40, 20}}, {L"rest", {40, 0, 100, 20}}}},
    {"minimum and maximum sizes",
     R"(<HorizontalLayout><Control name="a" maxwidth="30"/><Control name="b" minheight="5" maxheight="8"/></HorizontalLayout>)",
     {100, 20},
     {{L"a", {0, 0, 30, 20}}, {L"b", {30, 0, 80, 8}}}},
    {"a plain container fills children unless they have a size",
     R"(<Container><Control name="a"/><Control name="b" width="10" height="12"/></Container>)",
     {50, 40},
     {{L"a", {0, 0, 50, 40}}, {L"b", {0, 0, 10, 12}}}},
};

// Turns the rectangle into a string, so that a failed EXPECT_EQ prints all four sides at once.
std::string Show(const RECT& rc) {
    return "{" + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom) + "}";
}

TEST(LayoutTest, SkinFragmentsArrangeToExactRectangles) {
    FixedMeasure measure;
    for (const LayoutCase& c : kCases) {
        // A fresh manager for each case, so lookups by name see only this case's controls; names
        // like "a" repeat across cases.
        CPaintManagerUI pm;
        // measure is declared outside the loop, so it outlives every manager that points at it.
        pm.SetTextMeasure(&measure);
        CDialogBuilder builder;
        CControlUI* root = builder.CreateFromText(c.skin, L"layout", nullptr, &pm);
        ASSERT_NE(root, nullptr) << c.what;
        pm.AttachDialog(root);
        // Placing the root at 0,0 with the client size lays out the whole tree, so every child
        // rectangle is in client coordinates.
        root->SetPos(RECT{0, 0, c.client.cx, c.client.cy});
        for (const Expected& e : c.rects) {
            CControlUI* control = pm.FindControl(e.name);
            // ASSERT_NE leaves the whole test, so a missing name skips all later cases.
            ASSERT_NE(control, nullptr) << c.what << ": " << sm::ToUtf8(std::wstring(e.name));
            EXPECT_EQ(Show(control->GetPos()), Show(e.rc)) << c.what << ": " << sm::ToUtf8(std::wstring(e.name));
        }
    }
}

// With the root at 100,100, pos 0,0,10,10 becomes 100,100,110,110. Setting the control to
// 150,160,250,200 must be stored as offset 50,60 and width 100 from the parent, so the next layout
// of the root puts it back at the same place instead of at its skin pos.
TEST(LayoutTest, MovingAFloatingControlFromCodeKeepsItThereOnTheNextPass) {
    CPaintManagerUI pm;
    CDialogBuilder builder;
    CControlUI* root = builder.CreateFromText(
        R"(<Container name="root"><Control name="clip" float="true" pos="0,0,10,10"/></Container>)", L"float", nullptr,
        &pm);
    ASSERT_NE(root, nullptr);
    pm.AttachDialog(root);
    root->SetPos(RECT{100, 100, 500, 400});
    CControlUI* clip = pm.FindControl(L"clip");
    EXPECT_EQ(Show(clip->GetPos()), Show(RECT{100, 100, 110, 110}));
    clip->SetPos(RECT{150, 160, 250, 200});
    root->SetPos(RECT{100, 100, 500, 400});
    EXPECT_EQ(Show(clip->GetPos()), Show(RECT{150, 160, 250, 200}));
    EXPECT_EQ(clip->GetFixedXY().cx, 50);
    EXPECT_EQ(clip->GetFixedWidth(), 100);
}

// status lies exactly over lang, but with mouse and mousechild false neither it nor its children
// take the point, so lang is found. Inside over, b covers x 10 to 60 and l the rest. ghost has
// mouse false, so 10,95 falls through to root; 300,300 lies outside root and finds nothing.
TEST(LayoutTest, HitTestingFindsTheTopmostControlThatTakesTheMouse) {
    CPaintManagerUI pm;
    CDialogBuilder builder;
    CControlUI* root = builder.CreateFromText(R"(<Container name="root">
        <Combo name="lang" float="true" pos="10,10,110,42"/>
        <HorizontalLayout name="status" float="true" pos="10,10,110,42" mouse="false" mousechild="false">
          <Control name="icon" width="20"/><Label name="text"/>
        </HorizontalLayout>
        <HorizontalLayout name="over" float="true" pos="10,50,110,82">
          <Button name="b" width="50"/><Label name="l"/>
        </HorizontalLayout>
        <Label name="ghost" float="true" pos="0,90,50,100" mouse="false"/>
      </Container>)",
                                              L"hit", nullptr, &pm);
    ASSERT_NE(root, nullptr);
    pm.AttachDialog(root);
    root->SetPos(RECT{0, 0, 200, 120});
    struct Hit {
        POINT pt;
        const wchar_t* name;
    };
    const Hit hits[] = {{{15, 20}, L"lang"}, {{100, 30}, L"lang"}, {{20, 60}, L"b"},
                        {{90, 60}, L"l"},    {{10, 95}, L"root"},  {{150, 20}, L"root"}};
    for (const Hit& h : hits) {
        CControlUI* found = pm.FindControl(h.pt);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->GetName(), h.name) << h.pt.x << "," << h.pt.y;
    }
    EXPECT_EQ(pm.FindControl(POINT{300, 300}), nullptr);
}

// The resulting rectangles run down the y axis with a gap of 2. Trace: item 0 is fixed at 10 high;
// 50 - 10 - 2 gaps of 2 leaves 36, less item 2's padding of 1 above and 1 below leaves 34, so
// items 1 and 2 get 17 each: item 1 from 12 to 29, item 2 from 29 + 2 + 1 = 32 to 49.
TEST(LayoutTest, StackArithmeticAlone) {
    std::vector<StackItem> items(3);
    items[0].size = SIZE{0, 10};
    items[2].padding = RECT{0, 1, 0, 1};
    std::vector<RECT> rects = ArrangeStack(RECT{0, 0, 20, 50}, items, 2, true);
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(Show(rects[0]), Show(RECT{0, 0, 20, 10}));
    EXPECT_EQ(Show(rects[1]), Show(RECT{0, 12, 20, 29}));
    EXPECT_EQ(Show(rects[2]), Show(RECT{0, 32, 20, 49}));
}

}  // namespace
