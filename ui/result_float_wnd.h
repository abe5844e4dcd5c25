#pragma once
// ResultFloatWnd: the small round ball that stands for the program in float
// mode. A short left click translates, a short right click opens the region
// overlay, a left drag moves the ball. The mouse is captured from a press to
// its release, so a fast drag never loses the ball and the release is always
// seen.

#include <windows.h>

#include <functional>

#include "duilib/UIlib.h"
#include "ui/result_float_logic.h"

inline constexpr int kFloatBallSize = 56;

class ResultFloatWnd : public DuiLib::CWindowWnd {
  public:
    // What a short left and a short right click do (the result window's
    // Translate and Region).
    ResultFloatWnd(std::function<void()> onLeftClick, std::function<void()> onRightClick,
                   FloatBallPointer::Clock clock = nullptr);

    LPCWSTR GetWindowClassName() const override { return L"sunmere_result_float_wnd"; }
    // No double clicks: a quick second press is a press of its own.
    UINT GetClassStyle() const override { return 0; }
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    LRESULT OnCreate();
    LRESULT OnNcHitTest(LPARAM lParam);
    POINT CurPos(LPARAM lParam) const;
    void DragTo(POINT screen);
    void OnLButtonDown(LPARAM lParam);
    void OnLButtonUp(LPARAM lParam);
    void OnRButtonDown(LPARAM lParam);
    void OnRButtonUp(LPARAM lParam);
    void OnTimer();
    void ReleaseMouseWhenIdle();

    DuiLib::CPaintManagerUI pm_;
    int width_ = 0;
    int height_ = 0;
    FloatBallPointer pointer_;
    std::function<void()> onLeftClick_;
    std::function<void()> onRightClick_;
};
