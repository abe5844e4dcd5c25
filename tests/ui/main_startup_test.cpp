// The start-up and shut-down order of the process, each case in a fresh child
// process (single instances, COM and libcurl are per process) started from
// a copy of this executable in a folder of its own, so that each case has its
// own log folder, settings file and skins. The child runs StartupChild.Run,
// which runs the real sequence with at most one step replaced; the parent
// reads the child's log and the stand-in's recorded requests.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "config/config_manager.h"
#include "duilib/UIlib.h"
#include "logic/user_manager.h"
#include "tests/support/account_test.h"
#include "tests/support/child_process.h"
#include "tests/support/standin.h"
#include "tests/support/standin_accounts.h"
#include "tests/support/test_files.h"
#include "tests/ui/region_setting.h"
#include "tests/ui/ui_test_util.h"
#include "ui/login_wnd.h"
#include "ui/modal_page.h"
#include "ui/main_settings_wnd.h"
#include "ui/main_startup.h"
#include "ui/main_utils.h"
#include "ui/result_wnd.h"
#include "utils/sm_env.h"
#include "utils/sm_singleton.h"
#include "utils/sm_string.h"

// After the settings binding, whose XML names COM's headers would make ambiguous.
#include <objbase.h>

namespace {

constexpr wchar_t kCaseVariable[] = L"SUNMERE_STARTUP_CASE";
constexpr char kPhone[] = "13800000000";
constexpr char kToken[] = "smtk-phone-13800000000";
constexpr char kOcrPaths[][28] = {"/rest/2.0/ocr/v1/general", "/ocrapi", "/"};
// A guard against a hang, far above a start and a shut-down.
constexpr DWORD kChildWaitMs = 90000;

bool HasRequest(const std::string& path) {
    const nlohmann::json requests = sm_test::StandInRequests();
    return std::any_of(requests.begin(), requests.end(), [&](const nlohmann::json& r) { return r["path"] == path; });
}

// ---- the child's side --------------------------------------------------------------------------------------------

// Queues a phone-code request behind whatever start-up queued on the account
// thread, and ends the real message loop once it has reached the stand-in:
// every account request of start-up has been sent by then.
void LoopUntilAccountsDrained() {
    EXPECT_TRUE(sm::Singleton<UserManager>::Instance()->RequestPhoneCode(kPhone));
    const DWORD main = ::GetCurrentThreadId();
    std::thread quitter([main] {
        sm_test::WaitUntil([] {
            // A refused token login's "登录失败" box holds the account thread
            // (which sent the result) until it is closed.
            if (HWND box = ::FindWindowW(L"sunmere_common_msgbox_wnd", nullptr)) ::PostMessageW(box, WM_CLOSE, 0, 0);
            return HasRequest("/sms/send/code");
        });
        ::PostThreadMessageW(main, WM_QUIT, 0, 0);
    });
    DuiLib::CPaintManagerUI::MessageLoop();
    quitter.join();
}

// With a token login, a translation and the settings page's version check all
// held by the stand-in, ends the message loop from inside the settings page's
// modal loop (as the tray menu's exit does): shut-down must not wait for their
// replies.
void LoopUntilBusy() {
    ui_test::SetRegionSetting(RECT{0, 0, 200, 100});
    sm::Singleton<ResultWnd>::Instance()->Translate();
    ui_test::UiCaller caller;
    const DWORD main = ::GetCurrentThreadId();
    std::thread quitter([main, &caller] {
        HWND settings = ui_test::WaitForWindow(L"sunmere_main_settings_wnd");
        EXPECT_TRUE(settings && ui_test::ClickControl(caller, settings, L"check"));
        EXPECT_TRUE(sm_test::WaitUntil([] {
            const bool ocr = std::any_of(std::begin(kOcrPaths), std::end(kOcrPaths), HasRequest);
            return ocr && HasRequest("/user/info") && HasRequest("/app/update");
        }));
        ::PostThreadMessageW(main, WM_QUIT, 0, 0);
    });
    OpenModalPage<MainSettingsWnd>(MainWndHandle(), L"森湄翻译-设置",
                                   "create main settings window failed, no enough memory");
    DuiLib::CPaintManagerUI::MessageLoop();  // takes the quit the page's loop handed on
    quitter.join();
}

std::wstring ChildCase() {
    wchar_t value[64] = {};
    const DWORD n = ::GetEnvironmentVariableW(kCaseVariable, value, 64);
    return n > 0 && n < 64 ? std::wstring(value, n) : std::wstring();
}

TEST(StartupChild, Run) {
    const std::wstring name = ChildCase();
    if (name.empty()) GTEST_SKIP() << "runs only in a child of the start-up tests";
    StartupSteps steps;
    if (name == L"loop") steps.messageLoop = LoopUntilAccountsDrained;
    if (name == L"busy") steps.messageLoop = LoopUntilBusy;
    if (name == L"curl") steps.curlGlobalInit = [](long) { return CURLE_FAILED_INIT; };
    if (name == L"http") steps.httpInit = [](int) { return false; };
    // COM already entered as a multi-threaded apartment: CoInitialize really fails.
    if (name == L"com") {
        ASSERT_EQ(::CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    }

    EXPECT_EQ(RunProcess(::GetModuleHandleW(nullptr), steps), 0);

    if (name == L"com") {
        EXPECT_EQ(sm::Singleton<LoginWnd>::Instance()->GetHWND(), nullptr);
        EXPECT_EQ(sm::Singleton<ResultWnd>::Instance()->GetHWND(), nullptr);
        EXPECT_EQ(LoginWndHandle(), nullptr);
        // The shut-down left the apartment it did not enter alone.
        EXPECT_EQ(::CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
        ::CoUninitialize();
        ::CoUninitialize();
    }
}

// ---- the parent's side -------------------------------------------------------------------------------------------

struct LogLine {
    char level = 0;
    std::string function;
    std::string text;
};

// One expected line: the function and the text; a text ending in "*" is a prefix.
struct Expected {
    std::string function;
    std::string text;
};

bool Matches(const LogLine& line, const Expected& e) {
    if (line.function != e.function) return false;
    if (!e.text.empty() && e.text.back() == '*') return line.text.rfind(e.text.substr(0, e.text.size() - 1), 0) == 0;
    return line.text == e.text;
}

std::string Dump(const std::vector<LogLine>& lines) {
    std::string out;
    for (const LogLine& l : lines) out += std::string(1, l.level) + " [" + l.function + "] " + l.text + "\n";
    return out;
}

// The first expected line that does not follow the earlier ones in the log
// (other lines may come between); empty when all do.
std::string MissingInOrder(const std::vector<LogLine>& lines, const std::vector<Expected>& expected) {
    auto at = lines.begin();
    for (const Expected& e : expected) {
        at = std::find_if(at, lines.end(), [&](const LogLine& l) { return Matches(l, e); });
        if (at == lines.end()) return "[" + e.function + "] " + e.text;
        ++at;
    }
    return "";
}

int Count(const std::vector<LogLine>& lines, const std::string& text) {
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; }));
}

