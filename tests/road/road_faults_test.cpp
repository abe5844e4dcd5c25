// The program under faults of the services from outside: the stand-in not
// there, slower than every time-out, answering garbage, or a megabyte of it.
// The program starts, keeps answering, shows the failed login where the user
// acted, ends through its quit path, its settings file stays whole, and its
// log quotes no reply whole.

#include <gtest/gtest.h>

#include <string>

#include "tests/config/settings_test_util.h"
#include "tests/road/road_program.h"
#include "tests/support/standin.h"
#include "tests/ui/ui_test_util.h"

namespace {

enum class Fault { kStopped, kSlow, kGarbage, kHuge };

struct FaultCase {
    const char* what;
    Fault fault;
};

const FaultCase kFaults[] = {
    {"the services are not there", Fault::kStopped},
    {"the services answer later than every time-out", Fault::kSlow},
    {"the services answer garbage", Fault::kGarbage},
    {"the services answer a megabyte of garbage", Fault::kHuge},
};

// A JSON string that never ends: the parser's own message quotes all of it.
const std::string kHugeReply = "{\"code\":\"" + std::string(1 << 20, 'x');

// Every path of the API server and of the online services the program uses.
const char* const kPaths[] = {
    "/config/get",   "/banner/list", "/app/update", "/user/info",       "/sms/send/code",           "/login/sms",
    "/trans/report", "/ocrapi",      "/api",        "/oauth/2.0/token", "/rest/2.0/ocr/v1/general", "/"};

// A saved token is left out: the token login's failure would open its box
// before the user acts.
const char kSettings[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sunmere><user><token></token></user><conf>"
    "<lang><src>eng</src><dst>spa</dst></lang><region><left>70</left><top>130</top><right>690</right>"
    "<bottom>310</bottom></region><engine>horizontal</engine><effect>cover</effect><shortcut>"
    "<translate>ctrl+alt+t</translate><region>ctrl+alt+r</region></shortcut><tip>true</tip></conf></sunmere>\n";

// Sets the fault up; the variables the program must see for it.
std::vector<std::pair<std::wstring, std::wstring>> Arrange(Fault fault) {
    if (fault == Fault::kStopped) {
        // Nothing listens on port 1 of loopback: every connection is refused.
        const std::wstring none = L"http://127.0.0.1:1";
        return {{L"SUNMERE_API_BASE", none},
                {L"SUNMERE_BAIDU_BASE", none},
                {L"SUNMERE_YOUDAO_BASE", none},
                {L"SUNMERE_VOLC_BASE", none}};
    }
    for (const char* path : kPaths) {
        nlohmann::json script = {{"path", path}};
        if (fault == Fault::kSlow) {
            script["delay_ms"] = 25000;
            script["json"] = {{"code", 0}, {"msg", "ok"}};
        } else if (fault == Fault::kGarbage) {
            script["body"] = "<html>}{ not what was asked \x01\x02";
        } else {
            script["body"] = kHugeReply;
        }
        EXPECT_TRUE(sm_test::StandInScript(script)) << path;
    }
    return {};
}

TEST(RoadFaultsTest, TheProgramStaysResponsiveShowsTheFailureAndEndsWithItsSettingsWhole) {
    ui_test::UseProgramResources();
    for (const FaultCase& c : kFaults) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(sm_test::StandInReset());
        road::Program program;
        program.PrepareFiles(kSettings);
        const std::string before = sm_test::FlatOf(kSettings);
        ASSERT_TRUE(program.Start(Arrange(c.fault)));

        HWND main = road::WaitVisible(L"sunmere_main_wnd", 30000);
        ASSERT_NE(main, nullptr) << "no main window";
        EXPECT_TRUE(program.Answers(main));

        ASSERT_TRUE(road::ClickSkinControl(main, L"main/ui.xml", L"login"));
        HWND login = road::WaitVisible(L"sunmere_login_wnd");
        const std::string shot = "fault-" + std::to_string(static_cast<int>(c.fault));
        ASSERT_NE(login, nullptr) << "no login window\n" << program.Log();
        ASSERT_EQ(road::SignInByPhone(login, L"13800138000", L"246810", shot + "-login"), "");
        HWND box = road::WaitVisible(L"sunmere_common_msgbox_wnd", 30000);
        ASSERT_NE(box, nullptr) << "the failed login shows no box";
        road::Screenshot(shot + "-failed");
        EXPECT_TRUE(program.Answers(main));
        EXPECT_NE(program.Log().find("login failed, "), std::string::npos) << program.Log();
        ASSERT_TRUE(road::ConfirmBox(box));
        EXPECT_TRUE(program.Answers(main));

        // The quit path: the message loop ends and shut-down runs in order.
        ASSERT_TRUE(::PostThreadMessageW(program.ThreadId(), WM_QUIT, 0, 0));
        EXPECT_EQ(program.WaitExit(40000), 0u);
        const std::string log = program.Log();
        EXPECT_NE(log.find("msg loop end"), std::string::npos) << log;
        EXPECT_NE(log.find("log uninit ok"), std::string::npos) << log;
        EXPECT_EQ(sm_test::FlatOf(program.Settings()), before);
        if (c.fault == Fault::kHuge) {
            // Every reply was logged where it failed, each cut to a few KiB.
            EXPECT_LT(log.size(), 256u * 1024) << "whole replies in the log";
            EXPECT_NE(log.find("...(cut, " + std::to_string(kHugeReply.size()) + " bytes in all)"), std::string::npos);
        }
    }
}

}  // namespace
