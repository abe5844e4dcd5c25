#pragma once
// MainEngineWnd: the page choosing the recognition layout, horizontal or
// vertical text (Conf::engine), from which the OCR service is picked.

#include "ui/main_choice_wnd.h"

class MainEngineWnd : public MainChoiceWnd {
  public:
    LPCWSTR GetWindowClassName() const override { return L"sunmere_main_engine_wnd"; }

  protected:
    LPCWSTR GetSkinFile() const override { return L"main/engine.xml"; }
    Choice FirstChoice() const override { return {L"horizontal", "horizontal"}; }
    Choice SecondChoice() const override { return {L"vertical", "vertical"}; }
    std::string ReadSetting() const override;
    void WriteSetting(const std::string& value) override;
};
