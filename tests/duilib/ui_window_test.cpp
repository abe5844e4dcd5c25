// CWindowWnd: modal runs, closing with a code, the activation handed back
// when a modal window closes (and the X keyboard following it), messages sent
// from another thread while a modal loop runs, freeing after the final
// message, and showing a minimised window again.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "duilib/UIlib.h"
#include "tests/duilib/dui_test_window.h"
#include "tests/support/x_input.h"

namespace {

using namespace DuiLib;

const char kSkin[] =
    R"(<Window size="200,120"><VerticalLayout bkcolor="#FFF5F7FA"><Button name="ok" text="OK"/></VerticalLayout></Window>)";
const UINT kAsk = WM_APP + 7;

TEST(WindowTest, ShowModalReturnsTheCodeGivenToCloseAndDisablesTheOwnerMeanwhile) {
    dui_test::TestWindow owner(kSkin);
    ASSERT_TRUE(owner.Open(50, 50));
    dui_test::TestWindow box(kSkin);
    ASSERT_NE(box.Create(owner.GetHWND(), L"box", WS_POPUP, WS_EX_TOOLWINDOW), nullptr);
    box.CenterWindow();
    bool ownerDisabledInside = false;
    box.onMessage = [&](UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg == kAsk) {
            ownerDisabledInside = !::IsWindowEnabled(owner.GetHWND());
            box.Close(7);
            return true;
        }
        return false;
    };
    box.PostMessage(kAsk);
    EXPECT_EQ(box.ShowModal(), 7u);
    EXPECT_TRUE(ownerDisabledInside);
    EXPECT_TRUE(::IsWindowEnabled(owner.GetHWND()));
    EXPECT_EQ(box.GetHWND(), nullptr);
}

// Closing, a modal window hands the activation back before it is destroyed:
// to its owner when shown, else to the window that was active before it, else
// it keeps it inside the program, on its hidden owner, for the window shown
// next. Destroyed while active, or giving the activation up, it would pass it
// on to some other window, possibly another program's. A window hidden with
// HideKeepingActivation stays the active one until the next one shows.
TEST(WindowTest, AModalWindowHandsTheActivationBackBeforeItGoes) {
    // NoneActive: the owner is shown, and no window is active when the box
    // closes (a page it opened over itself gave the activation up).
    enum class Before { OwnerShown, OwnerHiddenOtherShown, NothingShown, NoneActive };
    for (Before before :
         {Before::OwnerShown, Before::OwnerHiddenOtherShown, Before::NothingShown, Before::NoneActive}) {
        SCOPED_TRACE(testing::Message() << "case " << static_cast<int>(before));
        dui_test::TestWindow owner(kSkin);
        ASSERT_TRUE(owner.Open(50, 50, false));
        dui_test::TestWindow other(kSkin);
        if (before == Before::OwnerHiddenOtherShown) {
            ASSERT_TRUE(other.Open(400, 50, false));
        }
        const HWND active = ::GetActiveWindow();
        if (before == Before::OwnerHiddenOtherShown || before == Before::NothingShown) {
            owner.HideKeepingActivation();
            EXPECT_FALSE(::IsWindowVisible(owner.GetHWND()));
            EXPECT_EQ(::GetActiveWindow(), active);
        }
        dui_test::TestWindow box(kSkin);
        ASSERT_NE(box.Create(owner.GetHWND(), L"box", WS_POPUP, WS_EX_TOOLWINDOW), nullptr);
        box.onMessage = [&](UINT msg, WPARAM, LPARAM, LRESULT&) {
            if (msg != kAsk) return false;
            if (before == Before::NoneActive) ::SetActiveWindow(nullptr);
            box.Close(1);
            return true;
        };
        box.PostMessage(kAsk);
        EXPECT_EQ(box.ShowModal(), 1u);
        const HWND expected = before == Before::OwnerHiddenOtherShown ? other.GetHWND() : owner.GetHWND();
        EXPECT_EQ(::GetActiveWindow(), expected);
    }
}

