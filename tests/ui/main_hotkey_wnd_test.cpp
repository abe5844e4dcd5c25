// The hot-key page driven by real clicks and real key presses (SendInput,
// modifiers held down): recording into the focused box, keys that record
// nothing, combinations refused as taken or already used (also one that a
// hot key registered here holds), the boxes' texts on click and on leaving,
// configured texts shown in upper case, dropped when invalid and marked when
// taken, and both texts written to the settings file on every close.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "config/config_manager.h"
#include "tests/config/settings_test_util.h"
#include "tests/duilib/dui_test_window.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_files.h"
#include "tests/ui/page_test_util.h"
#include "ui/main_hotkey_wnd.h"
#include "ui/modal_page.h"
#include "utils/sm_env.h"
#include "utils/sm_string.h"

namespace {

ConfigManager& Config() { return *sm::Singleton<ConfigManager>::Instance(); }
Shortcut& Shortcuts() { return Config().conf().shortcut(); }

std::wstring SettingsPath() { return sm::ExeDir() + L"\\sunmere.xml"; }

const wchar_t kPageClass[] = L"sunmere_main_shortcut_wnd";
const wchar_t kBoxClass[] = L"sunmere_common_msgbox_wnd";

// Counts the key releases this (UI) thread takes from its queue: once the
// count is reached the page has handled them (a call made through UiCaller
// then runs after their handlers).
class KeyUpCounter {
  public:
    KeyUpCounter() {
        counter_ = this;
        hook_ = ::SetWindowsHookExW(WH_GETMESSAGE, Hook, nullptr, ::GetCurrentThreadId());
    }
    ~KeyUpCounter() {
        if (hook_) ::UnhookWindowsHookEx(hook_);
        counter_ = nullptr;
    }
    KeyUpCounter(const KeyUpCounter&) = delete;
    KeyUpCounter& operator=(const KeyUpCounter&) = delete;
    int Count() const { return count_; }

  private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        auto* msg = reinterpret_cast<MSG*>(lParam);
        if (code == HC_ACTION && wParam == PM_REMOVE && counter_ &&
            (msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP)) {
            ++counter_->count_;
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static KeyUpCounter* counter_;
    HHOOK hook_ = nullptr;
    std::atomic<int> count_{0};
};
KeyUpCounter* KeyUpCounter::counter_ = nullptr;

// A combination held by someone else than the page: registered here for the
// thread, released at the end of the scope.
class HeldHotKey {
  public:
    HeldHotKey(UINT modifiers, UINT key) { held_ = ::RegisterHotKey(nullptr, kId, modifiers, key) != FALSE; }
    ~HeldHotKey() {
        if (held_) ::UnregisterHotKey(nullptr, kId);
    }
    HeldHotKey(const HeldHotKey&) = delete;
    HeldHotKey& operator=(const HeldHotKey&) = delete;
    bool Held() const { return held_; }

  private:
    static constexpr int kId = 0x7123;
    bool held_ = false;
};

// A key pressed with modifiers held, as a user does it.
struct Press {
    std::vector<WORD> modifiers;
    WORD key;
    std::string label;
};

Press CtrlAlt(WORD key, std::string label) { return Press{{VK_CONTROL, VK_MENU}, key, std::move(label)}; }

class MainHotKeyWndTest : public ui_test::OpenerTest {
  protected:
    void SetUp() override {
        ui_test::OpenerTest::SetUp();
        ASSERT_TRUE(sm_test::RemoveTree(SettingsPath()));
    }
    void TearDown() override {
        sm_test::RemoveTree(SettingsPath());
        ui_test::OpenerTest::TearDown();
    }

