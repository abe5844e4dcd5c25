/*
 * Tests the float ball's pointer logic without a window: mouse coordinates decoded from an LPARAM,
 * distance, the click rule, the start position, and FloatBallPointer. FloatBallPointer takes an
 * injected clock and turns presses, moves and releases into clicks and window positions. RunSteps
 * replays a scripted sequence with the clock set to each step's time, and records the clicks and
 * the top-left corners that moves report. The table sets the rules: a release counts as a click
 * only under 300 ms and when the pointer never went more than 5 pixels from the press; only the
 * left button drags; and the pressed point stays under the pointer.
 */
#include "ui/result_float_logic.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each 16-bit word is read as signed: MAKELPARAM(0xFFFF, 0xFFFE) gives (-1, -2), and 0x8000 gives
// -32768.
TEST(ResultFloatPoint, SignedSixteenBitCoordinates) {
    struct Case {
        LPARAM lParam;
        POINT point;
    };
    const std::vector<Case> cases = {
        {MAKELPARAM(10, 20), {10, 20}},
        {MAKELPARAM(0xFFFF, 0xFFFE), {-1, -2}},
        {MAKELPARAM(0x8000, 0x7FFF), {-32768, 32767}},
        {MAKELPARAM(1919, 0), {1919, 0}},
        // Sign-extended into 64 bits, as a negative point arrives.
        {static_cast<LPARAM>(static_cast<int32_t>(0xFFF6FFFB)), {-5, -10}},
    };
    for (const Case& c : cases) {
        const POINT p = MousePointFromLParam(c.lParam);
        EXPECT_EQ(p.x, c.point.x) << std::hex << c.lParam;
        EXPECT_EQ(p.y, c.point.y) << std::hex << c.lParam;
    }
}

TEST(ResultFloatPoint, DistanceAndClick) {
    // The fraction is dropped, not rounded: (4, 4) is 5.66 apart and gives 5.
    EXPECT_EQ(PointDistance({0, 0}, {3, 4}), 5);
    EXPECT_EQ(PointDistance({0, 0}, {4, 4}), 5);  // 5.66
    EXPECT_EQ(PointDistance({10, 10}, {4, 10}), 6);
    EXPECT_EQ(PointDistance({-3, -4}, {0, 0}), 5);
    // The squared distance, 3.6e9, is larger than a 32-bit int can hold, so the expected 60000
    // needs the sum to be formed without overflow.
    EXPECT_EQ(PointDistance({-30000, 0}, {30000, 0}), 60000);

    struct Case {
        int64_t elapsed;
        int distance;
        bool click;
    };
    // A click needs elapsed time below 300 and distance at most 5; 300 ms or 6 pixels already
    // fail.
    const std::vector<Case> cases = {{0, 0, true},    {299, 5, true},   {300, 0, false},
                                     {299, 6, false}, {1000, 0, false}, {10, 40, false}};
    for (const Case& c : cases) EXPECT_EQ(IsClick(c.elapsed, c.distance), c.click) << c.elapsed << ", " << c.distance;
}

TEST(ResultFloatPoint, StartPosition) {
    // x is the work area's right edge less the ball size less 66, so its left edge does not
    // matter; y is its top plus 66. For b: 1466 - 48 - 66 = 1352 and 50 + 66 = 116.
    const POINT a = FloatBallStartPosition({0, 0, 1920, 1080}, 60);
    EXPECT_EQ(a.x, 1920 - 60 - 66);
    EXPECT_EQ(a.y, 66);
    const POINT b = FloatBallStartPosition({100, 50, 1466, 818}, 48);
    EXPECT_EQ(b.x, 1466 - 48 - 66);
    EXPECT_EQ(b.y, 50 + 66);
}

// One pointer event of a scripted sequence.
struct Step {
    // The kinds map one to one to FloatBallPointer's calls in RunSteps.
    enum Kind { LeftDown, LeftUp, RightDown, RightUp, Move } kind;
    int64_t time;
    POINT p;
};

struct Outcome {
    int leftClicks = 0;
    int rightClicks = 0;
    std::vector<POINT> moves;  // the ball's top-left corner after each dragging move
};

// The ball's window is 60 x 60 at (1000, 100).
Outcome RunSteps(const std::vector<Step>& steps) {
    int64_t now = 0;
    // The clock returns `now`, which the loop sets before each event, so elapsed times are
    // differences of step times.
    FloatBallPointer pointer([&now] { return now; });
    Outcome out;
    for (const Step& s : steps) {
        now = s.time;
        POINT top_left{};
        switch (s.kind) {
            case Step::LeftDown:
                // Every left press uses the same window rectangle, so the drag offset is the press
                // point less (1000, 100).
                pointer.LeftDown(s.p, {1000, 100, 1060, 160});
                break;
            case Step::RightDown:
                pointer.RightDown(s.p);
                break;
            case Step::LeftUp:
                out.leftClicks += pointer.LeftUp(s.p) ? 1 : 0;
                break;
            case Step::RightUp:
                out.rightClicks += pointer.RightUp(s.p) ? 1 : 0;
                break;
            case Step::Move:
                // Only moves that Move reports as dragging are recorded. In the drag case, a press
                // at (1020, 130) keeps the offset (20, 30), so the pointer at (700, 20) places the
                // corner at (680, -10).
                if (pointer.Move(s.p, top_left)) out.moves.push_back(top_left);
                break;
        }
    }
    return out;
}

