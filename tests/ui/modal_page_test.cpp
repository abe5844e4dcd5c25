// Opening a page modally: the window's styles, owner, title and place, the
// code given to Close coming back from the run, messages sent by other
// threads handled meanwhile, and the page freed exactly once whichever way
// the run ends (closed, skin missing, no memory).

#include "ui/modal_page.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <thread>

#include "tests/duilib/dui_test_window.h"
#include "tests/support/log_capture.h"
#include "tests/ui/ui_test_util.h"
#include "ui/common_wnd.h"

namespace {

// A CommonWnd whose constructions and destructions are counted in static fields, so that each test
// can check the page was built once and freed once however its run ended; the skin it loads is
// whatever path the constructor received, by default common/msgbox.xml.
class CountingPage : public CommonWnd {
  public:
    explicit CountingPage(const wchar_t* skin = L"common/msgbox.xml") : skin_(skin) { ++constructed; }
    ~CountingPage() override { ++destroyed; }

    // Only the nothrow form is replaced: while failAllocation is set it returns null before any
    // constructor runs, which is why the no-memory test expects constructed to stay at 0 and no
    // window to appear.
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
        if (failAllocation) return nullptr;
        return ::operator new(size, std::nothrow);
    }
    // Both deletes hand the memory back to the global operator; the nothrow one is the form the
    // language calls if a constructor throws after the nothrow new succeeded.
    static void operator delete(void* p) noexcept { ::operator delete(p); }
    static void operator delete(void* p, const std::nothrow_t&) noexcept { ::operator delete(p); }

    // The class name the tests search for, both to find the open page and to check that none is
    // left.
    LPCWSTR GetWindowClassName() const override { return L"sunmere_test_counting_wnd"; }
    void Notify(DuiLib::TNotifyUI&) override {}
    // Makes the protected CloseAndRun reachable from the test; a later test shows only the first
    // call's code counts and its action runs once the page is destroyed.
    void Finish(UINT code, std::function<void()> action) { CloseAndRun(code, std::move(action)); }

    // The three statics persist across tests, so SetUp and the loop over codes reset them.
    static int constructed;
    static int destroyed;
    static bool failAllocation;

  protected:
    // The missing-skin test passes test/no_such_skin.xml as OpenModalPage's last argument, and
    // that path ends up here; the log line it expects names the same path.
    LPCWSTR GetSkinFile() const override { return skin_; }

  private:
    const wchar_t* skin_;
};

int CountingPage::constructed = 0;
int CountingPage::destroyed = 0;
bool CountingPage::failAllocation = false;

// A 600x400 window; opened at 200,150 its centre is 500,350, the point the centring test expects
// the page to share.
const char kOpenerSkin[] = u8R"(<Window size="600,400"><VerticalLayout bkcolor="#FFF5F7FA"/></Window>)";

class ModalPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui_test::UseProgramResources();
        CountingPage::constructed = CountingPage::destroyed = 0;
        CountingPage::failAllocation = false;
        opener_ = std::make_unique<dui_test::TestWindow>(kOpenerSkin);
        ASSERT_TRUE(opener_->Open(200, 150));
    }
    void TearDown() override {
        dui_test::LeftUp();
        opener_.reset();
    }

    HWND Opener() const { return opener_->GetHWND(); }

    std::unique_ptr<dui_test::TestWindow> opener_;
    ui_test::UiCaller caller_;
    // Taken when the fixture is built on the test thread, the thread that runs the modal loop, so
    // the waker can post to it.
    DWORD mainThread_ = ::GetCurrentThreadId();
};

// Maps a window handle back to its DuiLib window object so that Close can be called on it
// directly.
DuiLib::CWindowWnd* PageOf(HWND hwnd) { return DuiLib::CWindowWnd::FromHandle(hwnd); }