    // Opens the page with the two configured texts, runs `script` on its
    // window from the driving thread and leaves through the close button;
    // checks that the run ended with code 1 and freed the page once.
    void Run(const std::string& translate, const std::string& region, const std::function<bool(HWND)>& script) {
        Shortcuts().translate(translate);
        Shortcuts().region(region);
        ui_test::Driver driver([&] {
            HWND hwnd = ui_test::WaitForWindow(kPageClass);
            if (!hwnd || !script(hwnd)) return false;
            return ui_test::ClickControl(caller_, hwnd, L"close") && ui_test::WaitGone(hwnd);
        });
        using Counted = ui_test::CountedPage<MainHotKeyWnd>;
        int freedBefore = Counted::freed;
        UINT code = OpenModalPage<Counted>(Opener(), L"森湄翻译-快捷键", "create main hotkey window failed");
        EXPECT_TRUE(driver.Join());
        EXPECT_EQ(code, 1u);
        EXPECT_EQ(Counted::freed, freedBefore + 1) << "one run frees its page once";
    }

    // Presses and releases the keys and waits until the page has taken every
    // release; false when it has not within five seconds.
    bool Type(const Press& press) {
        std::vector<WORD> keys = press.modifiers;
        keys.push_back(press.key);
        std::vector<INPUT> inputs;
        for (WORD vk : keys) inputs.push_back(KeyInput(vk, 0));
        for (auto it = keys.rbegin(); it != keys.rend(); ++it) inputs.push_back(KeyInput(*it, KEYEVENTF_KEYUP));
        int target = keyUps_.Count() + static_cast<int>(keys.size());
        ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
        for (int waited = 0; waited < 5000 && keyUps_.Count() < target; waited += 10) ::Sleep(10);
        return keyUps_.Count() >= target && caller_.Call([] {});
    }

    static INPUT KeyInput(WORD vk, DWORD flags) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        in.ki.dwFlags = flags;
        if (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN) in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
        return in;
    }

    std::wstring Text(HWND hwnd, LPCWSTR name) { return ui_test::ControlText(caller_, hwnd, name); }

    // Clicks a box and waits until it shows the empty text of a box waiting
    // for a combination.
    bool Focus(HWND hwnd, LPCWSTR name) {
        if (!ui_test::ClickControl(caller_, hwnd, name)) return false;
        for (int waited = 0; waited < 5000; waited += 10) {
            if (Text(hwnd, name).empty()) return true;
            ::Sleep(10);
        }
        return false;
    }

    // The refusal box: its message, then closed by its button.
    std::wstring TakeRefusal() {
        HWND box = ui_test::WaitForWindow(kBoxClass);
        if (!box) return L"(no box)";
        std::wstring message = Text(box, L"title") + L"|" + Text(box, L"msg");
        if (!ui_test::ClickControl(caller_, box, L"ok") || !ui_test::WaitGone(box)) return L"(box not closed)";
        return message;
    }

