#include "ui/modal_page.h"

#include "logic/resource_ids.h"

bool CreateModalPageWindow(DuiLib::CWindowWnd& page, HWND parent, LPCWSTR title) {
    if (!page.Create(parent, title, WS_POPUP, WS_EX_TOOLWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                     CW_USEDEFAULT, nullptr)) {
        return false;
    }
    page.SetDeleteOnFinalMessage(true);
    return true;
}

UINT RunModalPage(CommonWnd& page, ModalIcon icon) {
    HWND hwnd = page.GetHWND();
    std::function<void()> afterClose;
    page.SetAfterCloseSink(&afterClose);
    page.CenterWindow();
    if (icon == ModalIcon::kProgram) {
        page.SetIcon(IDI_SUNMERE);
        page.CenterWindow();
    }
    UINT code = page.ShowModal();
    // Normally the window, and with it the page, is gone by now.
    if (::IsWindow(hwnd)) {
        ::DestroyWindow(hwnd);
        code = kModalPageNotRun;
    }
    if (afterClose) afterClose();
    return code;
}
