#pragma once
// The real sunmere.exe as the road tests drive it: a copy in app/ beside the
// test executable (settings and log folder of its own), started with this
// process's environment (scripts/wine-test exports what scripts/run exports),
// found, clicked and ended from outside as a user and the shell would.

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace road {

// Pumps this thread's messages (the driver's own test window must repaint)
// until `done` holds or `maxMs` pass; the last value of `done`.
bool WaitUntil(const std::function<bool()>& done, int maxMs);

// A visible top-level window of the class in any process, or null.
HWND VisibleWindow(LPCWSTR windowClass);
HWND WaitVisible(LPCWSTR windowClass, int maxMs = 10000);
bool WaitHidden(LPCWSTR windowClass, int maxMs = 10000);

// The screen centre of the control `name` of the skin file `skin` (below the
// resource folder) as the window `hwnd` of another process lays it out: the
// driver builds the same skin at the window's client size. {-1, -1} when the
// skin or the control is missing.
POINT SkinControlCentre(HWND hwnd, LPCWSTR skin, LPCWSTR name);
// A click on the X display on that control, as a user makes it; false when it
// cannot be placed.
bool ClickSkinControl(HWND hwnd, LPCWSTR skin, LPCWSTR name);

// The screen's pixels in `rc` (screen coordinates), row by row, 0xRRGGBB.
std::vector<DWORD> ScreenPixels(const RECT& rc);

// Saves the whole screen into the test folder as "<name>.bmp".
void Screenshot(const std::string& name);

class Program {
  public:
    Program();
    ~Program();  // ends a process still running (a failed test)
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Removes the settings file and the log folder, or writes `settings` as
    // the settings file when it is not empty.
    void PrepareFiles(const std::string& settings = "");
    // Starts app\sunmere.exe with this process's environment, each pair of
    // `overrides` replacing one variable for the child only.
    bool Start(const std::vector<std::pair<std::wstring, std::wstring>>& overrides = {});
    // Waits for the process to end; its exit code, or STILL_ACTIVE.
    DWORD WaitExit(int maxMs);
    bool Running() const;
    DWORD ThreadId() const { return info_.dwThreadId; }

    std::wstring Dir() const { return dir_; }
    std::string Settings() const;  // the settings file's bytes, "" when missing
    std::string Log() const;       // the text of the newest log file
    // The main window answers a message within 5 s (not hung).
    bool Answers(HWND hwnd) const;

  private:
    std::wstring dir_;
    PROCESS_INFORMATION info_{};
};

// The two English lines the road shows in its test window, and what the
// demo translation makes of them in Spanish.
extern const char* const kEnglish[2];
extern const char* const kSpanish[2];
// Types a phone number and a code into the login window, accepts the
// agreement and presses its login button; the screenshot `shot` shows the
// filled window. "" when done, otherwise the step that failed.
std::string SignInByPhone(HWND login, const std::wstring& phone, const std::wstring& code, const std::string& shot);
// Clicks the box's own button and waits until the box is gone.
bool ConfirmBox(HWND box);

}  // namespace road