const std::vector<Expected> kShutDown = {{"wWinMain", "user manager uninit ok"},
                                         {"wWinMain", "dui uninit ok"},
                                         {"wWinMain", "cur uninit ok"},
                                         {"wWinMain", "log uninit ok"}};

std::vector<Expected> Join(std::vector<Expected> head, const std::vector<Expected>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

class StartupTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(sm_test::StandInReset()); }

    // A fresh folder for the case with a copy of this executable (removed
    // after the run) and, unless `skins` is false, the skins beside it.
    static std::wstring Prepare(const std::wstring& name, bool skins = true) {
        const std::wstring dir = sm::ExeDir() + L"\\startup\\" + name;
        EXPECT_TRUE(sm_test::RemoveTree(dir));
        ::CreateDirectoryW((sm::ExeDir() + L"\\startup").c_str(), nullptr);
        EXPECT_TRUE(::CreateDirectoryW(dir.c_str(), nullptr));
        EXPECT_TRUE(sm_test::CopyTree(sm_test::SelfPath(), dir + L"\\startup_child.exe"));
        if (skins) {
            EXPECT_TRUE(sm_test::CopyTree(sm::ExeDir() + L"\\resource", dir + L"\\resource"));
        }
        return dir;
    }

    // Runs the child case in `dir`; its exit code (0: the sequence returned 0
    // and the child's own checks passed).
    static DWORD Run(const std::wstring& dir, const std::wstring& childCase) {
        ::SetEnvironmentVariableW(kCaseVariable, childCase.c_str());
        const DWORD code =
            sm_test::RunChild(dir + L"\\startup_child.exe", L"--gtest_filter=StartupChild.Run", dir, kChildWaitMs);
        ::SetEnvironmentVariableW(kCaseVariable, nullptr);
        // The copy is large (debug information): gone as soon as the child has let it go.
        const std::wstring child = dir + L"\\startup_child.exe";
        EXPECT_TRUE(sm_test::WaitUntil([&] { return ::DeleteFileW(child.c_str()) != 0; }));
        return code;
    }

    // The lines of the one log file the child wrote.
    static std::vector<LogLine> Log(const std::wstring& dir) {
        const std::vector<std::wstring> names = sm_test::ListDir(dir + L"\\log", L"sunmere-lexoria-*.log");
        EXPECT_EQ(names.size(), 1u);
        std::vector<LogLine> lines;
        if (names.empty()) return lines;
        static const std::regex layout(R"(\[(\w)\]\[[^\]]*\]\[[^\]]*\]\[[^\]]*\]\[[^\]]*\]\[([^\]]*)\] (.*))");
        for (const std::string& text : sm_test::Lines(sm_test::ReadFileBytes(dir + L"\\log\\" + names[0]))) {
            std::smatch m;
            if (std::regex_match(text, m, layout)) lines.push_back({m[1].str()[0], m[2].str(), m[3].str()});
        }
        return lines;
    }

    // The settings file a first start writes, with `token` saved.
    static std::string SettingsWithToken(const std::string& token) {
        static std::string defaults;
        if (defaults.empty()) {
            const std::wstring dir = Prepare(L"first_start");
            EXPECT_EQ(Run(dir, L"loop"), 0u);
            defaults = sm_test::ReadFileBytes(dir + L"\\sunmere.xml");
            EXPECT_TRUE(sm_test::StandInReset());
        }
        std::string settings = defaults;
        for (const std::string& empty : {std::string("<token/>"), std::string("<token></token>")}) {
            const size_t at = settings.find(empty);
            if (at != std::string::npos) settings.replace(at, empty.size(), "<token>" + token + "</token>");
        }
        EXPECT_NE(settings.find("<token>" + token + "</token>"), std::string::npos) << defaults;
        return settings;
    }
};

