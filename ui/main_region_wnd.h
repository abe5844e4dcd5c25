#pragma once
// MainRegionWnd: the full-screen overlay in which the user drags the
// translation region over the frozen, darkened screen. Enter or Space stores
// the selection in physical pixels and writes the settings file; Escape or a
// right-button release closes without storing. Created for one modal run.

#include <windows.h>

#include <functional>
#include <utility>

#include "duilib/UIlib.h"

inline constexpr DWORD kRegionMaskColor = 0x99000000;  // ARGB

class MainRegionWnd : public DuiLib::CWindowWnd {
  public:
    LPCWSTR GetWindowClassName() const override { return L"sunmere_main_region_wnd"; }
    // No double clicks: a quick second press is a press of its own.
    UINT GetClassStyle() const override { return 0; }
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    ~MainRegionWnd() override;

    // Opens an overlay owned by `owner` and runs it modally in place of
    // `replaced` (the main window or the float ball, when given). The keyboard
    // passes from window to window with no moment in which no window of the
    // program holds it: `replaced` covers no pixel (still shown, still active)
    // while the overlay freezes the screen without it, the overlay is shown
    // with the activation, and only then is `replaced` hidden (and its shape
    // given back); `showNext` shows the window that follows the overlay as it
    // closes, before it goes.
    static void RunInPlaceOf(HWND owner, DuiLib::CWindowWnd* replaced, std::function<void()> showNext);

    // What shows after the overlay: called as it closes, before it goes.
    void SetShowNext(std::function<void()> showNext) { showNext_ = std::move(showNext); }

    // The selection in client (logical) pixels, as the last drag left it.
    const RECT& Selection() const { return selection_; }

  private:
    LRESULT OnCreate();
    bool InitControls();
    void Clip();
    bool Capture();
    void BeginSelect(POINT p);
    void UpdateSelect(POINT p);
    void EndSelect();
    void ResetSelect();
    // Stores the selection; false when there is none (nothing stored).
    bool ClipConfirm();
    void OnConfirmKey();
    // Shows the window that follows, then closes with code 1.
    void Leave();

    DuiLib::CPaintManagerUI pm_;
    DuiLib::CControlUI* image_ = nullptr;
    DuiLib::CControlUI* clip_ = nullptr;
    DuiLib::CControlUI* mask_ = nullptr;
    DuiLib::CControlUI* maskBorder_ = nullptr;
    DuiLib::CTextUI* tip_ = nullptr;
    int dpi_ = 96;
    HBITMAP imageBitmap_ = nullptr;
    HBITMAP maskBitmap_ = nullptr;
    bool selecting_ = false;
    POINT anchor_{0, 0};
    RECT selection_{0, 0, 0, 0};
    std::function<void()> showNext_;
};
