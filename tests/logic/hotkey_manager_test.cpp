/*
 * These tests cover the process-wide HotkeyManager. They parse text such as "ctrl+alt+t" into a
 * modifier mask and key, write that pair back as text, probe whether a combination is taken, and
 * register and unregister combinations. Each case captures the log and expects exactly the listed
 * lines, level and text, in order. The probe adds a global atom under kTranslateHotKeyAtom to get
 * its id, and the tests check that no reference to it remains. One test runs this same executable
 * as a child, which runs a disabled test that holds a combination until named events release it.
 */
#include "logic/hotkey_manager.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/log_capture.h"

namespace {

using Level = spdlog::level::level_enum;

struct Logged {
    Level level;
    std::string text;
};

std::vector<Logged> LinesOf(const sm_test::LogCapture& log) {
    std::vector<Logged> out;
    for (const auto& line : log.Lines()) out.push_back({line.level, line.text});
    return out;
}

// The count is checked with ASSERT first, so a size mismatch returns from this helper before lines
// or expected are indexed out of range.
void ExpectLines(const sm_test::LogCapture& log, const std::vector<Logged>& expected, const std::string& what) {
    const std::vector<Logged> lines = LinesOf(log);
    ASSERT_EQ(lines.size(), expected.size()) << what;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].level, expected[i].level) << what << ", line " << i;
        EXPECT_EQ(lines[i].text, expected[i].text) << what << ", line " << i;
    }
}

// All tests share this one instance. Each test unregisters whatever it registers, so later tests
// find the combinations free.
HotkeyManager& Hotkeys() { return *sm::Singleton<HotkeyManager>::Instance(); }

const std::string kTooLong = " is too long, expected length is 1";

TEST(HotkeyManagerFrom, Table) {
    struct Case {
        std::string text;
        bool ok;
        uint32_t modifiers;
        uint32_t key;
        std::vector<Logged> logged;
    };
    // Modifiers use MOD_ALT 1, MOD_CONTROL 2 and MOD_SHIFT 4, so ctrl+alt is 3. Names ignore case
    // and order, repeats collapse, and empty segments from extra '+' are skipped. A later key
    // replaces an earlier one ("ctrl+alt+t+r" gives R). An unknown token is logged but is harmless
    // if a key follows. Success needs both a modifier and a key. Spaces stay inside tokens, so
    // "ctrl " fails the length check, and "win" is not a modifier.
    const std::vector<Case> cases = {
        {"", false, 0, 0, {{Level::info, "short cut is not set"}}},
        {"ctrl+alt+t", true, 3, 'T', {}},
        {"CTRL+ALT+T", true, 3, 'T', {}},
        {"alt+ctrl+T", true, 3, 'T', {}},
        {"ctrl+alt+r", true, 3, 'R', {}},
        {"t", false, 0, 'T', {}},
        {"ctrl+alt", false, 3, 0, {}},
        {"ctrl+f1", false, 2, 0, {{Level::warn, "alpha f1" + kTooLong}}},
        {"ctrl+#", false, 2, 0, {{Level::warn, "alpha # is not supported"}}},
        {"ctrl+alt+t+r", true, 3, 'R', {}},
        {"ctrl++t", true, 2, 'T', {}},
        {"+shift+9+", true, 4, '9', {}},
        {"ctrl + t", false, 0, 0, {{Level::warn, "alpha ctrl " + kTooLong}, {Level::warn, "alpha  t" + kTooLong}}},
        {"win+t", false, 0, 'T', {{Level::warn, "alpha win" + kTooLong}}},
        {"shift+alt+ctrl+5", true, 7, '5', {}},
        {"ctrl+ctrl+alt+alt+z", true, 3, 'Z', {}},
        {"ctrl+#+q", true, 2, 'Q', {{Level::warn, "alpha # is not supported"}}},
        {"+", false, 0, 0, {}},
    };
    for (const Case& c : cases) {
        sm_test::LogCapture log;
        // Both outputs start at 99, which shows that from() writes them on every path, failures
        // included.
        uint32_t modifiers = 99;
        uint32_t key = 99;
        EXPECT_EQ(Hotkeys().from(c.text, modifiers, key), c.ok) << c.text;
        EXPECT_EQ(modifiers, c.modifiers) << c.text;
        EXPECT_EQ(key, c.key) << c.text;
        ExpectLines(log, c.logged, "from(\"" + c.text + "\")");
    }
}

