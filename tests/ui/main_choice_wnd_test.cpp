// The engine and effect pages driven by real clicks: the option matching the
// stored value marked on opening, the value written to the settings file when
// an option takes the focus (also the one already chosen), nothing written
// when the page is only closed, and the page freed once per run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/config_manager.h"
#include "tests/config/settings_test_util.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_files.h"
#include "tests/duilib/dui_test_window.h"
#include "tests/ui/page_test_util.h"
#include "ui/main_effect_wnd.h"
#include "ui/main_engine_wnd.h"
#include "ui/modal_page.h"
#include "utils/sm_env.h"

namespace {

// The settings singleton shared by the pages and the tests, which set the stored value through it
// before opening a page.
ConfigManager& Config() { return *sm::Singleton<ConfigManager>::Instance(); }

// The settings file the pages write; the fixture removes it first, so its presence shows that a
// write happened.
std::wstring SettingsPath() { return sm::ExeDir() + L"\\sunmere.xml"; }

bool SettingsFileExists() { return ::GetFileAttributesW(SettingsPath().c_str()) != INVALID_FILE_ATTRIBUTES; }

// One of the two pages, with what differs between them.
struct Page {
    const char* label;
    const wchar_t* windowClass;
    const wchar_t* title;
    // The option names of the page's two choices; the same strings are the values the page stores
    // when they are chosen.
    const wchar_t* first;
    const wchar_t* second;
    // Opens the page modally over parent and returns its modal code, 1 after the close button in
    // these tests.
    UINT (*open)(HWND parent);
    // How many pages of this type have been freed, read before and after each run.
    int (*freed)();
    // Read and set the page's stored value in Config().
    std::string (*stored)();
    void (*store)(const std::string& value);
};

// Each page is wrapped in CountedPage so its freed count can be read.
const Page kPages[] = {
    {"engine", L"sunmere_main_engine_wnd", L"森湄翻译-引擎", L"horizontal", L"vertical",
     [](HWND parent) {
         return OpenModalPage<ui_test::CountedPage<MainEngineWnd>>(
             parent, L"森湄翻译-引擎", "create main engine window failed, no enough memory");
     },
     [] { return ui_test::CountedPage<MainEngineWnd>::freed; }, [] { return std::string(Config().conf().engine()); },
     [](const std::string& value) { Config().conf().engine(value); }},
    {"effect", L"sunmere_main_effect_wnd", L"森湄翻译-效果", L"cover", L"uncover",
     [](HWND parent) {
         return OpenModalPage<ui_test::CountedPage<MainEffectWnd>>(
             parent, L"森湄翻译-效果", "create main effect window failed, no enough memory");
     },
     [] { return ui_test::CountedPage<MainEffectWnd>::freed; }, [] { return std::string(Config().conf().effect()); },
     [](const std::string& value) { Config().conf().effect(value); }},
};

// Narrows each wchar_t to a char one by one, which keeps the text only for ASCII names such as the
// option names here.
std::string Narrow(const wchar_t* name) { return std::string(name, name + wcslen(name)); }

class MainChoiceWndTest : public ui_test::OpenerTest {
  protected:
    void SetUp() override {
        ui_test::OpenerTest::SetUp();
        // ASSERT so that a file left from earlier can never make SettingsFileExists true.
        ASSERT_TRUE(sm_test::RemoveTree(SettingsPath()));
    }
    void TearDown() override {
        sm_test::RemoveTree(SettingsPath());
        ui_test::OpenerTest::TearDown();
    }

