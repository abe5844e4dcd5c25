#pragma once
// MainRegionWnd: the full-screen overlay in which the user drags the
// translation region over the frozen, darkened screen. Enter or Space stores
// the selection in physical pixels and writes the settings file; Escape or a
// right-button release closes without storing. Created for one modal run.

#include <windows.h>

#include "duilib/UIlib.h"

inline constexpr DWORD kRegionMaskColor = 0x99000000;  // ARGB

class MainRegionWnd : public DuiLib::CWindowWnd {
  public:
    LPCWSTR GetWindowClassName() const override { return L"sunmere_main_region_wnd"; }
    // No double clicks: a quick second press is a press of its own.
    UINT GetClassStyle() const override { return 0; }
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    ~MainRegionWnd() override;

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
};