const std::vector<Expected> kUpToUsers = {{"wWinMain", "log init ok"},
                                          {"wWinMain", "curl init ok"},
                                          {"wWinMain", "config manager init ok"},
                                          {"wWinMain", "dui init ok"}};
const std::vector<Expected> kLoop = {
    {"wWinMain", "user manager init ok"}, {"wWinMain", "msg loop begin"}, {"wWinMain", "msg loop end"}};

TEST_F(StartupTest, NormalRunWithoutTokenLogsEveryStepInOrderAndRequestsNoLogin) {
    const std::wstring dir = Prepare(L"normal");
    ASSERT_EQ(Run(dir, L"loop"), 0u);
    const std::vector<LogLine> lines = Log(dir);
    const std::vector<Expected> expected =
        Join(Join(Join(kUpToUsers, {{"InitUserManager", "no token, do not auto login"}}), kLoop), kShutDown);
    EXPECT_EQ(MissingInOrder(lines, expected), "") << Dump(lines);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().text, "log uninit ok");
    EXPECT_TRUE(HasRequest("/sms/send/code")) << "the loop ran until the account thread had drained";
    EXPECT_FALSE(HasRequest("/user/info")) << "an empty token signs nobody in";
    EXPECT_FALSE(sm_test::ReadFileBytes(dir + L"\\sunmere.xml").empty()) << "a successful start saves the settings";
}

