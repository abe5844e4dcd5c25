// The settings page against the stand-in's "/app/update", driven by real
// clicks: the version label, the choice between the update and the no-update
// page for each kind of reply, the download button, replies that leave the
// page usable (a refusal, an HTTP failure, a result page that cannot be
// allocated), a reply that comes after the page has closed, and the legal
// links opened through the URL recorder.

#include "ui/main_settings_wnd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "tests/duilib/dui_test_window.h"
#include "tests/support/account_test.h"
#include "tests/support/standin.h"
#include "tests/support/test_files.h"
#include "tests/support/url_scheme.h"
#include "tests/ui/failing_nothrow_new.h"
#include "tests/ui/legal_pages.h"
#include "tests/ui/page_test_util.h"
#include "ui/main_noupdate_wnd.h"
#include "ui/main_update_wnd.h"
#include "ui/modal_page.h"
#include "utils/sm_env.h"
#include "utils/sm_string.h"

using ui_test::g_failNothrowNewOfSize;

namespace {

using SettingsPage = ui_test::CountedPage<MainSettingsWnd>;

// Window classes of the settings page and of its two result pages.
const wchar_t kSettingsClass[] = L"sunmere_main_settings_wnd";
const wchar_t kUpdateClass[] = L"sunmere_main_update_wnd";
const wchar_t kNoUpdateClass[] = L"sunmere_main_noupdate_wnd";

// A successful update reply; versionCode is JSON so cases can send it as a number or as a string
// of digits.
nlohmann::json VersionReplyJson(const nlohmann::json& versionCode, const std::string& desc = "修复若干问题",
                                const std::string& url = "https://download.example/sunmere-setup.exe") {
    return {{"code", 0},
            {"msg", "ok"},
            {"data", {{"versionName", "1.0.1"}, {"versionCode", versionCode}, {"desc", desc}, {"downloadUrl", url}}}};
}

// Scripts one GET answer for "/app/update" through StandInScript; "times" 1 means a later check
// needs a new script.
bool ScriptVersionReply(const nlohmann::json& reply) {
    return sm_test::StandInScript({{"method", "GET"}, {"path", "/app/update"}, {"times", 1}, {"json", reply}});
}

// Polls the account log until the text has appeared at least count times.
bool WaitForLog(const std::string& text, int count = 1) {
    return sm_test::WaitUntil([&] { return sm_test::AccountLog().Count(text) >= count; });
}

class MainSettingsWndTest : public sm_test::AccountTest {
  protected:
    void SetUp() override {
        // The base SetUp runs first; the opener window then owns each modal settings page.
        sm_test::AccountTest::SetUp();
        ui_test::UseProgramResources();
        opener_ = ui_test::OpenOpenerWindow();
        ASSERT_TRUE(opener_);
    }
    void TearDown() override {
        // Disarms forced allocation failure so a test that stopped early cannot leave later
        // allocations failing.
        g_failNothrowNewOfSize = 0;
        dui_test::LeftUp();
        // The opener goes before the base TearDown, which runs last in reverse order of SetUp.
        opener_.reset();
        sm_test::AccountTest::TearDown();
    }

    // Opens the settings page while `script` drives it; the page's modal code.
    template <class Page = SettingsPage>
    UINT RunSettings(const std::function<bool(HWND)>& script) {
        // The driver finds the settings window and runs the script on its own thread while
        // OpenModalPage blocks this one.
        ui_test::Driver driver([&] {
            HWND settings = ui_test::WaitForWindow(kSettingsClass);
            return settings && script(settings);
        });
        UINT code = OpenModalPage<Page>(opener_->GetHWND(), L"森湄翻译-设置",
                                        "create main settings window failed, no enough memory");
        // EXPECT rather than ASSERT so the modal code is still returned and checked by the caller.
        EXPECT_TRUE(driver.Join());
        return code;
    }

