/*
 * Implements the helpers the UI tests use to drive the program's skinned windows from a second
 * thread. UiCaller's message-only window gets a sent message whose lParam points at a
 * std::function and runs it on the thread that made the window. ControlCentre, ControlText and
 * ClickControl use that to read DuiLib controls on the UI thread while the driving thread waits.
 * CloseRecorder and HideWatch each install a hook for the current thread and report through one
 * file-level pointer apiece, so one of each may live at a time. Driver runs a script on its own
 * thread and posts WM_QUIT to end the UI thread's modal loop when the script fails.
 */
#include "tests/ui/ui_test_util.h"

#include <algorithm>

#include "duilib/UIlib.h"
#include "tests/duilib/dui_test_window.h"
#include "ui/common_wnd.h"

namespace ui_test {

void UseProgramResources() {
    DuiLib::CPaintManagerUI::SetInstance(::GetModuleHandleW(nullptr));
    // SetInstance has to come first, because the resource path is built from that instance's
    // folder.
    DuiLib::CPaintManagerUI::SetResourcePath((DuiLib::CPaintManagerUI::GetInstancePath() + L"resource").GetData());
}

std::wstring ResourceDir() { return DuiLib::CPaintManagerUI::GetResourcePath().Str(); }

namespace {

const wchar_t kCallerClass[] = L"sunmere_test_ui_caller";
const UINT kCallMessage = WM_APP + 1;

DuiLib::CControlUI* FindIn(HWND hwnd, LPCWSTR name) {
    // dynamic_cast gives null for a window that is not a CommonWnd, so FindIn returns null instead
    // of searching the wrong kind of window.
    auto* wnd = dynamic_cast<CommonWnd*>(DuiLib::CWindowWnd::FromHandle(hwnd));
    return wnd ? wnd->GetPaintManager().FindControl(name) : nullptr;
}

}  // namespace

UiCaller::UiCaller() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kCallerClass;
    ::RegisterClassW(&wc);
    // A second UiCaller's RegisterClassW fails because the class already exists, but the window is
    // still made from the earlier registration, which has the same procedure. HWND_MESSAGE makes
    // the window message-only, and it belongs to the constructing thread.
    hwnd_ = ::CreateWindowExW(0, kCallerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, this);
}

UiCaller::~UiCaller() {
    if (hwnd_) ::DestroyWindow(hwnd_);
}

LRESULT CALLBACK UiCaller::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    } else if (msg == kCallMessage) {
        auto* self = reinterpret_cast<UiCaller*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        (*reinterpret_cast<const std::function<void()>*>(lParam))();
        ++self->calls_;
        return 1;
    }
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

bool UiCaller::Call(const std::function<void()>& fn) const {
    DWORD_PTR result = 0;
    LRESULT sent =
        ::SendMessageTimeoutW(hwnd_, kCallMessage, 0, reinterpret_cast<LPARAM>(&fn), SMTO_NORMAL, 10000, &result);
    return sent != 0 && result == 1;
}

HWND WaitForWindow(LPCWSTR windowClass, int maxMs) {
    // Polls every 10 ms without pumping: a maxMs of 5000 gives 501 checks.
    for (int waited = 0; waited <= maxMs; waited += 10) {
        HWND hwnd = ::FindWindowW(windowClass, nullptr);
        if (hwnd && ::IsWindowVisible(hwnd)) return hwnd;
        ::Sleep(10);
    }
    return nullptr;
}

bool WaitGone(HWND hwnd, int maxMs) {
    for (int waited = 0; waited <= maxMs; waited += 10) {
        if (!::IsWindow(hwnd)) return true;
        ::Sleep(10);
    }
    return false;
}

int VisibleWindows(LPCWSTR windowClass) {
    int n = 0;
    // A null parent walks the top-level windows of the class, each search continuing after w.
    for (HWND w = ::FindWindowExW(nullptr, nullptr, windowClass, nullptr); w;
         w = ::FindWindowExW(nullptr, w, windowClass, nullptr)) {
        n += ::IsWindowVisible(w) ? 1 : 0;
    }
    return n;
}

POINT TrayIconPoint() {
    HWND tray = ::FindWindowW(nullptr, L"Wine System Tray");
    if (!tray) return POINT{-1, -1};
    const int icon = ::GetSystemMetrics(SM_CXSMICON);
    // The first icon's centre is in client coordinates: an SM_CXSMICON of 16 gives (10, 10).
    POINT centre{icon / 2 + 2, icon / 2 + 2};
    ::ClientToScreen(tray, &centre);
    return centre;
}

POINT ControlCentre(const UiCaller& caller, HWND hwnd, LPCWSTR name) {
    POINT centre = {-1, -1};
    // The lambda writes centre on the UI thread. centre stays {-1, -1} when the control is missing
    // or the call is not delivered.
    caller.Call([&] {
        DuiLib::CControlUI* control = FindIn(hwnd, name);
        if (!control) return;
        const RECT& rc = control->GetPos();
        // A rect of {10, 20, 110, 60} gives (60, 40) in client coordinates, which is then
        // converted to screen coordinates.
        centre = POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        ::ClientToScreen(hwnd, &centre);
    });
    return centre;
}

std::wstring ControlText(const UiCaller& caller, HWND hwnd, LPCWSTR name) {
    std::wstring text;
    caller.Call([&] {
        DuiLib::CControlUI* control = FindIn(hwnd, name);
        if (control) text = control->GetText().Str();
    });
    return text;
}