TEST_F(StartupTest, SavedTokenSignsInBeforeTheLoopWhetherOrNotTheServerTakesIt) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "accepted");
        const std::string settings = SettingsWithToken(kToken);
        const std::wstring dir = Prepare(refused ? L"token_refused" : L"token");
        ASSERT_TRUE(sm_test::WriteFileBytes(dir + L"\\sunmere.xml", settings));
        ASSERT_TRUE(sm_test::StandInReset());
        if (refused) {
            ASSERT_TRUE(sm_test::StandInAccounts({{"revoke", nlohmann::json::array({kToken})}}));
        }

        ASSERT_EQ(Run(dir, L"loop"), 0u);
        const std::vector<LogLine> lines = Log(dir);
        EXPECT_EQ(MissingInOrder(lines, Join(Join(kUpToUsers, kLoop), kShutDown)), "") << Dump(lines);
        EXPECT_EQ(Count(lines, "no token, do not auto login"), 0);
        EXPECT_EQ(Count(lines, "login with token failed"), 0) << "the login was queued";

        // The token login reached the server before the request queued in the loop.
        const nlohmann::json requests = sm_test::StandInRequests();
        std::vector<std::string> order;
        for (const nlohmann::json& r : requests) {
            if (r["path"] == "/user/info" || r["path"] == "/sms/send/code") order.push_back(r["path"]);
        }
        ASSERT_FALSE(order.empty());
        EXPECT_EQ(order.front(), "/user/info");
        EXPECT_NE(std::find(order.begin(), order.end(), "/sms/send/code"), order.end());
        for (const nlohmann::json& r : requests) {
            if (r["path"] != "/user/info") continue;
            for (const nlohmann::json& h : r["headers"]) {
                if (h[0] == "Access-Token") {
                    EXPECT_EQ(h[1], kToken);
                }
            }
        }
    }
}

TEST_F(StartupTest, FailureBeforeTheSettingsSkipsTheRestAndLeavesTheSettingsFileAsItWas) {
    struct Case {
        const wchar_t* child;
        Expected failure;
    };
    const Case cases[] = {
        {L"curl", {"wWinMain", "curl_global_init failed with 2"}},
        {L"http", {"wWinMain", "http init failed"}},
    };
    const std::string settings = SettingsWithToken("kept-token");
    for (const Case& c : cases) {
        SCOPED_TRACE(sm::ToString(c.child));
        const std::wstring dir = Prepare(std::wstring(L"fail_") + c.child);
        ASSERT_TRUE(sm_test::WriteFileBytes(dir + L"\\sunmere.xml", settings));

        ASSERT_EQ(Run(dir, c.child), 0u);
        const std::vector<LogLine> lines = Log(dir);
        EXPECT_EQ(MissingInOrder(lines, Join({{"wWinMain", "log init ok"}, c.failure}, kShutDown)), "") << Dump(lines);
        for (const char* skipped : {"config manager init ok", "dui init ok", "user manager init ok", "msg loop begin"})
            EXPECT_EQ(Count(lines, skipped), 0) << skipped;
        const auto failure =
            std::find_if(lines.begin(), lines.end(), [&](const LogLine& l) { return Matches(l, c.failure); });
        ASSERT_NE(failure, lines.end());
        EXPECT_EQ(failure->level, c.child == std::wstring(L"curl") ? 'E' : 'W');
        EXPECT_EQ(sm_test::ReadFileBytes(dir + L"\\sunmere.xml"), settings);
    }
}

