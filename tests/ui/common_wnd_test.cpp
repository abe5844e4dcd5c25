// The common window shape on real windows: the skin built at creation with
// its controls found by type, the caption hit test answered to WM_NCHITTEST,
// a skin that cannot be built ending the message loop, and the notifier
// registered at creation and removed when the window is destroyed.

#include "ui/common_wnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/duilib/dui_test_window.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_files.h"
#include "tests/ui/ui_test_util.h"

namespace {

using DuiLib::CButtonUI;
using DuiLib::CLabelUI;

// The caption covers the full width and the top 40 rows, with 6-pixel sizing bands on every side.
// The bar holds one control of each class the hit test treats differently.
const char kFrameSkin[] =
    u8R"(<?xml version="1.0" encoding="utf-8"?>
<Window size="300,200" caption="0,0,0,40" sizebox="6,6,6,6">
  <VerticalLayout bkcolor="#FFFFFFFF">
    <HorizontalLayout name="bar" height="40">
      <Label name="title" width="100" text="标题"/>
      <Button name="btn" width="50" text="按钮"/>
      <Option name="opt" width="50" text="选项"/>
      <Text name="txt" width="50" text="文本"/>
      <Control name="rest"/>
    </HorizontalLayout>
    <Button name="body" text="正文"/>
  </VerticalLayout>
</Window>)";

// Records each notification as "type:name", for example "click:body". InitWindow looks up controls
// by type so that wrong-type and missing names can be checked to come back null.
class FrameWnd : public CommonWnd {
  public:
    explicit FrameWnd(const wchar_t* skin) : skin_(skin) {}
    // The window is destroyed only if it still exists, since some tests destroy it themselves.
    ~FrameWnd() override {
        if (::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
    }
    LPCWSTR GetWindowClassName() const override { return L"sunmere_test_frame_wnd"; }
    void Notify(DuiLib::TNotifyUI& msg) override {
        notes.push_back(msg.sType.Str() + L":" + msg.pSender->GetName().Str());
    }

    CButtonUI* btnAsButton = nullptr;
    CButtonUI* titleAsButton = nullptr;
    CLabelUI* btnAsLabel = nullptr;
    CLabelUI* missing = nullptr;
    int initCalls = 0;
    std::vector<std::wstring> notes;

  protected:
    LPCWSTR GetSkinFile() const override { return skin_; }
    void InitWindow() override {
        ++initCalls;
        btnAsButton = FindControlAs<CButtonUI>(L"btn");
        titleAsButton = FindControlAs<CButtonUI>(L"title");
        btnAsLabel = FindControlAs<CLabelUI>(L"btn");
        missing = FindControlAs<CLabelUI>(L"nothing");
    }

  private:
    const wchar_t* skin_;
};

class CommonWndTest : public ::testing::Test {
  protected:
    // Writes the skin once under the resource directory, so the relative path "test/frame.xml"
    // passed to FrameWnd resolves to it.
    static void SetUpTestSuite() {
        ui_test::UseProgramResources();
        ::CreateDirectoryW((ui_test::ResourceDir() + L"test").c_str(), nullptr);
        ASSERT_TRUE(sm_test::WriteFileBytes(ui_test::ResourceDir() + L"test\\frame.xml", kFrameSkin));
    }

    // Creates and shows the window at (100, 100).
    static bool Open(FrameWnd& wnd) {
        // The width and height of 0 are replaced by the skin's 300x200, as the creation test
        // checks.
        if (!wnd.Create(nullptr, L"frame", WS_POPUP, 0, 100, 100, 0, 0)) return false;
        wnd.ShowWindow(true, true);
        dui_test::Pump(100);
        return true;
    }

    static POINT ToScreen(FrameWnd& wnd, POINT client) {
        ::ClientToScreen(wnd.GetHWND(), &client);
        return client;
    }

    // WM_NCHITTEST carries screen coordinates in lParam, so the client point is converted first.
    static LRESULT HitAt(FrameWnd& wnd, POINT client) {
        client = ToScreen(wnd, client);
        return ::SendMessageW(wnd.GetHWND(), WM_NCHITTEST, 0, MAKELPARAM(client.x, client.y));
    }