    // From the driver: the page is visible, shows no result page, and a check
    // answered "no newer version" opens the no-update page, whose ok closes
    // both.
    bool StillUsable(HWND settings) {
        EXPECT_TRUE(::IsWindowVisible(settings));
        EXPECT_EQ(::FindWindowW(kUpdateClass, nullptr), nullptr);
        EXPECT_EQ(::FindWindowW(kNoUpdateClass, nullptr), nullptr);
        // A reply equal to the running version must lead to the no-update page, whose ok closes
        // both it and the settings page, so the script ends with both gone.
        if (!ScriptVersionReply(VersionReplyJson(sm::VersionNumber()))) return false;
        if (!ui_test::ClickControl(caller_, settings, L"check")) return false;
        HWND result = ui_test::WaitForWindow(kNoUpdateClass, 15000);
        return result && ui_test::ClickControl(caller_, result, L"ok") && ui_test::WaitGone(result) &&
               ui_test::WaitGone(settings);
    }

    // Parent of each settings page; reset in TearDown.
    std::unique_ptr<dui_test::TestWindow> opener_;
    // Runs code on the UI thread for control reads, clicks and direct window calls.
    ui_test::UiCaller caller_;
};

TEST_F(MainSettingsWndTest, ShowsTheRunningVersionAndClosesOnce) {
    std::wstring title, ver;
    int freedBefore = SettingsPage::freed;
    UINT code = RunSettings([&](HWND settings) {
        title = ui_test::WindowText(settings);
        ver = ui_test::ControlText(caller_, settings, L"ver");
        return ui_test::ClickControl(caller_, settings, L"close") && ui_test::WaitGone(settings);
    });
    // Closing the settings page yields modal code 1, as does closing it through any result page
    // below.
    EXPECT_EQ(code, 1u);
    EXPECT_EQ(title, L"森湄翻译-设置");
    EXPECT_EQ(ver, L"版本信息：" + sm::ToWString(sm::VersionString()));
    // Pins the version the label is compared against.
    EXPECT_EQ(sm::VersionString(), "1.0.0") << "the project's version resource";
    EXPECT_EQ(SettingsPage::freed, freedBefore + 1);
}

struct ResultCase {
    const char* what;
    nlohmann::json reply;  // null: `body` is sent as it is
    std::string body;
    bool update;
};

TEST_F(MainSettingsWndTest, EachReplyOpensItsResultPageAndClosesWithIt) {
    // The running version as a number; the cases send it equal, one higher or one lower, as a
    // number or as digits.
    const int64_t current = sm::VersionNumber();
    const std::string desc = "修复若干问题，识别更快";
    nlohmann::json noData = {{"code", 0}, {"msg", "ok"}};
    // Only a newer version, as a number or as digits, opens the update page; equal, older,
    // letters, empty, a reply without data and a body that is not JSON all open the no-update
    // page.
    const ResultCase cases[] = {
        {"equal number", VersionReplyJson(current), "", false},
        {"equal digits", VersionReplyJson(std::to_string(current)), "", false},
        {"newer number", VersionReplyJson(current + 1, desc), "", true},
        {"newer digits", VersionReplyJson(std::to_string(current + 1), desc), "", true},
        {"older number", VersionReplyJson(current - 1), "", false},
        {"letters", VersionReplyJson("abc"), "", false},
        {"empty", VersionReplyJson(""), "", false},
        {"no data", noData, "", false},
        {"not JSON", nullptr, "<html>oops</html>", false},
    };
    // The result page shows before the settings page hides, and the opener
    // is active again before the result page goes.
    ui_test::HideWatch watch;
    // The opener is watched too, for the order of activation given above.
    watch.Include(opener_->GetHWND());
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears earlier scripts and recorded requests, so the single request checked below is
        // this case's own.
        ASSERT_TRUE(sm_test::StandInReset());
        // A null reply sends the raw body, with no method given in the script.
        if (c.reply.is_null()) {
            ASSERT_TRUE(sm_test::StandInScript({{"path", "/app/update"}, {"times", 1}, {"body", c.body}}));
        } else {
            ASSERT_TRUE(ScriptVersionReply(c.reply));
        }
        std::wstring title, ver, info;
        bool settingsHidden = false, otherPage = true;
        int freedBefore = SettingsPage::freed;
        UINT code = RunSettings([&](HWND settings) {
            if (!ui_test::ClickControl(caller_, settings, L"check")) return false;
            HWND result = ui_test::WaitForWindow(c.update ? kUpdateClass : kNoUpdateClass, 15000);
            if (!result) return false;
            // The result page of the other kind must not have been opened as well.
            otherPage = ::FindWindowW(c.update ? kNoUpdateClass : kUpdateClass, nullptr) != nullptr;
            // The settings page hides only after the result page shows, so its hiding is waited
            // for.
            settingsHidden = ui_test::WaitVisible(settings, false);  // once the result page is shown
            title = ui_test::WindowText(result);
            ver = ui_test::ControlText(caller_, result, L"ver");
            // Only the update page has the description control.
            if (c.update) info = ui_test::ControlText(caller_, result, L"info");
            return ui_test::ClickControl(caller_, result, c.update ? L"close" : L"ok") && ui_test::WaitGone(result) &&
                   ui_test::WaitGone(settings);
        });
        EXPECT_EQ(code, 1u);
        EXPECT_EQ(SettingsPage::freed, freedBefore + 1);
        EXPECT_FALSE(otherPage);
        EXPECT_TRUE(settingsHidden);
        if (c.update) {
            EXPECT_EQ(title, L"森湄翻译-有更新");
            // The shown version comes from versionName in the reply, not from versionCode.
            EXPECT_EQ(ver, L"发现新版本：1.0.1");
            EXPECT_EQ(info, sm::ToUnicodeW(desc));
        } else {
            EXPECT_EQ(title, L"森湄翻译-无更新");
            // The no-update page shows the running version.
            EXPECT_EQ(ver, sm::ToWString(sm::VersionString()));
        }
        const nlohmann::json requests = sm_test::StandInRequests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0]["method"], "GET");
        EXPECT_EQ(requests[0]["path"], "/app/update");
        bool emptyToken = false;
        // Headers are recorded as name and value pairs; the request must carry Access-Token with
        // an empty value.
        for (const auto& header : requests[0]["headers"]) {
            if (header[0] == "Access-Token") emptyToken = header[1] == "";
        }
        EXPECT_TRUE(emptyToken) << requests[0]["headers"].dump();
    }
    EXPECT_EQ(watch.Faults(), std::vector<std::string>());
    // Nine cases with at least two hides each give the lower bound of 18.
    EXPECT_GE(watch.Hides(), 18);
}