TEST(HotkeyManagerTo, Table) {
    struct Case {
        uint32_t modifiers;
        uint32_t key;
        bool ok;
        std::string text;  // starts as "before"
        std::vector<Logged> logged;
    };
    // Names are written as CTRL, ALT, SHIFT whatever the input order, and MOD_WIN is dropped. A
    // key that is not a digit or capital letter leaves the modifier prefix written and returns
    // false. A zero part is refused before anything is written, so the text stays "before".
    const std::vector<Case> cases = {
        {7, '5', true, "CTRL+ALT+SHIFT+5", {}},
        {3, 'T', true, "CTRL+ALT+T", {}},
        {1, 'Z', true, "ALT+Z", {}},
        {4, '0', true, "SHIFT+0", {}},
        {2 | MOD_WIN, 'A', true, "CTRL+A", {}},
        {4, 0x70, false, "SHIFT+", {{Level::warn, "vk has no alpha"}}},
        {1, 'a', false, "ALT+", {{Level::warn, "vk has no alpha"}}},
        {0, 'T', false, "before", {{Level::warn, "param is invalid"}}},
        {3, 0, false, "before", {{Level::warn, "param is invalid"}}},
    };
    for (const Case& c : cases) {
        sm_test::LogCapture log;
        std::string text = "before";
        const std::string what = fmt::format("to({}, {:#x})", c.modifiers, c.key);
        EXPECT_EQ(Hotkeys().to(text, c.modifiers, c.key), c.ok) << what;
        EXPECT_EQ(text, c.text) << what;
        ExpectLines(log, c.logged, what);
    }
}

// This covers all 7 non-empty masks of the three modifiers times 36 keys, so each of the 252
// written forms must parse back to its pair.
TEST(HotkeyManagerTo, WrittenFormReadsBackToTheSamePair) {
    std::string keys = "0123456789";
    for (char c = 'A'; c <= 'Z'; ++c) keys.push_back(c);
    for (uint32_t modifiers = 1; modifiers <= 7; ++modifiers) {
        for (const char key : keys) {
            std::string text;
            ASSERT_TRUE(Hotkeys().to(text, modifiers, static_cast<uint32_t>(key)));
            uint32_t m = 0;
            uint32_t k = 0;
            EXPECT_TRUE(Hotkeys().from(text, m, k)) << text;
            EXPECT_EQ(m, modifiers) << text;
            EXPECT_EQ(k, static_cast<uint32_t>(key)) << text;
        }
    }
}

// A combination nothing else on a test machine uses.
constexpr uint32_t kMods = MOD_CONTROL | MOD_ALT | MOD_SHIFT;
constexpr uint32_t kKey = 'Q';
// This key differs from kKey, so the child's registration never collides with this process's
// registrations of Q.
constexpr uint32_t kChildKey = 'W';
constexpr DWORD kAlreadyRegistered = 1409;  // ERROR_HOTKEY_ALREADY_REGISTERED
constexpr DWORD kNotRegistered = 1419;      // ERROR_HOTKEY_NOT_REGISTERED

bool AtomPresent() { return GlobalFindAtomW(kTranslateHotKeyAtom) != 0; }

// True when this thread can register the combination itself right now.
bool FreeForThisThread(uint32_t modifiers, uint32_t key) {
    // A null window registers the combination for this thread. It is released at once, so the
    // check itself leaves nothing held.
    if (!RegisterHotKey(nullptr, 0x7001, modifiers, key)) return false;
    UnregisterHotKey(nullptr, 0x7001);
    return true;
}