    // Opens the page, runs `script` on its window from the driving thread and
    // leaves through the close button; the page's modal code.
    UINT Run(const Page& page, const std::function<bool(HWND)>& script) {
        // Set on the Driver thread and read here after Join, to check that the window was
        // destroyed.
        HWND hwnd = nullptr;
        // The Driver thread works the window while page.open below runs the page's modal loop on
        // this thread, returning only after the close button ends it.
        ui_test::Driver driver([&] {
            hwnd = ui_test::WaitForWindow(page.windowClass);
            if (!hwnd || !script(hwnd)) return false;
            return ui_test::ClickControl(caller_, hwnd, L"close") && ui_test::WaitGone(hwnd);
        });
        // Read before opening, so the check after the run sees exactly one page freed by it.
        int freedBefore = page.freed();
        UINT code = page.open(Opener());
        EXPECT_TRUE(driver.Join()) << page.label;
        EXPECT_EQ(page.freed(), freedBefore + 1) << page.label << ": one run frees its page once";
        EXPECT_FALSE(::IsWindow(hwnd));
        return code;
    }
};

TEST_F(MainChoiceWndTest, TheStoredValueIsMarkedAndClosingWritesNothing) {
    for (const Page& page : kPages) {
        // stored value -> the option marked
        const std::vector<std::pair<std::string, const wchar_t*>> cases = {{"", page.first},
                                                                           {Narrow(page.first), page.first},
                                                                           {Narrow(page.second), page.second},
                                                                           {"something else", page.second}};
        // An empty stored value marks the first option, while an unknown one such as "something
        // else" marks the second.
        for (const auto& c : cases) {
            // The value is set only in memory, so the settings file stays absent unless the page
            // writes it.
            page.store(c.first);
            bool firstMarked = false, secondMarked = false;
            std::wstring title;
            UINT code = Run(page, [&](HWND hwnd) {
                title = ui_test::WindowText(hwnd);
                firstMarked = ui_test::OptionSelected(caller_, hwnd, page.first);
                secondMarked = ui_test::OptionSelected(caller_, hwnd, page.second);
                return true;
            });
            SCOPED_TRACE(std::string(page.label) + " stored \"" + c.first + "\"");
            EXPECT_EQ(code, 1u);
            EXPECT_EQ(title, page.title);
            EXPECT_EQ(firstMarked, c.second == page.first);
            EXPECT_EQ(secondMarked, c.second == page.second);
            EXPECT_EQ(page.stored(), c.first) << "opening and closing keeps the value";
            // The page writes only when an option takes the focus, so a plain open and close
            // leaves no file.
            EXPECT_FALSE(SettingsFileExists()) << "opening and closing writes nothing";
        }
    }
}

TEST_F(MainChoiceWndTest, AnOptionTakingTheFocusWritesItsValueAtOnce) {
    for (const Page& page : kPages) {
        struct Case {
            std::string before;
            const wchar_t* clicked;
        };
        // Also the option already chosen writes the file again.
        const Case cases[] = {
            {Narrow(page.first), page.second}, {Narrow(page.second), page.first}, {Narrow(page.second), page.second}};
        // The third case clicks the option already chosen, which must still write the file.
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(page.label) + " clicking " + Narrow(c.clicked));
            page.store(c.before);
            // Removed every round, so a file found later was written by this click.
            ASSERT_TRUE(sm_test::RemoveTree(SettingsPath()));
            std::string fileWhileOpen;
            bool clickedMarked = false;
            UINT code = Run(page, [&](HWND hwnd) {
                // After the click the loop polls every 10 ms, up to 300 times (about 3 seconds),
                // until the option shows selected and the file exists; on timeout either may still
                // be false and the EXPECTs below fail.
                if (!ui_test::ClickControl(caller_, hwnd, c.clicked)) return false;
                // The press gives the focus (the file is written), the release selects.
                for (int i = 0; i < 300 && !(clickedMarked && SettingsFileExists()); ++i) {
                    ::Sleep(10);
                    clickedMarked = ui_test::OptionSelected(caller_, hwnd, c.clicked);
                }
                // Read while the page is still open, showing that the write came with the focus
                // and not at closing.
                fileWhileOpen = sm_test::ReadFileBytes(SettingsPath());
                return true;
            });
            EXPECT_EQ(code, 1u);
            EXPECT_TRUE(clickedMarked);
            EXPECT_EQ(page.stored(), Narrow(c.clicked));
            // FlatOf and Flat put the file and Config() in the same flat form, so equality means
            // the file holds exactly the settings in memory, with the clicked value as one
            // |-separated field.
            std::string flat = sm_test::FlatOf(fileWhileOpen);
            EXPECT_EQ(flat, sm_test::Flat(Config())) << "the file holds the new value while the page is open";
            EXPECT_NE(flat.find("|" + Narrow(c.clicked) + "|"), std::string::npos) << flat;
        }
    }
}

// Pages whose skin lacks the options (the message box's skin has only the
// close button): a warning, and the page still opens and closes.
class EngineWithoutOptions : public MainEngineWnd {
  protected:
    // The message box skin has a close button but neither option, so the page finds no option to
    // mark.
    LPCWSTR GetSkinFile() const override { return L"common/msgbox.xml"; }
};
class EffectWithoutOptions : public MainEffectWnd {
  protected:
    LPCWSTR GetSkinFile() const override { return L"common/msgbox.xml"; }
};

TEST_F(MainChoiceWndTest, AMissingOptionIsLoggedAndThePageStillOpens) {
    struct Case {
        const char* stored;
        const char* warning;
        const wchar_t* windowClass;
        UINT (*open)(HWND parent);
        void (*store)(const std::string& value);
    };
    auto storeEngine = [](const std::string& value) { Config().conf().engine(value); };
    auto storeEffect = [](const std::string& value) { Config().conf().effect(value); };
    auto openEngine = [](HWND parent) { return OpenModalPage<EngineWithoutOptions>(parent, L"森湄翻译-引擎", ""); };
    auto openEffect = [](HWND parent) { return OpenModalPage<EffectWithoutOptions>(parent, L"森湄翻译-效果", ""); };
    const wchar_t* engine = L"sunmere_main_engine_wnd";
    const wchar_t* effect = L"sunmere_main_effect_wnd";
    // The warning names the option the stored value would mark: an empty engine value looks for
    // horizontal, as in the marking cases.
    const Case cases[] = {{"", "no option horizontal", engine, openEngine, storeEngine},
                          {"vertical", "no option vertical", engine, openEngine, storeEngine},
                          {"cover", "no option cover", effect, openEffect, storeEffect},
                          {"uncover", "no option uncover", effect, openEffect, storeEffect}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        c.store(c.stored);
        // A fresh capture per case, so the warning count belongs to that case alone.
        sm_test::LogCapture log;
        ui_test::Driver driver([&] {
            HWND hwnd = ui_test::WaitForWindow(c.windowClass);
            return hwnd && ui_test::ClickControl(caller_, hwnd, L"close") && ui_test::WaitGone(hwnd);
        });
        // The page still closes with code 1 through its close button.
        EXPECT_EQ(c.open(Opener()), 1u);
        EXPECT_TRUE(driver.Join());
        EXPECT_EQ(log.Count(c.warning), 1);
    }
}

}  // namespace