TEST_F(MainSettingsWndTest, DownloadOpensTheAddressAndKeepsThePage) {
    const std::wstring output = sm::ExeDir() + L"\\opened_url.txt";
    // With https routed through PrivateUrlScheme, each opened address is written to opened_url.txt
    // instead of reaching a browser.
    sm_test::PrivateUrlScheme scheme(L"https", output);
    ASSERT_TRUE(scheme.Ok());
    const std::string url = "https://download.example/sunmere-setup-1.0.1.exe";
    ASSERT_TRUE(ScriptVersionReply(VersionReplyJson(sm::VersionNumber() + 1, "新版本", url)));
    std::string opened[2];
    bool stayed = false;
    UINT code = RunSettings([&](HWND settings) {
        if (!ui_test::ClickControl(caller_, settings, L"check")) return false;
        HWND update = ui_test::WaitForWindow(kUpdateClass, 15000);
        if (!update) return false;
        for (std::string& text : opened) {
            ::DeleteFileW(output.c_str());
            if (!ui_test::ClickControl(caller_, update, L"download")) return false;
            sm_test::WaitUntil([&] {
                text = sm_test::ReadFileBytes(output);
                return !text.empty();
            });
        }
        // After two downloads the update page is still shown and the settings page is still
        // hidden.
        stayed = ::IsWindowVisible(update) && !::IsWindowVisible(settings);
        return ui_test::ClickControl(caller_, update, L"close") && ui_test::WaitGone(update) &&
               ui_test::WaitGone(settings);
    });
    ::DeleteFileW(output.c_str());
    EXPECT_EQ(code, 1u);
    EXPECT_EQ(opened[0], url);
    EXPECT_EQ(opened[1], url);
    EXPECT_TRUE(stayed);
}

