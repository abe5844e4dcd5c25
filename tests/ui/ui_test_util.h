#pragma once
// Helpers for tests of the program's windows: the resource folder as start-up
// sets it, calls made on the UI thread from a driving thread (through a
// message sent synchronously, as other threads of the program do), and the
// screen places of a window's controls.

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace dui_test {
class TestWindow;
}  // namespace dui_test

namespace ui_test {

// The instance and the "resource" folder beside the test executable.
void UseProgramResources();
// The resource folder with a trailing backslash.
std::wstring ResourceDir();

// A message-only window on the thread that makes it. Call runs a function
// there and waits for it: the UI thread must be pumping (a modal loop does).
class UiCaller {
  public:
    UiCaller();
    ~UiCaller();
    UiCaller(const UiCaller&) = delete;
    UiCaller& operator=(const UiCaller&) = delete;

    // From any thread; false when the call could not be delivered.
    bool Call(const std::function<void()>& fn) const;
    // Calls run so far.
    int Calls() const { return calls_; }

  private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    HWND hwnd_ = nullptr;
    int calls_ = 0;
};

// Waits (without pumping) for a visible top-level window of the class; null
// when none shows within maxMs.
HWND WaitForWindow(LPCWSTR windowClass, int maxMs = 5000);
// Waits (without pumping) until the window is gone.
bool WaitGone(HWND hwnd, int maxMs = 5000);
// Visible top-level windows of the class, in any process.
int VisibleWindows(LPCWSTR windowClass);
// The screen point of the program's icon in Wine's notification area window
// ("Wine System Tray", its icons in a row from the client area's left);
// {-1, -1} without that window.
POINT TrayIconPoint();
// Screen centre of a named control of a skinned window of the program, read
// on the UI thread through `caller`; {-1, -1} when there is no such control.
POINT ControlCentre(const UiCaller& caller, HWND hwnd, LPCWSTR name);
// The text of a named control, read the same way.
std::wstring ControlText(const UiCaller& caller, HWND hwnd, LPCWSTR name);

// A real click (SendInput) on the centre of a named control; false when the
// control is not there.
bool ClickControl(const UiCaller& caller, HWND hwnd, LPCWSTR name);

// Records the WM_CLOSE messages taken from this thread's queue (a
// WH_GETMESSAGE hook), with the code they carry.
class CloseRecorder {
  public:
    struct Close {
        HWND hwnd;
        WPARAM code;
    };
    CloseRecorder();
    ~CloseRecorder();
    CloseRecorder(const CloseRecorder&) = delete;
    CloseRecorder& operator=(const CloseRecorder&) = delete;
    const std::vector<Close>& Closes() const { return closes_; }

  private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
    HHOOK hook_ = nullptr;
    std::vector<Close> closes_;
};

// Watches the windows of this thread that stand for the program (window
// classes "sunmere_...", and the windows given to Include) as they hide
// (WM_WINDOWPOSCHANGED with SWP_HIDEWINDOW, through a WH_CALLWNDPROCRET hook,
// destruction included). A window that hides while no other shown window of
// the program is active is a fault: the keyboard it held goes to none of the
// program's windows (under X, wherever the window manager sends it).
class HideWatch {
  public:
    HideWatch();
    ~HideWatch();
    HideWatch(const HideWatch&) = delete;
    HideWatch& operator=(const HideWatch&) = delete;
    void Include(HWND hwnd) { included_.push_back(hwnd); }
    // One line per fault: "<class> hid while <class of the active window, or none> was active".
    const std::vector<std::string>& Faults() const { return faults_; }
    // Hides seen, faults or not.
    int Hides() const { return hides_; }

  private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
    bool OfTheProgram(HWND hwnd) const;
    void OnHidden(HWND hwnd);
    HHOOK hook_ = nullptr;
    std::vector<HWND> included_;
    std::vector<std::string> faults_;
    int hides_ = 0;
};

// Counts live copies of itself: captured by the actions given to a box, it
// tells whether the box freed what it held.
struct LiveToken {
    static int live;
    LiveToken() { ++live; }
    LiveToken(const LiveToken&) { ++live; }
    ~LiveToken() { --live; }
    LiveToken& operator=(const LiveToken&) = default;
};

// A visible 600x400 window at (200, 150) for pages and boxes to open over;
// null (a test failure) when it cannot be opened.
std::unique_ptr<dui_test::TestWindow> OpenOpenerWindow();

// A fixture with the program's resources and a visible 600x400 opener window
// at (200, 150) for the pages and boxes a test opens.
class OpenerTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    HWND Opener() const;

    std::unique_ptr<dui_test::TestWindow> opener_;
    UiCaller caller_;
};

// Runs a script on a thread of its own while the constructing (UI) thread
// sits in a modal loop. A script that returns false (it could not finish)
// posts WM_QUIT to the UI thread, so the loop ends instead of hanging the
// test; Join drains that WM_QUIT again.
class Driver {
  public:
    explicit Driver(std::function<bool()> script);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;
    // Waits for the script; true when it finished.
    bool Join();

  private:
    DWORD uiThread_;
    bool ok_ = false;
    std::thread thread_;
};

}  // namespace ui_test
