#pragma once
// MainEffectWnd: the page choosing the result display effect, covering the
// original text or not (Conf::effect).

#include "ui/main_choice_wnd.h"

class MainEffectWnd : public MainChoiceWnd {
  public:
    LPCWSTR GetWindowClassName() const override { return L"sunmere_main_effect_wnd"; }

  protected:
    LPCWSTR GetSkinFile() const override { return L"main/effect.xml"; }
    Choice FirstChoice() const override { return {L"cover", "cover"}; }
    Choice SecondChoice() const override { return {L"uncover", "uncover"}; }
    std::string ReadSetting() const override;
    void WriteSetting(const std::string& value) override;
};