// A download address that is no web address (here a program beside the test)
// is refused and logged; the update page stays.
TEST_F(MainSettingsWndTest, ADownloadAddressThatIsNoWebAddressIsNotOpened) {
    // A local program path as UTF-8 is the download address.
    const std::string program = sm::ToUtf8(sm::ExeDir() + L"\\url_recorder.exe");
    ASSERT_TRUE(ScriptVersionReply(VersionReplyJson(sm::VersionNumber() + 1, "新版本", program)));
    bool refused = false, stayed = false;
    UINT code = RunSettings([&](HWND settings) {
        if (!ui_test::ClickControl(caller_, settings, L"check")) return false;
        HWND update = ui_test::WaitForWindow(kUpdateClass, 15000);
        if (!update) return false;
        if (!ui_test::ClickControl(caller_, update, L"download")) return false;
        // Both log lines are required: the refusal naming the address and the failed open.
        refused = WaitForLog("url " + program + " is not an http or https address, not opened") &&
                  WaitForLog("open url failed, url " + program);
        stayed = ::IsWindowVisible(update) != FALSE;
        return ui_test::ClickControl(caller_, update, L"close") && ui_test::WaitGone(update) &&
               ui_test::WaitGone(settings);
    });
    EXPECT_EQ(code, 1u);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(stayed);
}

TEST_F(MainSettingsWndTest, ARefusalIsLoggedAndThePageStaysUsable) {
    // A nonzero code is a refusal; the log must carry the server's msg as received.
    ASSERT_TRUE(ScriptVersionReply({{"code", 1}, {"msg", "服务维护中"}}));
    UINT code = RunSettings([&](HWND settings) {
        if (!ui_test::ClickControl(caller_, settings, L"check")) return false;
        // The server's own text.
        if (!WaitForLog("parse version info failed, code 1, msg 服务维护中")) return false;
        return StillUsable(settings);
    });
    EXPECT_EQ(code, 1u);
}

