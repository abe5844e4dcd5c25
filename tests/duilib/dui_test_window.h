#pragma once
// A real window for the window library's tests: it builds a skin given as
// text, records every notification, and offers the input and pixel helpers the
// tests drive it with (SendInput and the screen DC, as a user would).

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "duilib/UIlib.h"

namespace dui_test {

struct Note {
    std::wstring type;
    std::wstring sender;  // the sender's name
    DuiLib::CControlUI* control;
    WPARAM wParam;
    LPARAM lParam;
};

class TestWindow : public DuiLib::CWindowWnd, public DuiLib::INotifyUI {
  public:
    explicit TestWindow(std::string skinUtf8) : skin_(std::move(skinUtf8)) {}
    ~TestWindow() override;

    LPCWSTR GetWindowClassName() const override { return L"dui_test_wnd"; }
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void Notify(DuiLib::TNotifyUI& msg) override;

    // Creates the window at (x, y) with the skin's size, shows it in front and
    // waits until it has painted. Topmost unless it must let the program's own
    // windows (result window, overlay) cover it.
    bool Open(int x, int y, bool topmost = true);
    DuiLib::CPaintManagerUI& Manager() { return pm_; }
    DuiLib::CControlUI* Find(const wchar_t* name) { return pm_.FindControl(name); }
    // A control's centre in screen coordinates.
    POINT ScreenCentre(const wchar_t* name);
    POINT ToScreen(POINT client);

    std::vector<Note> notes;
    // Runs inside Notify after recording, for tests that act on a notification.
    std::function<void(const DuiLib::TNotifyUI&)> onNotify;
    // Runs for every message before the library sees it; return true to take it.
    std::function<bool(UINT, WPARAM, LPARAM, LRESULT&)> onMessage;

  private:
    std::string skin_;
    DuiLib::CPaintManagerUI pm_;
};

// Pumps this thread's messages until `done` holds or about two seconds pass.
bool PumpUntil(const std::function<bool()>& done, int maxMs = 2000);
// Pumps for a short while (lets input and paints arrive).
void Pump(int ms = 100);

// Real input through SendInput, at screen points.
void MoveMouse(POINT screen);
void LeftDown();
void LeftUp();
void Click(POINT screen);
void Key(WORD vk);
// Types text as Unicode key events.
void TypeText(const std::wstring& text);

// A pixel of the screen (GetPixel on the desktop DC), as 0xRRGGBB.
DWORD ScreenPixel(int x, int y);
// Pumps until the screen shows `rgb` at (x, y): the display may lag the paint.
bool WaitForPixel(int x, int y, DWORD rgb);

// Notes of one type.
std::vector<Note> NotesOf(const std::vector<Note>& notes, const std::wstring& type);
// The focus notes in order, as "setfocus:name" and "killfocus:name".
std::vector<std::wstring> FocusTrail(const std::vector<Note>& notes);

}  // namespace dui_test

namespace dui_test {

// Writes the screen rectangle (screen coordinates) as a 24-bit BMP file.
bool SaveScreenBmp(const std::wstring& path, const RECT& screen);

}  // namespace dui_test
