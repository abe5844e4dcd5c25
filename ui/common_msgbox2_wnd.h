#pragma once
// CommonMsgBox2Wnd: the program's modal message box with two buttons. Every
// way out closes it with code 1; which one was taken is told only through the
// actions (ok, cancel, or the caption's close button), each run once the box is
// gone, before Show returns.

#include <functional>
#include <string>

#include "ui/common_wnd.h"

class CommonMsgBox2Wnd : public CommonWnd {
  public:
    // Shows the box over `parent` and returns when it is closed. Empty button
    // texts keep the skin's captions; every action may be empty. Once the
    // program is ending (ui/program_exit.h), it logs the texts and returns at
    // once, running no action.
    static void Show(HWND parent, const std::wstring& title, const std::wstring& message, const std::wstring& okText,
                     std::function<void()> onOk, const std::wstring& cancelText, std::function<void()> onCancel,
                     std::function<void()> onClose);

    LPCWSTR GetWindowClassName() const override { return L"sunmere_common_msgbox2_wnd"; }
    void Notify(DuiLib::TNotifyUI& msg) override;

  protected:
    LPCWSTR GetSkinFile() const override { return L"common/msgbox2.xml"; }
    void InitWindow() override;

  private:
    DuiLib::CLabelUI* title_ = nullptr;
    DuiLib::CTextUI* msg_ = nullptr;
    DuiLib::CButtonUI* ok_ = nullptr;
    DuiLib::CButtonUI* cancel_ = nullptr;
    std::function<void()> onOk_;
    std::function<void()> onCancel_;
    std::function<void()> onClose_;
};
