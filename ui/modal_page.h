#pragma once
// Opening a page or box modally over the window that opens it: the object is
// allocated, its window created as a tool popup owned by the opener, centred,
// and run in a nested message loop until it closes. The object belongs to its
// window from then on and is freed once, after the window is gone.

#include <windows.h>

#include <functional>
#include <new>
#include <utility>

#include "duilib/UIlib.h"
#include "ui/common_wnd.h"
#include "utils/sm_log.h"

// What OpenModalPage and RunModalPage give when no window ran (no memory, no
// window, the program is ending, or the thread's message loop was ended while
// it was open).
constexpr UINT kModalPageNotRun = static_cast<UINT>(-1);

enum class ModalIcon { kNone, kProgram };

// Creates the page's window: owned by `parent`, WS_POPUP, WS_EX_TOOLWINDOW,
// CW_USEDEFAULT place and size (the skin sizes it). On success the page is
// freed with its window; on failure the caller still owns it.
bool CreateModalPageWindow(DuiLib::CWindowWnd& page, HWND parent, LPCWSTR title);

// Centres the window (with the program's icon: centre, icon, centre again)
// and runs ShowModal; a window still there when the loop ends early (WM_QUIT)
// is destroyed. Once the program is ending (ui/program_exit.h), the window is
// destroyed unseen and its title logged instead. Returns the code given to
// Close, or kModalPageNotRun. For windows that are not a CommonWnd (the region
// overlay); `page` must not be used afterwards when it frees itself with its
// window. With `shown`, the window is shown with the activation before its
// loop begins and `shown` runs then: it hides the window the page stands in
// for, once the page holds the keyboard.
UINT RunModalWindow(DuiLib::CWindowWnd& page, ModalIcon icon, const std::function<void()>& shown = nullptr);

// Centres the window (with the program's icon: centre, icon, centre again)
// and runs ShowModal. A window still there when the loop ends early (WM_QUIT)
// is destroyed, so the page is freed in every case; then the action the page
// chose on its way out (CommonWnd::CloseAndRun) runs. Returns the code given
// to Close. `page` must not be used afterwards. `shown` as for RunModalWindow.
UINT RunModalPage(CommonWnd& page, ModalIcon icon, const std::function<void()>& shown = nullptr);

// Runs `page` (with the program's icon) in place of `opener`, a shown window
// of the program that stays hidden while the page is open. The keyboard
// passes from one to the other with no moment in which no window of the
// program holds it: the page is shown with the activation before the opener is
// hidden, and `next` (CommonWnd::SetShowNext) shows or activates the window
// that follows the page as it closes, before it goes. Otherwise as
// RunModalPage.
UINT RunModalPageInPlaceOf(CommonWnd& page, DuiLib::CWindowWnd& opener, CommonWnd::ShowNext next);

// Shows `hwnd`, a window of the program, with the activation, or activates it
// when it is shown: for the window that follows a closing page, while the page
// is still there. It is enabled first: the loop of a page it opened disables
// it until that page is gone.
void HandOverTo(HWND hwnd);

// Whether a page, box or overlay of the calling thread runs its modal loop now
// (also while it is hidden).
bool ModalWindowOpen();

// Allocates a Page and creates its window; null when either fails (an
// allocation failure is logged at error level with `noMemoryText`).
template <class Page, class... Args>
Page* CreateModalPage(HWND parent, LPCWSTR title, const char* noMemoryText, Args&&... args) {
    Page* page = new (std::nothrow) Page(std::forward<Args>(args)...);
    if (!page) {
        SM_LOG_ERROR("{}", noMemoryText);
        return nullptr;
    }
    if (!CreateModalPageWindow(*page, parent, title)) {
        delete page;
        return nullptr;
    }
    return page;
}

// The whole opening of a page with the program's icon; the code given to
// Close, or kModalPageNotRun.
template <class Page, class... Args>
UINT OpenModalPage(HWND parent, LPCWSTR title, const char* noMemoryText, Args&&... args) {
    Page* page = CreateModalPage<Page>(parent, title, noMemoryText, std::forward<Args>(args)...);
    if (!page) return kModalPageNotRun;
    return RunModalPage(*page, ModalIcon::kProgram);
}