// For each code a driver thread waits for the page, has the UI thread close it with that code
// through caller_, then waits until the window is gone; IDCANCEL checks that a code shared with
// system dialogs is also passed through unchanged.
TEST_F(ModalPageTest, TheRunReturnsTheCodeGivenToCloseAndFreesThePageOnce) {
    const UINT codes[] = {0, 1, 7, IDCANCEL};
    for (UINT code : codes) {
        CountingPage::constructed = CountingPage::destroyed = 0;
        ui_test::Driver driver([&] {
            HWND page = ui_test::WaitForWindow(L"sunmere_test_counting_wnd");
            if (!page) return false;
            caller_.Call([&] { PageOf(page)->Close(code); });
            return ui_test::WaitGone(page);
        });
        // Blocks in the page's modal loop until the driver's Close ends it, then returns the code.
        UINT result =
            OpenModalPage<CountingPage>(Opener(), L"森湄翻译-测试", "create test page failed, no enough memory");
        EXPECT_TRUE(driver.Join());
        EXPECT_EQ(result, code);
        EXPECT_EQ(CountingPage::constructed, 1);
        EXPECT_EQ(CountingPage::destroyed, 1);
    }
}

TEST_F(ModalPageTest, ThePageIsAToolPopupOwnedByTheOpenerAndCentredOverIt) {
    struct Seen {
        bool found = false;
        LONG_PTR style = 0;
        LONG_PTR exStyle = 0;
        HWND owner = nullptr;
        wchar_t title[64] = {};
        RECT rect = {};
        bool openerEnabled = true;
        DWORD thread = 0;
    } seen;
    ui_test::Driver driver([&] {
        HWND page = ui_test::WaitForWindow(L"sunmere_test_counting_wnd");
        if (!page) return false;
        // Sent synchronously from this thread and handled by the UI thread,
        // which is inside the page's modal loop.
        bool called = caller_.Call([&] {
            // Everything is read inside the call, while the page still exists and the modal loop
            // is running.
            seen.found = true;
            seen.style = ::GetWindowLongPtrW(page, GWL_STYLE);
            seen.exStyle = ::GetWindowLongPtrW(page, GWL_EXSTYLE);
            seen.owner = ::GetWindow(page, GW_OWNER);
            ::GetWindowTextW(page, seen.title, 64);
            ::GetWindowRect(page, &seen.rect);
            // The opener is disabled only for the length of the run; after it returns, the check
            // further down expects it enabled again.
            seen.openerEnabled = ::IsWindowEnabled(Opener()) != FALSE;
            seen.thread = ::GetCurrentThreadId();
            PageOf(page)->Close(IDOK);
        });
        return called && ui_test::WaitGone(page);
    });
    UINT result = OpenModalPage<CountingPage>(Opener(), L"森湄翻译-测试", "create test page failed, no enough memory");
    ASSERT_TRUE(driver.Join());
    EXPECT_EQ(result, static_cast<UINT>(IDOK));
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.thread, ::GetCurrentThreadId());
    EXPECT_TRUE(seen.style & WS_POPUP);
    EXPECT_TRUE(seen.exStyle & WS_EX_TOOLWINDOW);
    EXPECT_EQ(seen.owner, Opener());
    EXPECT_EQ(std::wstring(seen.title), L"森湄翻译-测试");
    EXPECT_FALSE(seen.openerEnabled);
    EXPECT_TRUE(::IsWindowEnabled(Opener()));
    // Sized by the skin, centred over the opener (600x400 at 200,150).
    EXPECT_EQ(seen.rect.right - seen.rect.left, 360);
    EXPECT_EQ(seen.rect.bottom - seen.rect.top, 180);
    // 200 + 600 / 2 = 500 and 150 + 400 / 2 = 350; a margin of 1 allows for halving an odd width
    // or height.
    EXPECT_NEAR((seen.rect.left + seen.rect.right) / 2, 500, 1);
    EXPECT_NEAR((seen.rect.top + seen.rect.bottom) / 2, 350, 1);
    EXPECT_EQ(CountingPage::destroyed, 1);
}

// The action passed with the closing code must run once, after the page object is deleted and its
// window destroyed, not while the page is still alive.
TEST_F(ModalPageTest, TheActionOfAClosingPageRunsOnceThePageIsGone) {
    HWND page = nullptr;
    int actions = 0, destroyedAtAction = -1;
    bool windowGoneAtAction = false;
    ui_test::Driver driver([&] {
        page = ui_test::WaitForWindow(L"sunmere_test_counting_wnd");
        if (!page) return false;
        caller_.Call([&] {
            auto* counting = dynamic_cast<CountingPage*>(PageOf(page));
            auto action = [&] {
                ++actions;
                destroyedAtAction = CountingPage::destroyed;
                windowGoneAtAction = !::IsWindow(page);
            };
            counting->Finish(5, action);
            counting->Finish(6, action);  // the first request wins
        });
        return ui_test::WaitGone(page);
    });
    UINT result = OpenModalPage<CountingPage>(Opener(), L"森湄翻译-测试", "create test page failed, no enough memory");
    ASSERT_TRUE(driver.Join());
    EXPECT_EQ(result, 5u);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(destroyedAtAction, 1);
    EXPECT_TRUE(windowGoneAtAction);
}