    KeyUpCounter keyUps_;
};

TEST_F(MainHotKeyWndTest, ACombinationIsRecordedInTheFocusedBox) {
    struct Case {
        const wchar_t* box;
        Press press;
        std::string translate;  // saved afterwards
        std::string region;
    };
    const Case cases[] = {
        {L"translate", CtrlAlt('T', "ctrl+alt+T"), "CTRL+ALT+T", "CTRL+ALT+R"},
        {L"region", CtrlAlt('5', "ctrl+alt+5"), "CTRL+ALT+Q", "CTRL+ALT+5"},
        {L"translate", Press{{VK_SHIFT, VK_CONTROL}, '7', "shift+ctrl+7"}, "CTRL+SHIFT+7", "CTRL+ALT+R"},
        {L"region", Press{{VK_MENU}, 'K', "alt+K"}, "CTRL+ALT+Q", "ALT+K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press.label);
        std::wstring shown, otherShown;
        const wchar_t* other = std::wstring(c.box) == L"translate" ? L"region" : L"translate";
        Run("ctrl+alt+q", "ctrl+alt+r", [&](HWND hwnd) {
            if (!Focus(hwnd, c.box) || !Type(c.press)) return false;
            shown = Text(hwnd, c.box);
            otherShown = Text(hwnd, other);
            return true;
        });
        const std::string& recorded = std::wstring(c.box) == L"translate" ? c.translate : c.region;
        EXPECT_EQ(shown, sm::ToWString(recorded));
        EXPECT_EQ(otherShown, sm::ToWString(std::wstring(c.box) == L"translate" ? c.region : c.translate));
        EXPECT_EQ(Shortcuts().translate(), c.translate);
        EXPECT_EQ(Shortcuts().region(), c.region);
        EXPECT_EQ(sm_test::FlatOf(sm_test::ReadFileBytes(SettingsPath())), sm_test::Flat(Config()));
    }
}

TEST_F(MainHotKeyWndTest, KeysThatAreNoHotKeyChangeNothing) {
    struct Case {
        Press press;
        int conversionWarnings;  // "translate hot key to string failed"
    };
    const Case cases[] = {
        {Press{{}, 'T', "T alone"}, 1},
        {CtrlAlt(VK_F1, "ctrl+alt+F1"), 0},
        {CtrlAlt(VK_SPACE, "ctrl+alt+space"), 0},
        {CtrlAlt(VK_LEFT, "ctrl+alt+left"), 0},
        {Press{{VK_SHIFT}, VK_DOWN, "shift+down"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press.label);
        sm_test::LogCapture log;
        std::wstring shown = L"(not read)";
        bool boxShown = true;
        Run("ctrl+alt+q", "ctrl+alt+r", [&](HWND hwnd) {
            if (!Focus(hwnd, L"translate") || !Type(c.press)) return false;
            shown = Text(hwnd, L"translate");
            boxShown = ::FindWindowW(kBoxClass, nullptr) != nullptr;
            return true;
        });
        EXPECT_EQ(shown, L"") << "the box still waits for a combination";
        EXPECT_FALSE(boxShown);
        EXPECT_EQ(log.Count("translate hot key to string failed"), c.conversionWarnings);
        EXPECT_EQ(Shortcuts().translate(), "CTRL+ALT+Q");
        EXPECT_EQ(Shortcuts().region(), "CTRL+ALT+R");
    }
}

TEST_F(MainHotKeyWndTest, ATakenOrUsedCombinationIsRefusedAndBothTextsStay) {
    HeldHotKey held(MOD_CONTROL | MOD_ALT, '8');
    ASSERT_TRUE(held.Held());
    struct Case {
        const wchar_t* box;
        Press press;
        std::string text;  // in the box's message and the warning
    };
    const Case cases[] = {
        {L"translate", CtrlAlt('R', "the other box's"), "CTRL+ALT+R"},
        {L"translate", CtrlAlt('Q', "the box's own"), "CTRL+ALT+Q"},
        {L"region", CtrlAlt('Q', "the other box's, into region"), "CTRL+ALT+Q"},
        {L"region", CtrlAlt('8', "held by another registration"), "CTRL+ALT+8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press.label);
        sm_test::LogCapture log;
        std::wstring message, otherShown;
        const bool intoTranslate = std::wstring(c.box) == L"translate";
        Run("ctrl+alt+q", "ctrl+alt+r", [&](HWND hwnd) {
            // The box opens on the key's release; the modifiers' releases then go to it.
            if (!Focus(hwnd, c.box) || !Type(c.press)) return false;
            message = TakeRefusal();
            otherShown = Text(hwnd, intoTranslate ? L"region" : L"translate");
            return true;
        });
        EXPECT_EQ(message, L"提示|快捷键 " + sm::ToWString(c.text) + L" 已被占用");
        EXPECT_EQ(otherShown, intoTranslate ? L"CTRL+ALT+R" : L"CTRL+ALT+Q");
        EXPECT_EQ(log.Count("hot key is invalid, " + c.text), 1);
        EXPECT_EQ(Shortcuts().translate(), "CTRL+ALT+Q");
        EXPECT_EQ(Shortcuts().region(), "CTRL+ALT+R");
    }
}

TEST_F(MainHotKeyWndTest, AClickEmptiesTheBoxAndLeavingItShowsItsHotKeyOrThePrompt) {
    struct Case {
        std::string translate;
        std::wstring afterLeaving;  // empty: the skin's prompt
    };
    const Case cases[] = {{"ctrl+alt+q", L"CTRL+ALT+Q"}, {"", L""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.translate);
        std::wstring before, clicked, left, prompt;
        Run(c.translate, "ctrl+alt+r", [&](HWND hwnd) {
            before = Text(hwnd, L"translate");
            if (!Focus(hwnd, L"translate")) return false;
            clicked = Text(hwnd, L"translate");
            if (!Focus(hwnd, L"region")) return false;  // translate loses the focus
            left = Text(hwnd, L"translate");
            return true;
        });
        EXPECT_EQ(clicked, L"");
        EXPECT_EQ(left, before);
        EXPECT_EQ(left, c.afterLeaving.empty() ? std::wstring(L"点击设置快捷键") : c.afterLeaving);
        EXPECT_EQ(Shortcuts().translate(), sm::ToUpper(c.translate));
        EXPECT_EQ(Shortcuts().region(), "CTRL+ALT+R");
    }
}

TEST_F(MainHotKeyWndTest, ClosingWritesBothTextsInUpperCaseAndDropsInvalidOnes) {
    struct Case {
        std::string translate, region;
        std::string savedTranslate, savedRegion;
        std::wstring shownTranslate, shownRegion;
        const char* warning;  // logged once, or null
    };
    const std::wstring prompt = L"点击设置快捷键";
    const Case cases[] = {
        {"ctrl+alt+t", "alt+ctrl+r", "CTRL+ALT+T", "ALT+CTRL+R", L"CTRL+ALT+T", L"ALT+CTRL+R", nullptr},
        {"ctrl+alt", "ctrl+alt+r", "", "CTRL+ALT+R", prompt, L"CTRL+ALT+R", "hot key \"CTRL+ALT\" is invalid"},
        {"ctrl+alt+t", "r", "CTRL+ALT+T", "", L"CTRL+ALT+T", prompt, "hot key \"R\" is invalid"},
        {"", "", "", "", prompt, prompt, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.translate + " / " + c.region);
        ASSERT_TRUE(sm_test::RemoveTree(SettingsPath()));
        sm_test::LogCapture log;
        std::wstring shownTranslate, shownRegion;
        Run(c.translate, c.region, [&](HWND hwnd) {
            shownTranslate = Text(hwnd, L"translate");
            shownRegion = Text(hwnd, L"region");
            return true;
        });
        EXPECT_EQ(shownTranslate, c.shownTranslate);
        EXPECT_EQ(shownRegion, c.shownRegion);
        if (c.warning) {
            EXPECT_EQ(log.Count(c.warning), 1);
        }
        int invalidLines = 0;
        for (const sm_test::LogCapture::Line& line : log.Lines()) {
            invalidLines += line.text.find("is invalid") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(invalidLines, c.warning ? 1 : 0);
        EXPECT_EQ(Shortcuts().translate(), c.savedTranslate);
        EXPECT_EQ(Shortcuts().region(), c.savedRegion);
        std::string flat = sm_test::FlatOf(sm_test::ReadFileBytes(SettingsPath()));
        EXPECT_NE(flat.find("|" + c.savedTranslate + "|" + c.savedRegion + "|"), std::string::npos) << flat;
    }
}

TEST_F(MainHotKeyWndTest, AConfiguredHotKeyThatIsTakenIsMarkedUntilReplaced) {
    HeldHotKey held(MOD_CONTROL | MOD_ALT, '8');
    ASSERT_TRUE(held.Held());
    bool translateMarked = false, regionMarked = true, markedAfter = true;
    std::wstring shown;
    Run("ctrl+alt+8", "ctrl+alt+r", [&](HWND hwnd) {
        translateMarked = ui_test::ControlVisible(caller_, hwnd, L"translate_invalid");
        regionMarked = ui_test::ControlVisible(caller_, hwnd, L"region_invalid");
        shown = Text(hwnd, L"translate");
        if (!Focus(hwnd, L"translate") || !Type(CtrlAlt('T', "ctrl+alt+T"))) return false;
        markedAfter = ui_test::ControlVisible(caller_, hwnd, L"translate_invalid");
        return true;
    });
    EXPECT_TRUE(translateMarked);
    EXPECT_FALSE(regionMarked);
    EXPECT_EQ(shown, L"CTRL+ALT+8");
    EXPECT_FALSE(markedAfter) << "the recorded combination replaces the taken one";
    EXPECT_EQ(Shortcuts().translate(), "CTRL+ALT+T");
}

}  // namespace
