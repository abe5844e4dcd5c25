// The two-button message box driven by real clicks: its window and captions,
// each way out closing with code 1 and running only its own action, once the
// box is gone and before Show returns, and the box freed with what it held.

#include "ui/common_msgbox2_wnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/duilib/dui_test_window.h"
#include "tests/ui/ui_test_util.h"

namespace {

// The class name the box window registers; the driver thread finds the box by it.
const wchar_t kBoxClass[] = L"sunmere_common_msgbox2_wnd";
const char kOpenerSkin[] = u8R"(<Window size="600,400"><VerticalLayout bkcolor="#FFF5F7FA"/></Window>)";

// SetUp zeroes LiveToken's count so each test can check that the actions handed to the box were
// released. TearDown calls LeftUp before closing the opener.
class MsgBox2Test : public ::testing::Test {
  protected:
    void SetUp() override {
        ui_test::UseProgramResources();
        ui_test::LiveToken::live = 0;
        opener_ = std::make_unique<dui_test::TestWindow>(kOpenerSkin);
        ASSERT_TRUE(opener_->Open(200, 150));
    }
    void TearDown() override {
        dui_test::LeftUp();
        opener_.reset();
    }

    HWND Opener() const { return opener_->GetHWND(); }

    std::unique_ptr<dui_test::TestWindow> opener_;
    ui_test::UiCaller caller_;
    ui_test::CloseRecorder closes_;
};

// Texts the driver thread reads while the box is up; they are compared on this thread only after
// Join.
struct Seen {
    std::wstring windowText, title, message, ok, cancel;
};

TEST_F(MsgBox2Test, EachWayOutRunsOnlyItsOwnAction) {
    struct Case {
        const wchar_t* button;
        const char* action;
    };
    const Case cases[] = {{L"ok", "onOk"}, {L"cancel", "onCancel"}, {L"close", "onClose"}};
    for (const Case& c : cases) {
        std::vector<std::string> events;
        HWND box = nullptr;
        // Starts true and is ANDed in every action that runs, so it ends false if any action ran
        // while the box window still existed.
        bool boxGone = true;
        Seen seen;
        // The driver runs beside the blocked Show, reading controls through caller_. It returns
        // false if the box never appears, the click fails or the box does not go away.
        ui_test::Driver driver([&] {
            box = ui_test::WaitForWindow(kBoxClass);
            if (!box) return false;
            wchar_t text[64] = {};
            ::GetWindowTextW(box, text, 64);
            seen.windowText = text;
            seen.title = ui_test::ControlText(caller_, box, L"title");
            seen.message = ui_test::ControlText(caller_, box, L"msg");
            seen.ok = ui_test::ControlText(caller_, box, L"ok");
            seen.cancel = ui_test::ControlText(caller_, box, L"cancel");
            return ui_test::ClickControl(caller_, box, c.button) && ui_test::WaitGone(box);
        });
        size_t closesBefore = closes_.Closes().size();
        {
            // Each action holds a copy of this token for as long as the box keeps it. Once the
            // block ends, a live count of 0 shows the box freed all three actions.
            ui_test::LiveToken token;
            auto action = [&, token](const char* name) {
                return [&, token, name] {
                    events.push_back(name);
                    boxGone = boxGone && !::IsWindow(box);
                };
            };
            // Show blocks until the box has closed and the chosen action has run. The arguments
            // are the title, the message, the ok text, the ok action, the cancel text, the cancel
            // action and the close action.
            CommonMsgBox2Wnd::Show(Opener(), L"快捷键", L"检测到您的快捷键被占用：触发翻译", L"关闭", action("onOk"),
                                   L"重新设置", action("onCancel"), action("onClose"));
        }
        // Pushed only after Show returns, so the expected {action, "returned"} proves the action
        // ran before Show returned.
        events.push_back("returned");
        ASSERT_TRUE(driver.Join()) << c.action;
        EXPECT_EQ(events, (std::vector<std::string>{c.action, "returned"}));
        EXPECT_TRUE(boxGone) << c.action << " ran while the box was still there";
        EXPECT_EQ(seen.windowText, L"森湄翻译-对话框2");
        EXPECT_EQ(seen.title, L"快捷键");
        EXPECT_EQ(seen.message, L"检测到您的快捷键被占用：触发翻译");
        EXPECT_EQ(seen.ok, L"关闭");
        EXPECT_EQ(seen.cancel, L"重新设置");
        ASSERT_EQ(closes_.Closes().size(), closesBefore + 1);
        EXPECT_EQ(closes_.Closes().back().hwnd, box);
        // Every way out, the close button included, ends the box with code 1.
        EXPECT_EQ(closes_.Closes().back().code, 1u);
        EXPECT_EQ(ui_test::LiveToken::live, 0) << "the box freed its three actions";
    }
}

// Empty button texts leave the skin's own captions in place. A null action means clicking that way
// out closes the box and runs nothing.
TEST_F(MsgBox2Test, EmptyTextsKeepTheSkinsCaptionsAndEmptyActionsAreSkipped) {
    const wchar_t* buttons[] = {L"ok", L"cancel", L"close"};
    for (const wchar_t* button : buttons) {
        std::vector<std::string> events;
        Seen seen;
        ui_test::Driver driver([&] {
            HWND box = ui_test::WaitForWindow(kBoxClass);
            if (!box) return false;
            seen.ok = ui_test::ControlText(caller_, box, L"ok");
            seen.cancel = ui_test::ControlText(caller_, box, L"cancel");
            return ui_test::ClickControl(caller_, box, button) && ui_test::WaitGone(box);
        });
        // Only onCancel is set: the other ways out run nothing.
        CommonMsgBox2Wnd::Show(
            Opener(), L"提示", L"确认退出登录？", L"", nullptr, L"", [&] { events.push_back("onCancel"); }, nullptr);
        ASSERT_TRUE(driver.Join());
        EXPECT_EQ(seen.ok, L"确定");
        EXPECT_EQ(seen.cancel, L"取消");
        std::vector<std::string> expected;
        // Only the cancel button has an action, so it is the only click that should leave an
        // event.
        if (std::wstring(button) == L"cancel") expected.push_back("onCancel");
        EXPECT_EQ(events, expected);
        EXPECT_EQ(closes_.Closes().back().code, 1u);
    }
}

}  // namespace
