#pragma once
// CommonWnd: what the skinned windows of the program share. The window is
// built from a skin file when it is created, its paint manager routes the
// controls' notifications to Notify, WM_NCHITTEST gives the caption hit test,
// and every message the window does not take goes to the paint manager and
// then to the library's default handling.

#include <windows.h>

#include <functional>
#include <string>
#include <utility>

#include "duilib/UIlib.h"

class CommonWnd : public DuiLib::CWindowWnd, public DuiLib::INotifyUI {
  public:
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

    DuiLib::CPaintManagerUI& GetPaintManager() { return m_pm; }

    // Hands the action given to CloseAndRun to the modal run's sink, or runs
    // it, after the library's default (which frees a window opened for one
    // modal run).
    void OnFinalMessage(HWND hWnd) override;
    // Where OnFinalMessage leaves the action for the modal run to call once
    // the window and this object are gone (ui/modal_page.h).
    void SetAfterCloseSink(std::function<void()>* sink) { m_pAfterCloseSink = sink; }

    // Shows or activates the window that follows this one, given the code it
    // closes with: called by CloseAndRun before the window goes, so the
    // keyboard never leaves a window of the program that is going with none
    // shown to take it (ui/modal_page.h, RunModalPageInPlaceOf).
    using ShowNext = std::function<void(UINT code)>;
    void SetShowNext(ShowNext next) { m_showNext = std::move(next); }

  protected:
    // The skin file, relative to the resource folder ("common/msgbox.xml").
    virtual LPCWSTR GetSkinFile() const = 0;
    // The warning logged when the skin cannot be built; empty: a common text
    // naming the skin.
    virtual std::string GetSkinFailureText() const { return std::string(); }

    // WM_CREATE: builds the skin; without a root, warns and ends the thread's
    // message loop (PostQuitMessage(0)); otherwise attaches it, registers the
    // window as notifier and calls InitWindow. Always 0.
    virtual LRESULT OnCreate();
    // Finds the window's controls and sets them up, after the skin is attached.
    virtual void InitWindow() {}
    // WM_DESTROY: removes the notifier. 0.
    virtual LRESULT OnDestroy();
    // WM_NCHITTEST: sizing bands, caption or client (ui/caption_hit.h).
    virtual LRESULT OnNcHitTest(WPARAM wParam, LPARAM lParam);
    // Messages of the window itself, before the paint manager sees them; true
    // when taken, with the result in lRes.
    virtual bool HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);

    // Closes the window with `code` and runs `action` (when set) once the
    // window is gone: for a modal page when its run has ended, before the
    // opener's call returns. The window given to SetShowNext is shown first.
    // The first request wins; later ones while the window closes are ignored.
    // The action may open windows of its own: nothing of this window is in use
    // any more then.
    void CloseAndRun(UINT code, std::function<void()> action);
    bool IsClosing() const { return m_bClosing; }

    // Sets a control's text unless `text` is empty (the skin's text stays).
    static void SetTextUnlessEmpty(DuiLib::CControlUI* control, const std::wstring& text);

    // The named control when it is of type T (a control of another type counts
    // as missing); null otherwise.
    template <class T>
    T* FindControlAs(LPCWSTR name) const {
        return dynamic_cast<T*>(m_pm.FindControl(name));
    }

    DuiLib::CPaintManagerUI m_pm;

  private:
    bool m_bClosing = false;
    std::function<void()> m_afterClose;
    ShowNext m_showNext;
    std::function<void()>* m_pAfterCloseSink = nullptr;
};
