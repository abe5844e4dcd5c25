#pragma once
// The float ball's pointer handling without its window: a short press of a
// button is a click (left: translate, right: region overlay); a left press
// held longer or moved further drags the ball with the pressed point under
// the pointer. Points are screen pixels.

#include <windows.h>

#include <cstdint>
#include <functional>

inline constexpr int64_t kClickTimeLimitMs = 300;  // a click is released sooner
inline constexpr int kClickDistanceLimit = 6;      // and never strays this far
inline constexpr int kFloatBallInset = 66;         // start position, from the top right corner

// A mouse message's point: x in the low and y in the high word, each a signed
// 16-bit value (a captured pointer left of or above the window is negative).
POINT MousePointFromLParam(LPARAM lParam);

// Straight-line distance, truncated to whole pixels.
int PointDistance(POINT a, POINT b);

// Released less than 300 ms after the press, never 6 pixels or more away.
bool IsClick(int64_t elapsedMs, int maxDistance);

// Top-left corner of a ball `ballWidth` wide, 66 pixels in from the desktop's
// top right corner.
POINT FloatBallStartPosition(const RECT& desktop, int ballWidth);

class FloatBallPointer {
  public:
    using Clock = std::function<int64_t()>;  // milliseconds
    explicit FloatBallPointer(Clock clock);
    FloatBallPointer();  // the program's clock

    // A left press at `screen` on the ball whose window rectangle is `window`.
    void LeftDown(POINT screen, const RECT& window);
    void RightDown(POINT screen);
    // The pointer is at `screen` (a move, or a timer reading the cursor).
    // True, with the ball's new top-left corner, while the left button drags.
    bool Move(POINT screen, POINT& ballTopLeft);
    // True when the release ends a click. A release without a press is no click.
    bool LeftUp(POINT screen);
    bool RightUp(POINT screen);

    bool LeftIsDown() const { return left_.down; }

  private:
    struct Button {
        bool down = false;
        int64_t downTime = 0;
        POINT downPoint{0, 0};
        int maxDistance = 0;  // since the press; reset only at a release
    };
    void Track(POINT screen);
    bool Release(Button& button, POINT screen);

    Clock clock_;
    POINT grabOffset_{0, 0};
    Button left_;
    Button right_;
};