// Keys typed on the X keyboard, with no window focused by hand, reach each
// window in turn as a page hides itself for a page it opens over it: when the
// inner page closes and the outer one closes after it (the settings page after
// the no-update page, the user page after the logout confirmation), and when
// the outer one shows again (the logout confirmation cancelled).
TEST(WindowTest, KeysReachEachWindowAsPagesOpenOverHiddenPagesAndClose) {
    enum class After { OuterCloses, OuterShowsAgain };
    for (After after : {After::OuterCloses, After::OuterShowsAgain}) {
        SCOPED_TRACE(after == After::OuterCloses ? "the outer page closes" : "the outer page shows again");
        dui_test::TestWindow main(kSkin), outer(kSkin), inner(kSkin);
        int mainKeys = 0, outerKeys = 0, innerKeys = 0;
        auto counting = [](int& keys, std::function<bool(UINT)> then = nullptr) {
            return [&keys, then](UINT msg, WPARAM, LPARAM, LRESULT&) {
                if (msg == WM_KEYDOWN) ++keys;
                return then ? then(msg) : false;
            };
        };
        // A key on the X keyboard; true once `keys` has counted it.
        auto keyReaches = [](const int& keys) {
            const int before = keys;
            return sm_test::XKeys(L"a") && dui_test::PumpUntil([&] { return keys > before; }, 3000);
        };
        main.onMessage = counting(mainKeys);
        inner.onMessage = counting(innerKeys, [&](UINT msg) {
            if (msg != kAsk) return false;
            EXPECT_TRUE(keyReaches(innerKeys)) << "the inner page";
            inner.Close(1);
            return true;
        });
        outer.onMessage = counting(outerKeys, [&](UINT msg) {
            if (msg != kAsk) return false;
            EXPECT_TRUE(keyReaches(outerKeys)) << "the outer page";
            outer.HideKeepingActivation();
            if (inner.Create(outer.GetHWND(), L"inner", WS_POPUP, WS_EX_TOOLWINDOW, 120, 120, 200, 120)) {
                inner.PostMessage(kAsk);
                inner.ShowModal();
            }
            if (after == After::OuterShowsAgain) {
                outer.ShowWindow(true, true);
                EXPECT_TRUE(keyReaches(outerKeys)) << "the outer page shown again";
            }
            outer.Close(1);
            return true;
        });
        ASSERT_TRUE(main.Open(50, 50, false));
        ASSERT_TRUE(keyReaches(mainKeys)) << "the main window at first";
        ASSERT_NE(outer.Create(main.GetHWND(), L"outer", WS_POPUP, WS_EX_TOOLWINDOW, 90, 90, 200, 120), nullptr);
        outer.PostMessage(kAsk);
        EXPECT_EQ(outer.ShowModal(), 1u);
        EXPECT_EQ(innerKeys, 1);
        EXPECT_EQ(outerKeys, after == After::OuterShowsAgain ? 2 : 1);
        EXPECT_TRUE(keyReaches(mainKeys)) << "the main window after the pages";
    }
}

TEST(WindowTest, AClickOnAButtonClosesTheModalWindowWithItsCode) {
    dui_test::TestWindow owner(kSkin);
    ASSERT_TRUE(owner.Open(50, 50));
    dui_test::TestWindow box(kSkin);
    ASSERT_NE(box.Create(owner.GetHWND(), L"box", WS_POPUP, WS_EX_TOOLWINDOW, 300, 200, 0, 0), nullptr);
    box.onNotify = [&](const TNotifyUI& msg) {
        if (msg.sType == L"click" && msg.pSender->GetName() == L"ok") box.Close(1);
    };
    // The click arrives once the loop runs.
    box.onMessage = [&](UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg == kAsk) dui_test::Click(box.ScreenCentre(L"ok"));
        return false;
    };
    box.PostMessage(kAsk);
    EXPECT_EQ(box.ShowModal(), 1u);
    ASSERT_EQ(dui_test::NotesOf(box.notes, L"click").size(), 1u);
}

TEST(WindowTest, AMessageSentFromAnotherThreadIsHandledDuringTheModalLoop) {
    dui_test::TestWindow owner(kSkin);
    ASSERT_TRUE(owner.Open(50, 50));
    dui_test::TestWindow box(kSkin);
    ASSERT_NE(box.Create(owner.GetHWND(), L"box", WS_POPUP, WS_EX_TOOLWINDOW, 300, 200, 0, 0), nullptr);
    DWORD uiThread = ::GetCurrentThreadId();
    DWORD handledOn = 0;
    owner.onMessage = [&](UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
        if (msg != kAsk) return false;
        handledOn = ::GetCurrentThreadId();
        box.Close(static_cast<UINT>(wParam));
        result = 99;
        return true;
    };
    std::atomic<LRESULT> answer{0};
    std::thread sender([&] {
        ::Sleep(100);
        answer = ::SendMessageW(owner.GetHWND(), kAsk, 5, 0);
    });
    UINT code = box.ShowModal();
    sender.join();
    EXPECT_EQ(code, 5u);
    EXPECT_EQ(answer.load(), 99);
    EXPECT_EQ(handledOn, uiThread);
}

