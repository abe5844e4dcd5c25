#pragma once
// ResultWnd: the full-screen result window, the centre of one translation. A
// trigger (the translate hot key or a click on the float ball) freezes the
// desktop as the window's background, crops the configured region to JPEG
// and queues it on the engine under a new capture id; the engine's answer
// comes back to this window's thread as WM_TRANSLATE_OK or
// WM_TRANSLATE_FAILED (ui/result_messages.h) and is drawn as labels over the
// frozen screen. Enter, Escape, Space or a button release hides it again.

#include <windows.h>

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "duilib/UIlib.h"
#include "logic/lexoria.h"
#include "logic/lexoria_types.h"
#include "ui/result_float_logic.h"
#include "ui/result_label_layout.h"
#include "utils/sm_singleton.h"

class ResultFloatWnd;

class ResultWnd : public DuiLib::CWindowWnd, public ILexoriaCallback, public sm::Singleton<ResultWnd> {
  public:
    ResultWnd() = default;
    ~ResultWnd() override;

    LPCWSTR GetWindowClassName() const override { return L"sunmere_result_wnd"; }
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

    // Float mode: the ball and the two global hot keys.
    void Begin();
    void End();
    // Hides the window, stops the engine (serving its pending answer) and closes.
    void Shutdown(UINT code);
    void Stop();

    void Translate();
    void Region();
    void HideResult();
    bool Capture();
    void ClipConfirmWithRect(const RECT& region);

    // Engine thread.
    void OnLexoriaResult(int id, bool ok, LexoriaSource& task, std::vector<LexoriaResult>& lines) override;

    // For tests and benchmarks.
    ResultFloatWnd* Float() const { return float_; }
    int CaptureId() const { return captureId_.load(); }
    const std::string& ShotPixels() const { return shotPixels_; }
    const RECT& ShotRect() const { return shotRect_; }
    DuiLib::CContainerUI* Labels() const { return resultTranslation_; }
    DuiLib::CPaintManagerUI& PaintManager() { return pm_; }
    void SetFloatClock(FloatBallPointer::Clock clock) { floatClock_ = std::move(clock); }
    // Replaces the region overlay's modal run (tests that drive the ball).
    void SetRegionOpener(std::function<void()> opener) { regionOpener_ = std::move(opener); }

  private:
    LRESULT OnCreate();
    bool Init();
    LRESULT OnHotKey(WPARAM id);
    // False, logged, while an overlay or a box of the program is open.
    bool TriggerAllowed(const char* trigger) const;
    void RegHotKey();
    void UnRegHotKey();
    void showFloat();
    void hideFloat();
    void CoverDesktop();

    LRESULT OnTranslateOk(WPARAM wParam, LPARAM lParam);
    LRESULT OnTranslateFailed(WPARAM wParam, LPARAM lParam);
    void ShowHorizontalText(const LexoriaResult& result);
    void ShowHorizontalTextParagraph(const LexoriaResult& result);
    void ShowVerticalText(const LexoriaResult& result);
    void ShowVerticalTextParagraph(const LexoriaResult& result);
    void AddLabel(LabelBuilder builder, const LexoriaResult& result);
    int LabelFont(int fontSize);

    DuiLib::CPaintManagerUI pm_;
    DuiLib::CControlUI* resultImage_ = nullptr;
    DuiLib::CControlUI* resultClip_ = nullptr;
    DuiLib::CControlUI* resultMask_ = nullptr;
    DuiLib::CControlUI* resultMaskBorder_ = nullptr;
    DuiLib::CChildLayoutUI* resultTranslation_ = nullptr;
    bool hotKeyActive_ = false;
    ATOM translateAtom_ = 0;
    ATOM regionAtom_ = 0;
    int dpi_ = 96;
    std::string shotPixels_;
    RECT shotRect_{0, 0, 0, 0};
    HBITMAP imageBitmap_ = nullptr;
    HBITMAP maskBitmap_ = nullptr;
    std::atomic<int> captureId_{0};
    RECT origin_{0, 0, 0, 0};
    Lexoria lexoria_;
    std::map<int, HFONT> fonts_;
    ResultFloatWnd* float_ = nullptr;
    std::atomic<bool> stopping_{false};  // set before the engine is joined: no answer is sent after it
    FloatBallPointer::Clock floatClock_;
    std::function<void()> regionOpener_;
};
