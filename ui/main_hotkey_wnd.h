#pragma once
// MainHotKeyWnd: the page recording the two global hot keys, the one that
// starts a translation ("translate") and the one that opens the region overlay
// ("region"). It shows the configured combinations in upper case, marks one
// that another program holds, records a new one from the keyboard into the
// focused box (a letter or digit released with Ctrl, Alt or Shift held),
// refuses a combination that is taken or already used, and writes both texts
// to the settings file whenever it closes. It registers nothing: the result
// window registers the hot keys from the settings when float mode starts.

#include <cstdint>
#include <string>

#include "ui/common_wnd.h"

class MainHotKeyWnd : public CommonWnd {
  public:
    LPCWSTR GetWindowClassName() const override { return L"sunmere_main_shortcut_wnd"; }
    void Notify(DuiLib::TNotifyUI& msg) override;

  protected:
    LPCWSTR GetSkinFile() const override { return L"main/hotkey.xml"; }
    void InitWindow() override;
    // Removes the notifier, then saves (every way of closing saves).
    LRESULT OnDestroy() override;
    // WM_KEYUP and WM_SYSKEYUP: OnKeyUp, taken here.
    bool HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) override;

  private:
    // Finds a hot key's box and mark, keeps the box's skin text as prompt and
    // shows the configured text (upper case); a text that does not read as a
    // hot key is dropped with a warning.
    void InitHotKey(LPCWSTR name, LPCWSTR invalidName, const std::string& configured, DuiLib::CButtonUI*& box,
                    DuiLib::CLabelUI*& invalid, std::wstring& prompt, std::string& text);
    // The box shows `text`, or `prompt` when no hot key is set.
    static void ShowHotKey(DuiLib::CButtonUI* box, const std::wstring& prompt, const std::string& text);
    // One key released: records the combination in the focused box.
    void OnKeyUp(uint32_t key);
    // Shows and keeps a recorded text; the box's taken mark goes.
    static void Record(const std::string& text, DuiLib::CButtonUI* box, DuiLib::CLabelUI* invalid, std::string& stored);
    // Whether `text` may be recorded; otherwise warns and shows the box saying
    // the combination is taken.
    bool Acceptable(const std::string& text, uint32_t modifiers, uint32_t key);
    // Writes both texts to the settings and the settings file.
    void Save();

    DuiLib::CButtonUI* translate_ = nullptr;
    DuiLib::CLabelUI* translateInvalid_ = nullptr;
    std::wstring translatePrompt_;
    std::string translateText_;
    DuiLib::CButtonUI* region_ = nullptr;
    DuiLib::CLabelUI* regionInvalid_ = nullptr;
    std::wstring regionPrompt_;
    std::string regionText_;
};
