#pragma once
// CommonMsgBoxWnd: the program's modal message box with one button. Every way
// out (the button or the caption's close button) closes it with code 1; the
// button's action runs once the box is gone, before Show returns.

#include <functional>
#include <string>

#include "ui/common_wnd.h"

class CommonMsgBoxWnd : public CommonWnd {
  public:
    // Shows the box over `parent` and returns when it is closed. An empty
    // `okText` keeps the skin's caption; `onOk` may be empty. Once the program
    // is ending (ui/program_exit.h), it logs the texts and returns at once.
    static void Show(HWND parent, const std::wstring& title, const std::wstring& message, const std::wstring& okText,
                     std::function<void()> onOk);

    LPCWSTR GetWindowClassName() const override { return L"sunmere_common_msgbox_wnd"; }
    void Notify(DuiLib::TNotifyUI& msg) override;

  protected:
    LPCWSTR GetSkinFile() const override { return L"common/msgbox.xml"; }
    void InitWindow() override;

  private:
    DuiLib::CLabelUI* title_ = nullptr;
    DuiLib::CTextUI* msg_ = nullptr;
    DuiLib::CButtonUI* ok_ = nullptr;
    std::function<void()> onOk_;
};