TEST_F(ModalPageTest, APageDestroyedThroughASentMessageEndsItsRun) {
    // WM_CLOSE sent from another thread destroys the window inside the loop's
    // wait for messages: the run must end without any further message.
    std::atomic<bool> returned{false};
    bool endedAlone = false;
    ui_test::Driver driver([&] {
        HWND page = ui_test::WaitForWindow(L"sunmere_test_counting_wnd");
        if (!page) return false;
        ::SendMessageW(page, WM_CLOSE, 0, 0);
        if (!ui_test::WaitGone(page)) return false;
        // Gives the run up to 3 s to return by itself once the window is gone; endedAlone records
        // whether it did.
        for (int waited = 0; waited < 3000 && !returned; waited += 10) ::Sleep(10);
        endedAlone = returned;
        return true;
    });
    // Wakes a run that failed to notice the end, so a failure does not hang the test.
    std::thread waker([&] {
        // Waits 4 s, longer than the driver, so endedAlone is already settled as false before
        // WM_NULL wakes a stuck loop.
        for (int waited = 0; waited < 4000 && !returned; waited += 10) ::Sleep(10);
        if (!returned) ::PostThreadMessageW(mainThread_, WM_NULL, 0, 0);
    });
    OpenModalPage<CountingPage>(Opener(), L"森湄翻译-测试", "create test page failed, no enough memory");
    returned = true;
    waker.join();
    EXPECT_TRUE(driver.Join());
    EXPECT_TRUE(endedAlone);
    EXPECT_EQ(CountingPage::constructed, 1);
    EXPECT_EQ(CountingPage::destroyed, 1);
    EXPECT_TRUE(::IsWindowEnabled(Opener()));
}

// A skin that cannot be built ends the run with kModalPageNotRun, logs the failure once and still
// frees the page exactly once.
TEST_F(ModalPageTest, APageWhoseSkinIsMissingEndsTheLoopAndIsFreedOnce) {
    sm_test::LogCapture log;
    UINT result = OpenModalPage<CountingPage>(Opener(), L"森湄翻译-测试", "create test page failed, no enough memory",
                                              L"test/no_such_skin.xml");
    EXPECT_EQ(result, kModalPageNotRun);
    EXPECT_EQ(CountingPage::constructed, 1);
    EXPECT_EQ(CountingPage::destroyed, 1);
    EXPECT_EQ(log.Count("create window failed, skin test/no_such_skin.xml cannot be built"), 1);
    EXPECT_EQ(::FindWindowW(L"sunmere_test_counting_wnd", nullptr), nullptr);
    EXPECT_TRUE(::IsWindowEnabled(Opener()));
    // The quit request is left for the thread's own message loop.
    MSG msg;
    // PM_REMOVE takes the WM_QUIT off the queue, so that no later pump on this thread receives it.
    ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 0u);
}

// With the allocation failing, nothing is constructed or destroyed, no window opens and the opener
// stays enabled; the only trace is the caller's own text in the log.
TEST_F(ModalPageTest, NoMemoryForThePageLogsTheCallersTextAndOpensNothing) {
    sm_test::LogCapture log;
    CountingPage::failAllocation = true;
    UINT result =
        OpenModalPage<CountingPage>(Opener(), L"森湄翻译-信息", "create main user window failed, no enough memory");
    EXPECT_EQ(result, kModalPageNotRun);
    EXPECT_EQ(CountingPage::constructed, 0);
    EXPECT_EQ(CountingPage::destroyed, 0);
    ASSERT_EQ(log.Count("create main user window failed, no enough memory"), 1);
    // Each log line carrying the caller's text must be at error level.
    for (const auto& line : log.Lines()) {
        if (line.text == "create main user window failed, no enough memory") {
            EXPECT_EQ(line.level, spdlog::level::err);
        }
    }
    EXPECT_EQ(::FindWindowW(L"sunmere_test_counting_wnd", nullptr), nullptr);
    EXPECT_TRUE(::IsWindowEnabled(Opener()));
}

}  // namespace