    // The control's centre in client coordinates, taken from its laid-out position; the name must
    // exist in the skin.
    static POINT Centre(FrameWnd& wnd, const wchar_t* name) {
        const RECT& rc = wnd.GetPaintManager().FindControl(name)->GetPos();
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
};

TEST_F(CommonWndTest, CreationBuildsTheSkinAndFindsControlsByType) {
    FrameWnd wnd(L"test/frame.xml");
    ASSERT_TRUE(Open(wnd));
    EXPECT_EQ(wnd.initCalls, 1);
    ASSERT_NE(wnd.GetPaintManager().GetRoot(), nullptr);
    EXPECT_EQ(wnd.btnAsButton, wnd.GetPaintManager().FindControl(L"btn"));
    EXPECT_EQ(wnd.btnAsLabel, wnd.GetPaintManager().FindControl(L"btn"));  // a button is a label
    EXPECT_EQ(wnd.titleAsButton, nullptr);                                 // a label is no button
    EXPECT_EQ(wnd.missing, nullptr);
    RECT rc;
    ::GetWindowRect(wnd.GetHWND(), &rc);
    EXPECT_EQ(rc.right - rc.left, 300);
    EXPECT_EQ(rc.bottom - rc.top, 200);
}

TEST_F(CommonWndTest, NcHitTestAnswersTheCaptionHitTest) {
    FrameWnd wnd(L"test/frame.xml");
    ASSERT_TRUE(Open(wnd));
    struct Case {
        const char* what;
        POINT client;
        LRESULT expected;
    };
    // The control centres lie at row 20, inside the caption and clear of the 6-pixel bands.
    // (296,100) falls in the right band of columns 294–299, and (150,194) falls in the bottom band
    // of rows 194–199.
    const Case cases[] = {
        {"label in the caption", Centre(wnd, L"title"), HTCAPTION},
        {"button in the caption", Centre(wnd, L"btn"), HTCLIENT},
        {"option in the caption", Centre(wnd, L"opt"), HTCLIENT},
        {"text in the caption", Centre(wnd, L"txt"), HTCLIENT},
        {"plain control in the caption", Centre(wnd, L"rest"), HTCAPTION},
        {"body", Centre(wnd, L"body"), HTCLIENT},
        {"top-left corner", {1, 1}, HTTOPLEFT},
        {"top band", {150, 5}, HTTOP},
        {"right band", {296, 100}, HTRIGHT},
        {"bottom-right corner", {299, 199}, HTBOTTOMRIGHT},
        {"bottom band", {150, 194}, HTBOTTOM},
        {"left band", {0, 100}, HTLEFT},
    };
    for (const Case& c : cases) EXPECT_EQ(HitAt(wnd, c.client), c.expected) << c.what;

    ::ShowWindow(wnd.GetHWND(), SW_MAXIMIZE);
    dui_test::Pump(100);
    ASSERT_TRUE(::IsZoomed(wnd.GetHWND()));
    RECT client;
    ::GetClientRect(wnd.GetHWND(), &client);
    EXPECT_EQ(HitAt(wnd, POINT{1, 1}), HTCAPTION) << "the title reaches the corner of a maximised window";
    EXPECT_EQ(HitAt(wnd, POINT{client.right - 1, client.bottom / 2}), HTCLIENT);
    EXPECT_EQ(HitAt(wnd, POINT{client.right - 1, client.bottom - 1}), HTCLIENT);
    EXPECT_EQ(HitAt(wnd, Centre(wnd, L"btn")), HTCLIENT);
}

TEST_F(CommonWndTest, NotificationsReachTheWindowUntilItIsDestroyed) {
    FrameWnd wnd(L"test/frame.xml");
    ASSERT_TRUE(Open(wnd));
    ::SetForegroundWindow(wnd.GetHWND());
    dui_test::Click(ToScreen(wnd, Centre(wnd, L"body")));
    ASSERT_TRUE(dui_test::PumpUntil([&] {
        for (const auto& n : wnd.notes)
            if (n == L"click:body") return true;
        return false;
    }));
    ::DestroyWindow(wnd.GetHWND());
    // Removed on WM_DESTROY: a second removal finds nothing.
    EXPECT_FALSE(wnd.GetPaintManager().RemoveNotifier(&wnd));
}

TEST_F(CommonWndTest, ASkinThatCannotBeBuiltWarnsAndEndsTheMessageLoop) {
    // One skin file is absent and the other is malformed XML, with its tags never closed.
    const wchar_t* skins[] = {L"test/missing.xml", L"test/broken.xml"};
    ASSERT_TRUE(sm_test::WriteFileBytes(ui_test::ResourceDir() + L"test\\broken.xml", "<Window><VerticalLayout>"));
    for (const wchar_t* skin : skins) {
        sm_test::LogCapture log;
        FrameWnd wnd(skin);
        // Create still succeeds, but InitWindow never runs and no root control is built.
        ASSERT_TRUE(wnd.Create(nullptr, L"frame", WS_POPUP, 0, 100, 100, 0, 0));
        EXPECT_EQ(wnd.initCalls, 0);
        EXPECT_EQ(wnd.GetPaintManager().GetRoot(), nullptr);
        std::string expected = "create window failed, skin " +
                               std::string(skin == skins[0] ? "test/missing.xml" : "test/broken.xml") +
                               " cannot be built";
        EXPECT_EQ(log.Count(expected), 1);
        MSG msg;
        // The failure posts WM_QUIT with exit code 0. Removing it here keeps it from ending a
        // later message loop.
        ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
        EXPECT_EQ(msg.wParam, 0u);
        // The notifier was never registered.
        EXPECT_FALSE(wnd.GetPaintManager().RemoveNotifier(&wnd));
    }
}

}  // namespace
