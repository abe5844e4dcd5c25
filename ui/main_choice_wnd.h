#pragma once
// MainChoiceWnd: a page that offers one setting as a choice of two options.
// The option matching the stored value is marked when the page opens (the
// first one also for an empty value); an option taking the input focus, by
// mouse or keyboard, writes its value and saves the settings file at once.
// The caption's close button ends the page with code 1.

#include <string>

#include "ui/common_wnd.h"

class MainChoiceWnd : public CommonWnd {
  public:
    void Notify(DuiLib::TNotifyUI& msg) override;

  protected:
    // One option: its control name and the setting's value it stands for.
    struct Choice {
        LPCWSTR name;
        const char* value;
    };

    // The first choice is the default (taken for an empty stored value).
    virtual Choice FirstChoice() const = 0;
    virtual Choice SecondChoice() const = 0;
    virtual std::string ReadSetting() const = 0;
    // Stores `value` in the settings document (not yet in the file).
    virtual void WriteSetting(const std::string& value) = 0;

    void InitWindow() override;

  private:
    void Choose(const Choice& choice);
};