TEST_F(StartupTest, SettingsThatCanBeNeitherReadNorWrittenStopTheStartBeforeTheWindows) {
    const std::wstring dir = Prepare(L"fail_config");
    const std::wstring settings = dir + L"\\sunmere.xml";
    ASSERT_TRUE(::CreateDirectoryW(settings.c_str(), nullptr)) << "a folder in the settings file's place";

    ASSERT_EQ(Run(dir, L"plain"), 0u);
    const std::vector<LogLine> lines = Log(dir);
    const std::vector<Expected> expected =
        Join({{"wWinMain", "curl init ok"}, {"wWinMain", "init config manager failed"}}, kShutDown);
    EXPECT_EQ(MissingInOrder(lines, expected), "") << Dump(lines);
    for (const char* skipped : {"config manager init ok", "dui init ok", "user manager init ok", "msg loop begin"})
        EXPECT_EQ(Count(lines, skipped), 0) << skipped;
    EXPECT_EQ(Count(lines, "settings were never loaded, not saved"), 1);
    const DWORD attributes = ::GetFileAttributesW(settings.c_str());
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
}

TEST_F(StartupTest, FailedCoInitializeMakesNoWindowAndTakesTheWindowsDownOnce) {
    const std::wstring dir = Prepare(L"com");
    ASSERT_EQ(Run(dir, L"com"), 0u) << "see the child's checks: no window, the caller's apartment kept";
    const std::vector<LogLine> lines = Log(dir);
    const std::vector<Expected> expected = Join({{"wWinMain", "config manager init ok"},
                                                 {"InitDUI", "CoInitialize failed with -2147417850, last error *"},
                                                 {"wWinMain", "InitDUI failed"}},
                                                kShutDown);
    EXPECT_EQ(MissingInOrder(lines, expected), "") << Dump(lines);
    EXPECT_EQ(Count(lines, "dui uninit ok"), 1);
    for (const char* skipped : {"dui init ok", "user manager init ok", "msg loop begin", "create login window failed"})
        EXPECT_EQ(Count(lines, skipped), 0) << skipped;
}

TEST_F(StartupTest, MissingSkinsEndTheLoopAndStillShutDownInOrder) {
    const std::wstring dir = Prepare(L"no_skins", false);
    ASSERT_EQ(Run(dir, L"skin"), 0u);
    const std::vector<LogLine> lines = Log(dir);
    EXPECT_EQ(MissingInOrder(lines, Join(Join(kUpToUsers, kLoop), kShutDown)), "") << Dump(lines);
    EXPECT_EQ(Count(lines, "create login window failed"), 1) << "the window's own line, the loop's end";
    EXPECT_EQ(Count(lines, "create result window failed"), 1);
    EXPECT_EQ(Count(lines, "InitDUI failed"), 0);
}

TEST_F(StartupTest, ShutDownDoesNotWaitForHeldAccountTranslationAndVersionReplies) {
    const std::string settings = SettingsWithToken(kToken);
    const std::wstring dir = Prepare(L"busy");
    ASSERT_TRUE(sm_test::WriteFileBytes(dir + L"\\sunmere.xml", settings));
    ASSERT_TRUE(sm_test::StandInReset());
    // Held far beyond the child's wait: a shut-down waiting for them would hang.
    for (const char* path : {"/user/info", "/app/update", "/rest/2.0/ocr/v1/general", "/ocrapi", "/"})
        ASSERT_TRUE(sm_test::StandInScript({{"path", path}, {"delay_ms", 3 * kChildWaitMs}, {"status", 500}}));

    ASSERT_EQ(Run(dir, L"busy"), 0u) << "WAIT_TIMEOUT (258) is a hang";
    const std::vector<LogLine> lines = Log(dir);
    EXPECT_EQ(MissingInOrder(lines, Join(Join(kUpToUsers, kLoop), kShutDown)), "") << Dump(lines);
}

}  // namespace
