// The one-button message box driven by real clicks: its window, texts and
// skin captions, both ways out closing with code 1, the action run once the
// box is gone and before Show returns, and the box freed with what it held.

#include "ui/common_msgbox_wnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/duilib/dui_test_window.h"
#include "tests/ui/ui_test_util.h"

namespace {

// The class name by which the driver finds the one-button box.
const wchar_t kBoxClass[] = L"sunmere_common_msgbox_wnd";
const char kOpenerSkin[] = u8R"(<Window size="600,400"><VerticalLayout bkcolor="#FFF5F7FA"/></Window>)";

class MsgBoxTest : public ::testing::Test {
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
    // Shared by the action and the code after Show, to record the order in which they ran.
    std::vector<std::string> events_;
};

TEST_F(MsgBoxTest, OkShowsTheTextsAndRunsTheActionOnceTheBoxIsGone) {
    HWND box = nullptr;
    std::wstring title, message, ok, windowText, className;
    bool boxGoneInAction = false;
    // Runs on another thread while Show blocks this one. It reads the texts, clicks ok and waits
    // for the box window to be destroyed.
    ui_test::Driver driver([&] {
        box = ui_test::WaitForWindow(kBoxClass);
        if (!box) return false;
        wchar_t text[64] = {};
        ::GetWindowTextW(box, text, 64);
        windowText = text;
        ::GetClassNameW(box, text, 64);
        className = text;
        // Read on the UI thread through messages sent from here while the box runs.
        title = ui_test::ControlText(caller_, box, L"title");
        message = ui_test::ControlText(caller_, box, L"msg");
        ok = ui_test::ControlText(caller_, box, L"ok");
        return ui_test::ClickControl(caller_, box, L"ok") && ui_test::WaitGone(box);
    });
    // The test's own token outlives Show. That is why the count is expected to be 1 afterwards:
    // only the box's copy has been freed.
    ui_test::LiveToken token;
    CommonMsgBoxWnd::Show(Opener(), L"提示", L"设置翻译区域后方可进行翻译操作", L"立即设置", [&, token] {
        events_.push_back("onOk");
        // False would mean the action ran while the box window still existed.
        boxGoneInAction = !::IsWindow(box);
    });
    events_.push_back("returned");
    ASSERT_TRUE(driver.Join());
    EXPECT_EQ(windowText, L"森湄翻译-对话框");
    EXPECT_EQ(className, kBoxClass);
    EXPECT_EQ(title, L"提示");
    EXPECT_EQ(message, L"设置翻译区域后方可进行翻译操作");
    EXPECT_EQ(ok, L"立即设置");
    EXPECT_EQ(events_, (std::vector<std::string>{"onOk", "returned"}));
    EXPECT_TRUE(boxGoneInAction);
    ASSERT_EQ(closes_.Closes().size(), 1u);
    EXPECT_EQ(closes_.Closes()[0].hwnd, box);
    EXPECT_EQ(closes_.Closes()[0].code, 1u);
    EXPECT_EQ(ui_test::LiveToken::live, 1) << "the box freed its copy of the action";
    // The opener is enabled again once the box has closed.
    EXPECT_TRUE(::IsWindowEnabled(Opener()));
}

TEST_F(MsgBoxTest, EveryWayOutClosesWithCodeOneAndOnlyOkRunsTheAction) {
    struct Case {
        const wchar_t* button;
        std::vector<std::string> expected;
    };
    // The close button closes the box without running the action, so only "returned" is recorded.
    // Ok runs the action before Show returns.
    const Case cases[] = {{L"close", {"returned"}}, {L"ok", {"onOk", "returned"}}};
    for (const Case& c : cases) {
        events_.clear();
        size_t closesBefore = closes_.Closes().size();
        std::wstring ok;
        ui_test::Driver driver([&] {
            HWND box = ui_test::WaitForWindow(kBoxClass);
            if (!box) return false;
            ok = ui_test::ControlText(caller_, box, L"ok");
            return ui_test::ClickControl(caller_, box, c.button) && ui_test::WaitGone(box);
        });
        {
            // Scoped so that the test's token is gone too, and a count of 0 then shows the box
            // dropped its copy in both cases.
            ui_test::LiveToken token;
            CommonMsgBoxWnd::Show(Opener(), L"提示", L"获取原文失败", L"", [&, token] { events_.push_back("onOk"); });
        }
        events_.push_back("returned");
        ASSERT_TRUE(driver.Join());
        EXPECT_EQ(ok, L"确定") << "an empty text keeps the skin's caption";
        EXPECT_EQ(events_, c.expected);
        ASSERT_EQ(closes_.Closes().size(), closesBefore + 1);
        EXPECT_EQ(closes_.Closes().back().code, 1u);
        EXPECT_EQ(ui_test::LiveToken::live, 0);
    }
}

// A null action: clicking ok still closes the box, and no box of this class is left afterwards.
TEST_F(MsgBoxTest, NoActionIsNoAction) {
    ui_test::Driver driver([&] {
        HWND box = ui_test::WaitForWindow(kBoxClass);
        return box && ui_test::ClickControl(caller_, box, L"ok") && ui_test::WaitGone(box);
    });
    CommonMsgBoxWnd::Show(Opener(), L"提示", L"设置翻译区域成功", L"", nullptr);
    EXPECT_TRUE(driver.Join());
    EXPECT_EQ(::FindWindowW(kBoxClass, nullptr), nullptr);
}

TEST_F(MsgBoxTest, AnActionMayOpenTheNextBox) {
    HWND first = nullptr;
    bool firstGoneInAction = false;
    ui_test::Driver driver([&] {
        first = ui_test::WaitForWindow(kBoxClass);
        if (!first || !ui_test::ClickControl(caller_, first, L"ok") || !ui_test::WaitGone(first)) return false;
        HWND second = ui_test::WaitForWindow(kBoxClass);
        // The second box must be a new window, opened from inside the first box's action.
        if (!second || second == first) return false;
        std::wstring message = ui_test::ControlText(caller_, second, L"msg");
        if (message != L"第二个") return false;
        return ui_test::ClickControl(caller_, second, L"ok") && ui_test::WaitGone(second);
    });
    {
        ui_test::LiveToken token;
        CommonMsgBoxWnd::Show(Opener(), L"提示", L"第一个", L"", [&, token] {
            events_.push_back("first onOk");
            firstGoneInAction = !::IsWindow(first);
            // This nested Show blocks inside the first action until the second box closes. So
            // "second onOk" and "second returned" come before "first returned".
            CommonMsgBoxWnd::Show(Opener(), L"提示", L"第二个", L"", [&, token] { events_.push_back("second onOk"); });
            events_.push_back("second returned");
        });
    }
    events_.push_back("first returned");
    ASSERT_TRUE(driver.Join());
    EXPECT_TRUE(firstGoneInAction);
    EXPECT_EQ(events_, (std::vector<std::string>{"first onOk", "second onOk", "second returned", "first returned"}));
    // Both actions, including the inner one holding a copy of the outer copy, were freed.
    EXPECT_EQ(ui_test::LiveToken::live, 0);
    EXPECT_TRUE(::IsWindowEnabled(Opener()));
}

}  // namespace
