/*
 * Implements the test window and its helpers. The window parses its skin text when it is created,
 * offers every message first to the test's onMessage hook and then to the paint manager, and
 * records each notification before calling onNotify. The input helpers inject real mouse and
 * keyboard events with SendInput and then pump this thread's messages, so the window has handled
 * them before the test looks. The mouse helpers share one piece of state, the last point MoveMouse
 * aimed at, so a move must come before LeftDown or LeftUp. Pixel and bitmap helpers read the
 * screen back through the desktop DC.
 */
#include "tests/duilib/dui_test_window.h"

namespace dui_test {

// The window is destroyed only if it still exists, so a test that has already closed it does not
// cause a second DestroyWindow.
TestWindow::~TestWindow() {
    if (::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
}

LRESULT TestWindow::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // When the hook returns true, its result is returned, and neither the paint manager nor the
    // default handling sees the message.
    if (onMessage && onMessage(uMsg, wParam, lParam, result)) return result;
    // The paint manager is bound to the new handle before the skin is built. Only a parsed root is
    // attached and registered for notifications. Returning 0 lets creation go on either way, so a
    // skin that fails to parse leaves an empty window rather than a failed Create.
    if (uMsg == WM_CREATE) {
        pm_.Init(m_hWnd);
        DuiLib::CDialogBuilder builder;
        DuiLib::CControlUI* root = builder.CreateFromText(skin_, L"test skin", nullptr, &pm_);
        if (root) {
            pm_.AttachDialog(root);
            pm_.AddNotifier(this);
        }
        return 0;
    }
    // Unregisters before the paint manager handles WM_DESTROY itself.
    if (uMsg == WM_DESTROY) pm_.RemoveNotifier(this);
    if (pm_.MessageHandler(uMsg, wParam, lParam, result)) return result;
    return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

// A notification without a sender records an empty name. The note is pushed before onNotify runs,
// so the callback already finds it in notes.
void TestWindow::Notify(DuiLib::TNotifyUI& msg) {
    std::wstring sender = msg.pSender ? msg.pSender->GetName().Str() : std::wstring();
    notes.push_back(Note{msg.sType.Str(), sender, msg.pSender, msg.wParam, msg.lParam});
    if (onNotify) onNotify(msg);
}

bool TestWindow::Open(int x, int y, bool topmost) {
    // Zero width and height are passed here, and the SWP_NOSIZE call below keeps whatever size the
    // window then has.
    if (!Create(nullptr, L"dui test", WS_POPUP, 0, x, y, 0, 0)) return false;
    // Not activated while hidden: under Wine the show would then find it
    // active already and leave the X keyboard where it was.
    ::SetWindowPos(m_hWnd, topmost ? HWND_TOPMOST : HWND_TOP, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(true, true);
    ::SetForegroundWindow(m_hWnd);
    ::UpdateWindow(m_hWnd);
    // Gives the show, activation and paint messages 150 ms to be handled. Success is judged only
    // by visibility.
    Pump(150);
    return ::IsWindowVisible(m_hWnd) != FALSE;
}

POINT TestWindow::ToScreen(POINT client) {
    ::ClientToScreen(m_hWnd, &client);
    return client;
}

// Returns (-1, -1) when no control has that name. The centre uses integer halving: left 10 and
// right 31 give x 20 before conversion to screen coordinates.
POINT TestWindow::ScreenCentre(const wchar_t* name) {
    DuiLib::CControlUI* control = Find(name);
    if (!control) return POINT{-1, -1};
    const RECT& rc = control->GetPos();
    return ToScreen(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
}

// The condition is checked before each round, so one that already holds returns true at once. Each
// round drains the queue and then waits at most 10 ms for new input. The unsigned tick difference
// stays correct when GetTickCount wraps.
bool PumpUntil(const std::function<bool()>& done, int maxMs) {
    DWORD start = ::GetTickCount();
    while (!done()) {
        if (static_cast<int>(::GetTickCount() - start) > maxMs) return false;
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

void Pump(int ms) {
    DWORD start = ::GetTickCount();
    // The limit is set 1000 ms past the wanted time so that it never cuts the pump short. The
    // condition ends it after roughly `ms`.
    PumpUntil([&] { return static_cast<int>(::GetTickCount() - start) >= ms; }, ms + 1000);
}

namespace {

// Absolute coordinates are scaled to 0..65535 across the primary screen, and adding half the
// divisor rounds the result. With a width of 1920, w is 1919, so x 1919 gives
// (1919*65535+959)/1919 = 65535 and x 0 gives 0.
void SendMouse(DWORD flags, POINT screen) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    int w = ::GetSystemMetrics(SM_CXSCREEN) - 1;
    int h = ::GetSystemMetrics(SM_CYSCREEN) - 1;
    input.mi.dx = static_cast<LONG>((screen.x * 65535 + w / 2) / w);
    input.mi.dy = static_cast<LONG>((screen.y * 65535 + h / 2) / h);
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &input, sizeof(input));
}

// Where the last move went: a press follows it even before the system has
// moved the cursor there.
POINT g_pointer = {0, 0};

bool CursorAt(POINT pt) {
    POINT now;
    return ::GetCursorPos(&now) && now.x == pt.x && now.y == pt.y;
}

}  // namespace

// Waits until the cursor is reported at the target, with PumpUntil's default two-second limit,
// then pumps 30 ms more so hover messages arrive.
void MoveMouse(POINT screen) {
    g_pointer = screen;
    SendMouse(MOUSEEVENTF_MOVE, screen);
    PumpUntil([&] { return CursorAt(screen); });
    Pump(30);
}

void LeftDown() {
    SendMouse(MOUSEEVENTF_LEFTDOWN, g_pointer);
    Pump(60);
}

void LeftUp() {
    SendMouse(MOUSEEVENTF_LEFTUP, g_pointer);
    Pump(60);
}

void Click(POINT screen) {
    MoveMouse(screen);
    LeftDown();
    LeftUp();
}

// Sends key down and key up in one SendInput call, so nothing else can come between them.
void Key(WORD vk) {
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[1].ki.wVk = vk;
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, inputs, sizeof(INPUT));
    Pump(60);
}

// Each UTF-16 unit goes in wScan with KEYEVENTF_UNICODE and a zero virtual key. A character
// outside the BMP is sent as its two surrogate units separately. Only one pump follows the whole
// text.
void TypeText(const std::wstring& text) {
    for (wchar_t ch : text) {
        INPUT inputs[2] = {};
        inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
        inputs[0].ki.wScan = inputs[1].ki.wScan = ch;
        inputs[0].ki.dwFlags = KEYEVENTF_UNICODE;
        inputs[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        ::SendInput(2, inputs, sizeof(INPUT));
    }
    Pump(100);
}

bool WaitForPixel(int x, int y, DWORD rgb) {
    return PumpUntil([&] { return ScreenPixel(x, y) == rgb; });
}

// GetPixel returns 0x00BBGGRR. The bytes are reordered to 0xRRGGBB so they compare directly with
// colour literals.
DWORD ScreenPixel(int x, int y) {
    HDC screen = ::GetDC(nullptr);
    COLORREF c = ::GetPixel(screen, x, y);
    ::ReleaseDC(nullptr, screen);
    return (static_cast<DWORD>(GetRValue(c)) << 16) | (static_cast<DWORD>(GetGValue(c)) << 8) | GetBValue(c);
}

// Both filters keep the notes in their recorded order.
std::vector<Note> NotesOf(const std::vector<Note>& notes, const std::wstring& type) {
    std::vector<Note> out;
    for (const Note& note : notes) {
        if (note.type == type) out.push_back(note);
    }
    return out;
}

std::vector<std::wstring> FocusTrail(const std::vector<Note>& notes) {
    std::vector<std::wstring> out;
    for (const Note& note : notes) {
        if (note.type == L"setfocus" || note.type == L"killfocus") out.push_back(note.type + L":" + note.sender);
    }
    return out;
}

}  // namespace dui_test

namespace dui_test {

// Rows are padded to four bytes: a width of 5 needs 15 bytes and (15+3)&~3 gives 16. A positive
// height gives bottom-up rows, the order a BMP file stores them in.
bool SaveScreenBmp(const std::wstring& path, const RECT& rc) {
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (w <= 0 || h <= 0) return false;
    int stride = (w * 3 + 3) & ~3;
    std::string bytes(static_cast<size_t>(stride) * h, '\0');
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, w, h, screen, rc.left, rc.top, SRCCOPY | CAPTUREBLT);
    ::SelectObject(memory, old);
    int lines = ::GetDIBits(memory, bitmap, 0, static_cast<UINT>(h), &bytes[0], &bi, DIB_RGB_COLORS);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    // Fails when fewer than all rows were read, as well as for an empty rectangle or a file error.
    if (lines != h) return false;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    // The 24-bit format has no colour table, so the pixels start right after the two headers.
    file.bfSize = file.bfOffBits + static_cast<DWORD>(bytes.size());
    HANDLE out = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = ::WriteFile(out, &file, sizeof(file), &written, nullptr) &&
              ::WriteFile(out, &bi.bmiHeader, sizeof(BITMAPINFOHEADER), &written, nullptr) &&
              ::WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(out);
    return ok;
}

}  // namespace dui_test