TEST_F(MainSettingsWndTest, AnHttpFailureIsLoggedAndThePageStays) {
    struct Case {
        const char* what;
        nlohmann::json script;
        std::string logged;
    };
    // A 500 status logs its body after "\r\n"; a dropped connection logs nothing after it.
    const Case cases[] = {
        {"status 500", {{"status", 500}, {"body", "server error"}}, "check version failed, \r\nserver error"},
        {"dropped", {{"close", true}}, "check version failed, \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Copied so path and times can be added without touching the case table.
        nlohmann::json script = c.script;
        script["path"] = "/app/update";
        script["times"] = 1;
        ASSERT_TRUE(sm_test::StandInScript(script));
        UINT code = RunSettings([&](HWND settings) {
            if (!ui_test::ClickControl(caller_, settings, L"check")) return false;
            return WaitForLog(c.logged) && StillUsable(settings);
        });
        EXPECT_EQ(code, 1u);
    }
}

TEST_F(MainSettingsWndTest, AResultPageThatCannotBeAllocatedLeavesThePageUsable) {
    struct Case {
        size_t size;
        nlohmann::json reply;
        std::string logged;
    };
    const Case cases[] = {
        {sizeof(MainNoUpdateWnd), VersionReplyJson(sm::VersionNumber()),
         "create main no update window failed, no enough memory"},
        {sizeof(MainUpdateWnd), VersionReplyJson(sm::VersionNumber() + 1),
         "create main update window failed, no enough memory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        ASSERT_TRUE(ScriptVersionReply(c.reply));
        UINT code = RunSettings([&](HWND settings) {
            // Armed only after the settings page exists, so just the nothrow allocation of this
            // result page's size fails, not the settings page's own.
            g_failNothrowNewOfSize = c.size;
            bool failed = ui_test::ClickControl(caller_, settings, L"check") && WaitForLog(c.logged);
            // Disarmed before StillUsable, which must allocate a no-update page of the same size
            // as the first case's.
            g_failNothrowNewOfSize = 0;
            return failed && StillUsable(settings);
        });
        EXPECT_EQ(code, 1u);
    }
}

TEST_F(MainSettingsWndTest, AReplyAfterThePageClosedIsDropped) {
    // The reply is held for 1500 ms, so the page is closed while the request is still pending.
    ASSERT_TRUE(sm_test::StandInScript({{"method", "GET"},
                                        {"path", "/app/update"},
                                        {"times", 1},
                                        {"delay_ms", 1500},
                                        {"json", VersionReplyJson(sm::VersionNumber() + 1)}}));
    int freedBefore = SettingsPage::freed;
    UINT code = RunSettings([&](HWND settings) {
        if (!ui_test::ClickControl(caller_, settings, L"check")) return false;
        // The request has reached the stand-in, which holds its answer back.
        if (!sm_test::WaitUntil([] { return sm_test::StandInRequests().size() == 1; })) return false;
        return ui_test::ClickControl(caller_, settings, L"close") && ui_test::WaitGone(settings);
    });
    EXPECT_EQ(code, 1u);
    EXPECT_EQ(SettingsPage::freed, freedBefore + 1);
    // The late reply must be logged as dropped; Pump then gives any stray message time to open a
    // result page, which must not happen.
    ASSERT_TRUE(WaitForLog("version reply dropped, the settings page is gone"));
    dui_test::Pump(200);
    EXPECT_EQ(::FindWindowW(kUpdateClass, nullptr), nullptr);
    EXPECT_EQ(::FindWindowW(kNoUpdateClass, nullptr), nullptr);
}

TEST_F(MainSettingsWndTest, AReplyStillQueuedWhenThePageIsDestroyedIsFreedThere) {
    // Held back long enough for the UI thread to be inside the call below
    // when the reply comes.
    ASSERT_TRUE(sm_test::StandInScript({{"method", "GET"},
                                        {"path", "/app/update"},
                                        {"times", 1},
                                        {"delay_ms", 2000},
                                        {"json", VersionReplyJson(sm::VersionNumber() + 1)}}));
    bool queued = false;
    int freedBefore = SettingsPage::freed;
    RunSettings([&](HWND settings) {
        if (!ui_test::ClickControl(caller_, settings, L"check")) return false;
        // The click has been handled once the request is there; its answer
        // is still held back.
        if (!sm_test::WaitUntil([] { return sm_test::StandInRequests().size() == 1; })) return false;
        // On the UI thread: wait until the reply is in the queue, then destroy
        // the page before it is handled.
        caller_.Call([&] {
            MSG msg;
            sm_test::WaitUntil([&] {
                queued = ::PeekMessageW(&msg, settings, WM_VERSION_INFO, WM_VERSION_INFO, PM_NOREMOVE) != FALSE;
                return queued;
            });
            ::DestroyWindow(settings);
        });
        return ui_test::WaitGone(settings);
    });
    EXPECT_TRUE(queued);
    EXPECT_EQ(SettingsPage::freed, freedBefore + 1);
    EXPECT_EQ(sm_test::AccountLog().Count("1 version replies dropped, the settings page is closing"), 1);
    dui_test::Pump(200);
    EXPECT_EQ(::FindWindowW(kUpdateClass, nullptr), nullptr);
}

TEST_F(MainSettingsWndTest, ASecondReplyWhileAResultPageIsOpenIsDropped) {
    // Scripts are answered in order: the first check gets a newer version after 500 ms, the second
    // an equal version at once.
    ASSERT_TRUE(sm_test::StandInScript({{"method", "GET"},
                                        {"path", "/app/update"},
                                        {"times", 1},
                                        {"delay_ms", 500},
                                        {"json", VersionReplyJson(sm::VersionNumber() + 1)}}));
    ASSERT_TRUE(ScriptVersionReply(VersionReplyJson(sm::VersionNumber())));
    bool onlyUpdate = false;
    int freedBefore = SettingsPage::freed;
    UINT code = RunSettings([&](HWND settings) {
        // Two checks: the answers come one after the other, the first one late.
        if (!ui_test::ClickControl(caller_, settings, L"check")) return false;
        if (!ui_test::ClickControl(caller_, settings, L"check")) return false;
        HWND update = ui_test::WaitForWindow(kUpdateClass, 15000);
        // The update page from the first answer must show and the second answer must be logged as
        // dropped while it is open.
        if (!update || !WaitForLog("version reply dropped, a result page is open")) return false;
        onlyUpdate = ::FindWindowW(kNoUpdateClass, nullptr) == nullptr && ::IsWindowVisible(update);
        return ui_test::ClickControl(caller_, update, L"close") && ui_test::WaitGone(update) &&
               ui_test::WaitGone(settings);
    });
    EXPECT_EQ(code, 1u);
    EXPECT_TRUE(onlyUpdate);
    EXPECT_EQ(SettingsPage::freed, freedBefore + 1);
    // Both checks reached the server even though only one answer was used.
    EXPECT_EQ(sm_test::StandInRequests().size(), 2u);
}

// The settings page's own skin with its legal links moved to the recorder's
// scheme.
class SettingsWithTestLinks : public MainSettingsWnd {
  protected:
    // Points the page at main/test_links.xml, written by the legal-links test with its link base
    // replaced.
    LPCWSTR GetSkinFile() const override { return L"main/test_links.xml"; }
};

// Screen point inside the first link of a Text control, found on the UI thread.
POINT LinkPoint(const ui_test::UiCaller& caller, HWND hwnd, LPCWSTR name) {
    // Stays {-1, -1} when the control is missing or no point of it hits link 0, which callers
    // treat as failure.
    POINT found{-1, -1};
    caller.Call([&] {
        auto* wnd = dynamic_cast<CommonWnd*>(DuiLib::CWindowWnd::FromHandle(hwnd));
        auto* text = wnd ? dynamic_cast<DuiLib::CTextUI*>(wnd->GetPaintManager().FindControl(name)) : nullptr;
        if (!text) return;
        const RECT& rc = text->GetPos();
        // Scans the control's rectangle every two pixels and takes the first point where LinkAt
        // returns 0, the first link, nudged one pixel inward and turned into screen coordinates
        // for a real click.
        for (int y = rc.top; y < rc.bottom && found.x < 0; y += 2) {
            for (int x = rc.left; x < rc.right; x += 2) {
                if (text->LinkAt(POINT{x, y}) != 0) continue;
                found = POINT{x + 1, y + 1};
                ::ClientToScreen(hwnd, &found);
                break;
            }
        }
    });
    return found;
}

TEST_F(MainSettingsWndTest, LegalLinksOpenTheirPagesInTheBrowser) {
    std::string skin = sm_test::ReadFileBytes(ui_test::ResourceDir() + L"main\\settings.xml");
    const std::string real = ui_test::kLegalPagesBase;
    for (size_t at = skin.find(real); at != std::string::npos; at = skin.find(real, at)) {
        skin.replace(at, real.size(), "https://agreement.example/");
    }
    ASSERT_TRUE(sm_test::WriteFileBytes(ui_test::ResourceDir() + L"main\\test_links.xml", skin));
    const std::wstring output = sm::ExeDir() + L"\\opened_url.txt";
    sm_test::PrivateUrlScheme scheme(L"https", output);
    ASSERT_TRUE(scheme.Ok());
    std::string opened[2];
    const wchar_t* links[] = {L"protocol", L"policy"};
    // CountedPage wraps the subclass so the same RunSettings and close checks apply to the test
    // skin.
    UINT code = RunSettings<ui_test::CountedPage<SettingsWithTestLinks>>([&](HWND settings) {
        for (int i = 0; i < 2; ++i) {
            ::DeleteFileW(output.c_str());
            POINT pt = LinkPoint(caller_, settings, links[i]);
            if (pt.x < 0) return false;
            dui_test::Click(pt);
            sm_test::WaitUntil([&] {
                opened[i] = sm_test::ReadFileBytes(output);
                return !opened[i].empty();
            });
        }
        return ui_test::ClickControl(caller_, settings, L"close") && ui_test::WaitGone(settings);
    });
    ::DeleteFileW(output.c_str());
    EXPECT_EQ(code, 1u);
    // The protocol link opens user.html and the policy link privacy.html under the replaced base.
    EXPECT_EQ(opened[0], "https://agreement.example/user.html");
    EXPECT_EQ(opened[1], "https://agreement.example/privacy.html");
}

}  // namespace
