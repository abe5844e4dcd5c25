/*
 * Creates a page's window and runs it in a nested modal loop until it closes.
 * RunModalPageInPlaceOf sets the page's next window and wraps RunModalPage. RunModalPage collects
 * the page's after-close action around RunModalWindow. Once ProgramExiting is set, RunModalWindow
 * shows nothing, and it destroys any window its loop left behind. ModalWindowOpen scans the
 * calling thread's windows for one in a modal loop.
 */
#include "ui/modal_page.h"

#include "logic/resource_ids.h"
#include "ui/program_exit.h"
#include "utils/sm_log_text.h"

bool CreateModalPageWindow(DuiLib::CWindowWnd& page, HWND parent, LPCWSTR title) {
    if (!page.Create(parent, title, WS_POPUP, WS_EX_TOOLWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                     CW_USEDEFAULT, nullptr)) {
        return false;
    }
    // Set only after Create succeeds: on failure the caller still owns the page and deletes it.
    page.SetDeleteOnFinalMessage(true);
    return true;
}

namespace {

// The window's title, for a log line.
std::wstring TitleOf(HWND hwnd) {
    wchar_t title[128] = {};
    ::GetWindowTextW(hwnd, title, ARRAYSIZE(title));
    return title;
}

}  // namespace

UINT RunModalWindow(DuiLib::CWindowWnd& page, ModalIcon icon, const std::function<void()>& shown) {
    // Taken before ShowModal: the page may free itself with its window, so only the handle is used
    // afterwards.
    HWND hwnd = page.GetHWND();
    if (ProgramExiting()) {
        SM_LOG_INFO("page {} not shown, the program is ending", sm::LogText(TitleOf(hwnd)));
        ::DestroyWindow(hwnd);
        return kModalPageNotRun;
    }
    page.CenterWindow();
    if (icon == ModalIcon::kProgram) {
        page.SetIcon(IDI_SUNMERE);
        page.CenterWindow();
    }
    if (shown) {
        page.ShowWindow(true, true);
        shown();
    }
    UINT code = page.ShowModal();
    // Normally the window, and with it the page, is gone by now.
    if (::IsWindow(hwnd)) {
        ::DestroyWindow(hwnd);
        // A window left behind by a loop that ended early gives kModalPageNotRun, whatever
        // ShowModal returned.
        code = kModalPageNotRun;
    }
    return code;
}

UINT RunModalPage(CommonWnd& page, ModalIcon icon, const std::function<void()>& shown) {
    std::function<void()> afterClose;
    // The sink is a local: the action it receives runs only after the window, and with it the
    // page, is gone.
    page.SetAfterCloseSink(&afterClose);
    UINT code = RunModalWindow(page, icon, shown);
    if (afterClose) afterClose();
    return code;
}

UINT RunModalPageInPlaceOf(CommonWnd& page, DuiLib::CWindowWnd& opener, CommonWnd::ShowNext next) {
    page.SetShowNext(std::move(next));
    // The opener is no longer active once the page is: hiding it moves no activation.
    return RunModalPage(page, ModalIcon::kProgram, [&opener] { opener.HideKeepingActivation(); });
}

void HandOverTo(HWND hwnd) {
    if (!::IsWindow(hwnd)) return;
    ::EnableWindow(hwnd, TRUE);
    if (::IsWindowVisible(hwnd)) {
        ::SetFocus(hwnd);
    } else {
        ::ShowWindow(hwnd, SW_SHOWNORMAL);
    }
}

namespace {

BOOL CALLBACK FindModalWindow(HWND hwnd, LPARAM found) {
    const DuiLib::CWindowWnd* window = DuiLib::CWindowWnd::FromHandle(hwnd);
    if (!window || !window->IsModal()) return TRUE;
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
}

}  // namespace

bool ModalWindowOpen() {
    bool found = false;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindModalWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}