std::string Str(const std::vector<POINT>& points) {
    std::string s;
    for (const POINT& p : points) s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s;
}

// In "each button keeps its own distance", the right button is released where it was pressed and
// clicks. The left button's press is 30 pixels from its release and does not click, even though it
// drags.
TEST(ResultFloatPointer, Table) {
    using S = Step;
    struct Case {
        std::string what;
        std::vector<Step> steps;
        int leftClicks;
        int rightClicks;
        std::string moves;
    };
    const std::vector<Case> cases = {
        {"click released after 299 ms, 5 pixels away",
         {{S::LeftDown, 1000, {1010, 110}}, {S::LeftUp, 1299, {1015, 110}}},
         1,
         0,
         ""},
        {"released after exactly 300 ms", {{S::LeftDown, 1000, {1010, 110}}, {S::LeftUp, 1300, {1010, 110}}}, 0, 0, ""},
        {"once 6 pixels away, released at the press point",
         {{S::LeftDown, 0, {1010, 110}},
          {S::Move, 10, {1016, 110}},
          {S::Move, 20, {1010, 110}},
          {S::LeftUp, 30, {1010, 110}}},
         0,
         0,
         "(1006,100)(1000,100)"},
        {"moves within 5 pixels still click",
         {{S::LeftDown, 0, {1010, 110}}, {S::Move, 10, {1014, 114}}, {S::LeftUp, 30, {1010, 110}}},
         1,
         0,
         "(1004,104)"},
        {"release 6 pixels away without a move",
         {{S::LeftDown, 0, {1010, 110}}, {S::LeftUp, 30, {1010, 116}}},
         0,
         0,
         ""},
        {"drag keeps the pressed point under the pointer",
         {{S::LeftDown, 0, {1020, 130}},
          {S::Move, 50, {1120, 230}},
          {S::Move, 900, {700, 20}},
          {S::LeftUp, 1000, {700, 20}},
          {S::Move, 1100, {800, 40}}},
         0,
         0,
         "(1100,200)(680,-10)"},
        {"drag with a captured pointer above and left of the screen",
         {{S::LeftDown, 0, {1010, 110}}, {S::Move, 50, {-30, -20}}},
         0,
         0,
         "(-40,-30)"},
        {"release without a press", {{S::LeftUp, 0, {1010, 110}}, {S::RightUp, 0, {1010, 110}}}, 0, 0, ""},
        {"short right click", {{S::RightDown, 0, {1010, 110}}, {S::RightUp, 299, {1013, 114}}}, 0, 1, ""},
        {"right drag moves nothing and is no click",
         {{S::RightDown, 0, {1010, 110}}, {S::Move, 10, {1050, 110}}, {S::RightUp, 20, {1050, 110}}},
         0,
         0,
         ""},
        {"slow right click", {{S::RightDown, 0, {1010, 110}}, {S::RightUp, 300, {1010, 110}}}, 0, 0, ""},
        {"the distance is reset at the release: a drag then a click",
         {{S::LeftDown, 0, {1010, 110}},
          {S::Move, 10, {1100, 110}},
          {S::LeftUp, 20, {1100, 110}},
          {S::LeftDown, 500, {1010, 110}},
          {S::LeftUp, 520, {1010, 110}}},
         1,
         0,
         "(1090,100)"},
        {"each button keeps its own distance",
         {{S::LeftDown, 0, {1010, 110}},
          {S::RightDown, 5, {1040, 110}},
          {S::Move, 10, {1040, 110}},
          {S::RightUp, 20, {1040, 110}},
          {S::LeftUp, 30, {1040, 110}}},
         0,
         1,
         "(1030,100)"},
    };
    for (const Case& c : cases) {
        // RunSteps builds a new pointer, so no state carries over between cases.
        const Outcome out = RunSteps(c.steps);
        EXPECT_EQ(out.leftClicks, c.leftClicks) << c.what;
        EXPECT_EQ(out.rightClicks, c.rightClicks) << c.what;
        EXPECT_EQ(Str(out.moves), c.moves) << c.what;
    }
}

// LeftIsDown follows only the left button's press and release.
TEST(ResultFloatPointer, LeftIsDownBetweenPressAndRelease) {
    FloatBallPointer pointer([] { return int64_t{0}; });
    EXPECT_FALSE(pointer.LeftIsDown());
    pointer.LeftDown({5, 5}, {0, 0, 10, 10});
    EXPECT_TRUE(pointer.LeftIsDown());
    pointer.LeftUp({5, 5});
    EXPECT_FALSE(pointer.LeftIsDown());
}

}  // namespace
