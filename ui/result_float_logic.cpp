/*
 * Window-free pointer logic behind the float ball. Each button keeps its press time, its press
 * point and the farthest distance the pointer has reached since, and a release compares the
 * elapsed time and that distance against the click limits. A left press also records the grab
 * offset inside the window, which Move subtracts from the pointer to place the ball. Time comes
 * from an injected clock, so the logic runs without a window or real time.
 */
#include "ui/result_float_logic.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "utils/sm_time.h"

POINT MousePointFromLParam(LPARAM lParam) {
    const auto bits = static_cast<uint32_t>(lParam);
    // Casting each word through int16_t restores its sign: a low word of 0xFFF6 becomes x = −10.
    return {static_cast<int16_t>(bits & 0xFFFF), static_cast<int16_t>(bits >> 16)};
}

int PointDistance(POINT a, POINT b) {
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

bool IsClick(int64_t elapsedMs, int maxDistance) {
    return elapsedMs < kClickTimeLimitMs && maxDistance < kClickDistanceLimit;
}

POINT FloatBallStartPosition(const RECT& desktop, int ballWidth) {
    return {desktop.right - ballWidth - kFloatBallInset, desktop.top + kFloatBallInset};
}

FloatBallPointer::FloatBallPointer(Clock clock) : clock_(std::move(clock)) {}

FloatBallPointer::FloatBallPointer() : FloatBallPointer(sm::NowMilliseconds) {}

void FloatBallPointer::LeftDown(POINT screen, const RECT& window) {
    left_.down = true;
    left_.downTime = clock_();
    left_.downPoint = screen;
    grabOffset_ = {screen.x - window.left, screen.y - window.top};
}

void FloatBallPointer::RightDown(POINT screen) {
    right_.down = true;
    right_.downTime = clock_();
    right_.downPoint = screen;
}

void FloatBallPointer::Track(POINT screen) {
    for (Button* b : {&left_, &right_}) {
        // Both buttons are tracked at every point, so a right press's wander is measured even
        // while only Move is being called.
        if (b->down) b->maxDistance = std::max(b->maxDistance, PointDistance(screen, b->downPoint));
    }
}

bool FloatBallPointer::Move(POINT screen, POINT& ballTopLeft) {
    Track(screen);
    if (!left_.down) return false;
    ballTopLeft = {screen.x - grabOffset_.x, screen.y - grabOffset_.y};
    return true;
}

bool FloatBallPointer::Release(Button& button, POINT screen) {
    Track(screen);
    if (!button.down) return false;
    button.down = false;
    const bool click = IsClick(clock_() - button.downTime, button.maxDistance);
    button.maxDistance = 0;
    return click;
}

bool FloatBallPointer::LeftUp(POINT screen) { return Release(left_, screen); }

bool FloatBallPointer::RightUp(POINT screen) { return Release(right_, screen); }
