/*
 * Lets a test drive the real program from outside. Polling waits keep pumping this thread's
 * messages while they check, windows are found by class, and skin controls are located by
 * rebuilding the skin at the target window's client size and then clicked through X input. The
 * screen can be read as pixels or saved as a screenshot. Program owns one child process: call
 * PrepareFiles before Start, and query WaitExit, Settings and Log afterwards. Its destructor kills
 * the child if it is still alive and closes both handles.
 */
#include "tests/road/road_program.h"

#include <algorithm>

#include "duilib/UIlib.h"
#include "tests/duilib/dui_test_window.h"
#include "tests/support/child_process.h"
#include "tests/support/test_files.h"
#include "tests/support/x_input.h"
#include "utils/sm_string.h"

namespace road {

const char* const kEnglish[2] = {"The cat is red", "The house is big"};
const char* const kSpanish[2] = {"El gato es rojo", "La casa es grande"};

namespace {

// Keeps everything before the last slash or backslash, so "C:\t\x.exe" becomes "C:\t". With
// neither separator, npos makes substr keep the whole path.
std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L"\\/")); }

// This process's environment block with some variables replaced.
std::vector<wchar_t> EnvironmentWith(const std::vector<std::pair<std::wstring, std::wstring>>& overrides) {
    std::vector<wchar_t> block;
    LPWCH own = ::GetEnvironmentStringsW();
    // The block is a run of NUL-terminated strings closed by an empty string, so each step skips
    // one string and its terminator; a null block skips the loop.
    for (LPWCH entry = own; entry && *entry; entry += wcslen(entry) + 1) {
        std::wstring line(entry);
        // Matching the name plus "=" case-insensitively keeps an override of "PATH" from dropping
        // "PATHEXT=...".
        bool replaced = std::any_of(overrides.begin(), overrides.end(), [&](const auto& o) {
            return _wcsnicmp(line.c_str(), (o.first + L"=").c_str(), o.first.size() + 1) == 0;
        });
        if (!replaced) block.insert(block.end(), line.c_str(), line.c_str() + line.size() + 1);
    }
    if (own) ::FreeEnvironmentStringsW(own);
    // Overrides go after the kept variables; a name given twice in `overrides` is appended twice.
    for (const auto& o : overrides) {
        std::wstring line = o.first + L"=" + o.second;
        block.insert(block.end(), line.c_str(), line.c_str() + line.size() + 1);
    }
    // The extra NUL after the last string's own terminator ends the block.
    block.push_back(L'\0');
    return block;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& done, int maxMs) {
    // Checks every 20 ms. With maxMs 30 it checks at 0 and 20 and once more after the loop, so a
    // condition that came true during the last pump still counts; maxMs of zero or less gives only
    // that last check.
    for (int waited = 0; waited < maxMs; waited += 20) {
        if (done()) return true;
        dui_test::Pump(20);
    }
    return done();
}

HWND VisibleWindow(LPCWSTR windowClass) {
    HWND hwnd = ::FindWindowW(windowClass, nullptr);
    return hwnd && ::IsWindowVisible(hwnd) ? hwnd : nullptr;
}

HWND WaitVisible(LPCWSTR windowClass, int maxMs) {
    HWND found = nullptr;
    // The lambda stores each lookup, so the caller gets the handle the final check saw, or null on
    // timeout.
    WaitUntil([&] { return (found = VisibleWindow(windowClass)) != nullptr; }, maxMs);
    return found;
}

bool WaitHidden(LPCWSTR windowClass, int maxMs) {
    return WaitUntil([&] { return VisibleWindow(windowClass) == nullptr; }, maxMs);
}