bool ClickControl(const UiCaller& caller, HWND hwnd, LPCWSTR name) {
    POINT centre = ControlCentre(caller, hwnd, name);
    // A negative x means either no such control or a call that was not delivered.
    if (centre.x < 0) return false;
    dui_test::Click(centre);
    return true;
}

namespace {
// A second recorder overwrites this pointer, and destroying either one clears it.
CloseRecorder* g_recorder = nullptr;  // the UI thread's one recorder
}  // namespace

CloseRecorder::CloseRecorder() {
    g_recorder = this;
    hook_ = ::SetWindowsHookExW(WH_GETMESSAGE, Hook, nullptr, ::GetCurrentThreadId());
}

CloseRecorder::~CloseRecorder() {
    if (hook_) ::UnhookWindowsHookEx(hook_);
    g_recorder = nullptr;
}

LRESULT CALLBACK CloseRecorder::Hook(int code, WPARAM wParam, LPARAM lParam) {
    auto* msg = reinterpret_cast<MSG*>(lParam);
    // Only removed messages are recorded, so a PM_NOREMOVE peek followed by the real get counts
    // once. A sent WM_CLOSE does not pass through this hook.
    if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == WM_CLOSE && g_recorder) {
        g_recorder->closes_.push_back(Close{msg->hwnd, msg->wParam});
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

namespace {
HideWatch* g_hideWatch = nullptr;  // the UI thread's one watch

std::string ClassOf(HWND hwnd) {
    wchar_t name[64] = {};
    // A null handle or a failed lookup gives "none". Characters beyond ASCII become '?'.
    if (!hwnd || !::GetClassNameW(hwnd, name, 64)) return "none";
    std::string out;
    for (const wchar_t* c = name; *c; ++c) out += *c < 128 ? static_cast<char>(*c) : '?';
    return out;
}
}  // namespace

HideWatch::HideWatch() {
    g_hideWatch = this;
    hook_ = ::SetWindowsHookExW(WH_CALLWNDPROCRET, Hook, nullptr, ::GetCurrentThreadId());
    if (!hook_) ADD_FAILURE() << "SetWindowsHookEx failed, last error " << ::GetLastError();
}

HideWatch::~HideWatch() {
    if (hook_) ::UnhookWindowsHookEx(hook_);
    g_hideWatch = nullptr;
}

bool HideWatch::OfTheProgram(HWND hwnd) const {
    if (std::find(included_.begin(), included_.end(), hwnd) != included_.end()) return true;
    // rfind from position 0 tests only the prefix.
    return ClassOf(hwnd).rfind("sunmere_", 0) == 0;
}

void HideWatch::OnHidden(HWND hwnd) {
    // Only root windows count, so hiding child controls are ignored.
    if (::GetAncestor(hwnd, GA_ROOT) != hwnd || !OfTheProgram(hwnd)) return;
    ++hides_;
    const HWND active = ::GetActiveWindow();
    // It is not a fault when a different, shown program window holds activation.
    if (active && active != hwnd && ::IsWindowVisible(active) && OfTheProgram(active)) return;
    faults_.push_back(ClassOf(hwnd) + " hid while " + ClassOf(active) + " was active");
}

LRESULT CALLBACK HideWatch::Hook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    // WH_CALLWNDPROCRET sees the message after the window procedure has handled it. The hide flag
    // is read from the WINDOWPOS.
    if (code == HC_ACTION && g_hideWatch && sent->message == WM_WINDOWPOSCHANGED &&
        (reinterpret_cast<const WINDOWPOS*>(sent->lParam)->flags & SWP_HIDEWINDOW)) {
        g_hideWatch->OnHidden(sent->hwnd);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Starts at zero; tests compare it after a box is gone.
int LiveToken::live = 0;

std::unique_ptr<dui_test::TestWindow> OpenOpenerWindow() {
    auto opener = std::make_unique<dui_test::TestWindow>(
        u8R"(<Window size="600,400"><VerticalLayout bkcolor="#FFF5F7FA"/></Window>)");
    if (opener->Open(200, 150)) return opener;
    ADD_FAILURE() << "the opener window did not open";
    return nullptr;
}

void OpenerTest::SetUp() {
    UseProgramResources();
    opener_ = OpenOpenerWindow();
    ASSERT_TRUE(opener_);
}

void OpenerTest::TearDown() {
    // LeftUp runs before the opener is reset, so no pressed button outlasts the test.
    dui_test::LeftUp();
    opener_.reset();
}

HWND OpenerTest::Opener() const { return opener_->GetHWND(); }

// uiThread_ is taken from the constructing thread, so a Driver must be made on the UI thread.
Driver::Driver(std::function<bool()> script) : uiThread_(::GetCurrentThreadId()) {
    thread_ = std::thread([this, script = std::move(script)] {
        ok_ = script();
        // Posting WM_QUIT ends the UI thread's modal loop instead of leaving it waiting.
        if (!ok_) ::PostThreadMessageW(uiThread_, WM_QUIT, 0, 0);
    });
}

Driver::~Driver() { Join(); }

bool Driver::Join() {
    if (thread_.joinable()) {
        thread_.join();
        MSG msg;
        // Removes only WM_QUIT messages left by a failed script, so they cannot end a later loop.
        while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
    return ok_;
}

}  // namespace ui_test