TEST(WindowTest, QuitDuringAModalLoopEndsItAndReachesTheOuterLoop) {
    dui_test::TestWindow box(kSkin);
    ASSERT_NE(box.Create(nullptr, L"box", WS_POPUP, 0, 300, 200, 0, 0), nullptr);
    box.onMessage = [&](UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg == kAsk) ::PostQuitMessage(3);
        return false;
    };
    box.PostMessage(kAsk);
    EXPECT_EQ(box.ShowModal(), static_cast<UINT>(-1));
    MSG msg;
    EXPECT_EQ(::GetMessageW(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_TRUE(::IsWindow(box.GetHWND()));
}

// Counts its destructions.
class CountedWindow : public dui_test::TestWindow {
  public:
    explicit CountedWindow(int* deaths) : TestWindow(kSkin), deaths_(deaths) {}
    ~CountedWindow() override { ++*deaths_; }

  private:
    int* deaths_;
};

TEST(WindowTest, AWindowOpenedForOneRunIsFreedOnceAfterItsFinalMessage) {
    int deaths = 0;
    auto* page = new CountedWindow(&deaths);
    page->SetDeleteOnFinalMessage(true);
    ASSERT_NE(page->Create(nullptr, L"page", WS_POPUP, WS_EX_TOOLWINDOW, 300, 200, 0, 0), nullptr);
    HWND hwnd = page->GetHWND();
    page->onMessage = [page](UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg == kAsk) page->Close(2);
        return false;
    };
    page->PostMessage(kAsk);
    EXPECT_EQ(page->ShowModal(), 2u);  // page is gone: not touched again
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(::IsWindow(hwnd));
    dui_test::Pump(50);
    EXPECT_EQ(deaths, 1);

    // Without the flag the object outlives its window (a member or a process-wide instance).
    int kept = 0;
    {
        CountedWindow member(&kept);
        ASSERT_NE(member.Create(nullptr, L"kept", WS_POPUP, 0, 300, 200, 0, 0), nullptr);
        ::DestroyWindow(member.GetHWND());
        EXPECT_EQ(kept, 0);
        EXPECT_EQ(member.GetHWND(), nullptr);
    }
    EXPECT_EQ(kept, 1);
}

TEST(WindowTest, ShowWindowBringsAMinimisedWindowBack) {
    dui_test::TestWindow wnd(kSkin);
    ASSERT_TRUE(wnd.Open(60, 60));
    ::ShowWindow(wnd.GetHWND(), SW_MINIMIZE);
    dui_test::Pump(100);
    ASSERT_TRUE(::IsIconic(wnd.GetHWND()));
    wnd.ShowWindow(true, true);
    dui_test::Pump(100);
    EXPECT_FALSE(::IsIconic(wnd.GetHWND()));
    EXPECT_TRUE(::IsWindowVisible(wnd.GetHWND()));
    RECT rc;
    ::GetWindowRect(wnd.GetHWND(), &rc);
    EXPECT_EQ(rc.right - rc.left, 200);
    EXPECT_EQ(rc.bottom - rc.top, 120);
    wnd.ShowWindow(false, false);
    dui_test::Pump(50);
    EXPECT_FALSE(::IsWindowVisible(wnd.GetHWND()));
}

TEST(WindowTest, AnIdleWindowGetsNoTimerPaintOrLayoutMessages) {
    dui_test::TestWindow wnd(kSkin);
    ASSERT_TRUE(wnd.Open(60, 60));
    dui_test::Pump(200);
    int busy = 0;
    wnd.onMessage = [&](UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg == WM_TIMER || msg == WM_PAINT || msg >= 0xC000) ++busy;
        return false;
    };
    dui_test::Pump(400);
    EXPECT_EQ(busy, 0);
    // A change asks for exactly what it needs.
    wnd.Find(L"ok")->SetText(L"changed");
    dui_test::Pump(200);
    EXPECT_GE(busy, 1);
}

TEST(WindowTest, ControlTimersArriveAsTimerNotificationsUntilKilled) {
    dui_test::TestWindow wnd(kSkin);
    ASSERT_TRUE(wnd.Open(60, 60));
    CControlUI* ok = wnd.Find(L"ok");
    ASSERT_TRUE(ok->SetTimer(1, 20));
    ASSERT_TRUE(dui_test::PumpUntil([&] { return dui_test::NotesOf(wnd.notes, L"timer").size() >= 2; }));
    std::vector<dui_test::Note> ticks = dui_test::NotesOf(wnd.notes, L"timer");
    EXPECT_EQ(ticks[0].sender, L"ok");
    EXPECT_EQ(ticks[0].wParam, 1u);
    EXPECT_TRUE(ok->KillTimer(1));
    EXPECT_FALSE(ok->KillTimer(1));
    dui_test::Pump(50);
    wnd.notes.clear();
    dui_test::Pump(100);
    EXPECT_TRUE(dui_test::NotesOf(wnd.notes, L"timer").empty());
}

}  // namespace