// The skin is laid out in a private paint manager that is never shown. Positions match the other
// process only when it uses the same skin at the same client size.
POINT SkinControlCentre(HWND hwnd, LPCWSTR skin, LPCWSTR name) {
    RECT client{};
    if (!::GetClientRect(hwnd, &client)) return POINT{-1, -1};
    DuiLib::CPaintManagerUI pm;
    DuiLib::CDialogBuilder builder;
    DuiLib::CControlUI* root = builder.Create(skin, nullptr, nullptr, &pm, nullptr);
    if (!root) return POINT{-1, -1};
    pm.AttachDialog(root);
    root->SetPos(client);
    DuiLib::CControlUI* control = pm.FindControl(name);
    if (!control) return POINT{-1, -1};
    const RECT& rc = control->GetPos();
    // A control at 10,20,110,60 gives the client point (60,40), which is then moved to screen
    // coordinates.
    POINT centre{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    ::ClientToScreen(hwnd, &centre);
    return centre;
}

bool ClickSkinControl(HWND hwnd, LPCWSTR skin, LPCWSTR name) {
    POINT centre = SkinControlCentre(hwnd, skin, name);
    // Any negative x counts as not found, and no click is sent then.
    return centre.x >= 0 && sm_test::XClick(centre, 1);
}

std::vector<DWORD> ScreenPixels(const RECT& rc) {
    const int width = rc.right - rc.left;
    const int height = rc.bottom - rc.top;
    std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    // The bitmap is selected out again before GetDIBits, which needs a bitmap that no DC holds.
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, screen, rc.left, rc.top, SRCCOPY);
    ::SelectObject(memory, old);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // Rows run from the top, so pixel (x, y) sits at y * width + x.
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    ::GetDIBits(memory, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    for (DWORD& p : pixels) p &= 0xFFFFFF;
    return pixels;
}

void Screenshot(const std::string& name) {
    RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    dui_test::SaveScreenBmp(sm::ToWString(name + ".bmp"), screen);
}

Program::Program() : dir_(FolderOf(sm_test::SelfPath()) + L"\\app") {}

Program::~Program() {
    // Exit code 1, then up to 5 s for the process to end before its handles are closed.
    if (Running()) {
        ::TerminateProcess(info_.hProcess, 1);
        ::WaitForSingleObject(info_.hProcess, 5000);
    }
    if (info_.hProcess) ::CloseHandle(info_.hProcess);
    if (info_.hThread) ::CloseHandle(info_.hThread);
}

void Program::PrepareFiles(const std::string& settings) {
    // Clears the log folder and both settings files, so a run starts from defaults unless
    // `settings` is given.
    sm_test::RemoveTree(dir_ + L"\\log");
    ::DeleteFileW((dir_ + L"\\sunmere.xml").c_str());
    ::DeleteFileW((dir_ + L"\\sunmere.xml.bad").c_str());
    if (!settings.empty()) sm_test::WriteFileBytes(dir_ + L"\\sunmere.xml", settings);
}

bool Program::Start(const std::vector<std::pair<std::wstring, std::wstring>>& overrides) {
    std::wstring exe = dir_ + L"\\sunmere.exe";
    // Quoting keeps a path with spaces in one argument. CreateProcessW may write into the command
    // line, hence the non-const buffer.
    std::wstring line = L"\"" + exe + L"\"";
    std::vector<wchar_t> env = EnvironmentWith(overrides);
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    // The block holds wchar_t, which needs CREATE_UNICODE_ENVIRONMENT; the child runs in dir_.
    return ::CreateProcessW(exe.c_str(), &line[0], nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT, env.data(),
                            dir_.c_str(), &si, &info_) != FALSE;
}

DWORD Program::WaitExit(int maxMs) {
    // Without a started process there is nothing to wait for.
    if (!info_.hProcess) return WAIT_FAILED;
    // A timeout is not reported here; GetExitCodeProcess then leaves STILL_ACTIVE.
    WaitUntil([&] { return ::WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0; }, maxMs);
    DWORD code = STILL_ACTIVE;
    ::GetExitCodeProcess(info_.hProcess, &code);
    return code;
}

bool Program::Running() const { return info_.hProcess && ::WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT; }

std::string Program::Settings() const { return sm_test::ReadFileBytes(dir_ + L"\\sunmere.xml"); }

std::string Program::Log() const {
    // Names are sorted and the last is taken, which is the newest only when file names sort by
    // time.
    std::vector<std::wstring> logs = sm_test::ListDir(dir_ + L"\\log", L"*.log");
    if (logs.empty()) return "";
    std::sort(logs.begin(), logs.end());
    return sm_test::ReadFileBytes(dir_ + L"\\log\\" + logs.back());
}

bool Program::Answers(HWND hwnd) const {
    DWORD_PTR result = 0;
    // Not SMTO_ABORTIFHUNG: a thread that pumped no message for 5 s while it
    // started counts as hung there even when it answers at once now.
    return ::SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result) != 0;
}

namespace {

// Waits until the clicked box of `window` has the keyboard focus of its
// thread (the caret a user waits for before typing).
bool WaitForEditFocus(HWND window) {
    const DWORD thread = ::GetWindowThreadProcessId(window, nullptr);
    return WaitUntil(
        [&] {
            GUITHREADINFO info{};
            info.cbSize = sizeof(info);
            if (!::GetGUIThreadInfo(thread, &info) || !info.hwndFocus) return false;
            // Class names longer than 15 characters are cut short and fail the comparison.
            wchar_t name[16] = {};
            ::GetClassNameW(info.hwndFocus, name, 16);
            // The focus must be an Edit whose direct parent is `window`.
            return _wcsicmp(name, L"Edit") == 0 && ::GetParent(info.hwndFocus) == window;
        },
        3000);
}

}  // namespace

// Each box is clicked and must take focus before typing, because X key events go to whichever
// window holds the focus.
std::string SignInByPhone(HWND login, const std::wstring& phone, const std::wstring& code, const std::string& shot) {
    if (!ClickSkinControl(login, L"login/ui.xml", L"phone")) return "no phone box to click";
    if (!WaitForEditFocus(login)) return "the phone box took no keyboard focus";
    if (!sm_test::XType(phone)) return "xdotool did not type the phone number";
    if (!ClickSkinControl(login, L"login/ui.xml", L"code")) return "no code box to click";
    if (!WaitForEditFocus(login)) return "the code box took no keyboard focus";
    if (!sm_test::XType(code)) return "xdotool did not type the code";
    if (!ClickSkinControl(login, L"login/ui.xml", L"agree")) return "no agreement box to click";
    // Taken before the login click, so it shows the filled form.
    Screenshot(shot);
    if (!ClickSkinControl(login, L"login/ui.xml", L"login")) return "no login button to click";
    return "";
}

bool ConfirmBox(HWND box) {
    if (!ClickSkinControl(box, L"common/msgbox.xml", L"ok")) return false;
    // The box counts as gone once it is destroyed or hidden.
    return WaitUntil([&] { return !::IsWindow(box) || !::IsWindowVisible(box); }, 5000);
}

}  // namespace road