TEST(HotkeyManagerHas, FreeCombinationIsFreeAndLeavesNothingBehind) {
    ASSERT_FALSE(AtomPresent());
    sm_test::LogCapture log;
    EXPECT_FALSE(Hotkeys().has(kMods, kKey));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(AtomPresent()) << "the probe kept its atom reference";
    EXPECT_TRUE(FreeForThisThread(kMods, kKey)) << "the probe kept its registration";
}

TEST(HotkeyManagerHas, CombinationThisProgramHoldsIsTaken) {
    const HWND wnd =
        CreateWindowExW(0, L"STATIC", L"hotkey owner", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(wnd, nullptr);
    ASSERT_TRUE(Hotkeys().reg(wnd, 0x0101, kMods, kKey));

    // Hold a reference of our own so that the probe's atom id is known.
    const ATOM atom = GlobalAddAtomW(kTranslateHotKeyAtom);
    ASSERT_NE(atom, 0);
    {
        sm_test::LogCapture log;
        // The probe's failed registration uses the atom as its id. Because this test already holds
        // a reference, the probe's add returns that same atom, and the logged id is predictable.
        EXPECT_TRUE(Hotkeys().has(kMods, kKey));
        ExpectLines(log,
                    {{Level::err, fmt::format("RegisterHotKey for id {:x} failed, last error {}",
                                              static_cast<int>(atom), kAlreadyRegistered)}},
                    "has() of a held combination");
    }
    GlobalDeleteAtom(atom);
    EXPECT_FALSE(AtomPresent()) << "the probe kept its atom reference";

    Hotkeys().unreg(wnd, 0x0101);
    EXPECT_FALSE(Hotkeys().has(kMods, kKey)) << "unreg left the combination registered";
    DestroyWindow(wnd);
}

TEST(HotkeyManagerHas, InvalidCombinationIsNotTakenAndTouchesNoAtom) {
    // A zero modifier mask or zero key is refused with a warning, and no atom is created.
    const std::vector<std::pair<uint32_t, uint32_t>> cases = {{0, 'T'}, {3, 0}, {0, 0}};
    for (const auto& [modifiers, key] : cases) {
        sm_test::LogCapture log;
        EXPECT_FALSE(Hotkeys().has(modifiers, key));
        ExpectLines(log, {{Level::warn, "param is invalid"}}, "has() with a zero part");
        EXPECT_FALSE(AtomPresent());
    }
}

std::wstring EventName(const wchar_t* what) {
    wchar_t value[64] = {};
    // The child inherits this variable from the parent. If it is unset, the buffer stays empty and
    // the names are only the suffixes.
    GetEnvironmentVariableW(L"SUNMERE_TEST_HOTKEY_EVENTS", value, 64);
    return std::wstring(value) + what;
}

// Runs only as the child of the test below: holds the combination until told.
TEST(HotkeyManagerChild, DISABLED_HoldsCombination) {
    // These events exist only when the parent test created them, so a direct run of this test
    // fails here.
    const HANDLE held = OpenEventW(EVENT_MODIFY_STATE, FALSE, EventName(L"-held").c_str());
    const HANDLE release = OpenEventW(SYNCHRONIZE, FALSE, EventName(L"-release").c_str());
    ASSERT_NE(held, nullptr);
    ASSERT_NE(release, nullptr);
    ASSERT_TRUE(Hotkeys().reg(nullptr, 0x0202, kMods, kChildKey));
    SetEvent(held);
    EXPECT_EQ(WaitForSingleObject(release, 60000), WAIT_OBJECT_0);
    Hotkeys().unreg(nullptr, 0x0202);
    CloseHandle(held);
    CloseHandle(release);
}

TEST(HotkeyManagerHas, CombinationAnotherProcessHoldsIsTaken) {
    // The process id makes the event names unique to this run.
    const std::wstring base = L"sunmere-hotkey-test-" + std::to_wstring(GetCurrentProcessId());
    SetEnvironmentVariableW(L"SUNMERE_TEST_HOTKEY_EVENTS", base.c_str());
    // The events are manual-reset and start unsignalled, so a signal stays visible however late
    // the other side waits.
    const HANDLE held = CreateEventW(nullptr, TRUE, FALSE, EventName(L"-held").c_str());
    const HANDLE release = CreateEventW(nullptr, TRUE, FALSE, EventName(L"-release").c_str());
    ASSERT_NE(held, nullptr);
    ASSERT_NE(release, nullptr);
    ASSERT_FALSE(Hotkeys().has(kMods, kChildKey));

    DWORD child_code = WAIT_FAILED;
    // The child runs on its own thread so that this thread can wait for "held" and probe while the
    // child still holds the combination.
    std::thread child([&child_code] {
        child_code = sm_test::RunChild(
            sm_test::SelfPath(),
            L"--gtest_also_run_disabled_tests --gtest_filter=HotkeyManagerChild.DISABLED_HoldsCombination");
    });
    const bool child_holds = WaitForSingleObject(held, 60000) == WAIT_OBJECT_0;
    const bool taken = child_holds && Hotkeys().has(kMods, kChildKey);
    // Release is signalled even after a timeout, so the child can finish and join() returns.
    SetEvent(release);
    child.join();

    EXPECT_TRUE(child_holds);
    EXPECT_TRUE(taken);
    EXPECT_EQ(child_code, 0u);
    EXPECT_FALSE(AtomPresent());
    // When the child has exited, the combination must be free again.
    EXPECT_FALSE(Hotkeys().has(kMods, kChildKey)) << "the child's registration outlived it";
    CloseHandle(held);
    CloseHandle(release);
}

TEST(HotkeyManagerReg, InvalidArgumentsAreRefusedBeforeTheSystemCall) {
    struct Case {
        int id;
        uint32_t modifiers;
        uint32_t key;
    };
    const std::vector<Case> cases = {
        {0, kMods, kKey}, {-1, kMods, kKey}, {-0x4000, kMods, kKey}, {5, 0, kKey}, {5, kMods, 0}};
    for (const Case& c : cases) {
        sm_test::LogCapture log;
        EXPECT_FALSE(Hotkeys().reg(nullptr, c.id, c.modifiers, c.key)) << c.id;
        ExpectLines(log, {{Level::warn, "param is invalid"}}, "reg() with id " + std::to_string(c.id));
        // Nothing was registered: the combination is still free for anyone.
        EXPECT_TRUE(FreeForThisThread(kMods, kKey));
    }
}

TEST(HotkeyManagerReg, SecondRegistrationOfTheSameCombinationFails) {
    ASSERT_TRUE(Hotkeys().reg(nullptr, 0x0301, kMods, kKey));
    {
        sm_test::LogCapture log;
        // A second id for a held combination fails, and the log shows the id in hex.
        EXPECT_FALSE(Hotkeys().reg(nullptr, 0xbeef, kMods, kKey));
        ExpectLines(log,
                    {{Level::err, fmt::format("RegisterHotKey for id beef failed, last error {}", kAlreadyRegistered)}},
                    "second reg()");
    }
    Hotkeys().unreg(nullptr, 0x0301);
    EXPECT_TRUE(FreeForThisThread(kMods, kKey));
}

TEST(HotkeyManagerUnreg, BadIdAndUnknownIdAreLogged) {
    {
        sm_test::LogCapture log;
        Hotkeys().unreg(nullptr, 0);
        Hotkeys().unreg(nullptr, -3);
        // Each bad id logs its own warning, so there are two lines.
        ExpectLines(log, {{Level::warn, "param is invalid"}, {Level::warn, "param is invalid"}}, "unreg() bad id");
    }
    sm_test::LogCapture log;
    // An unknown id reaches the system call and logs its error.
    Hotkeys().unreg(nullptr, 0x0999);  // never registered
    ExpectLines(log, {{Level::err, fmt::format("UnregisterHotKey failed, last error {}", kNotRegistered)}},
                "unreg() of an unknown id");
}

TEST(HotkeyManagerInstance, OneInstance) {
    EXPECT_EQ(sm::Singleton<HotkeyManager>::Instance(), sm::Singleton<HotkeyManager>::Instance());
}

}  // namespace
