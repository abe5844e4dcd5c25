// Real mouse and keyboard input (SendInput) to a real window gives the
// notifications with the right sender, type, wParam and lParam.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "duilib/UIlib.h"
#include "tests/duilib/dui_test_window.h"

namespace {

using namespace DuiLib;
using dui_test::Note;
using dui_test::NotesOf;

// The skin is a 400x300 window with a 10-pixel inset and rows 32 high. It holds two buttons, a
// disabled button, a plain label, an HTML text with two links, a group of three options plus one
// lone option, a three-item combo, two edits, and a blank control filling the rest.
const char kSkin[] =
    u8R"(<Window size="400,300">
  <VerticalLayout name="root" bkcolor="#FFFFFFFF" inset="10,10,10,10" childpadding="8">
    <HorizontalLayout height="32" childpadding="8">
      <Button name="a" width="80" text="A" bkcolor="#FF2F6BFF"/>
      <Button name="b" width="80" text="B" bkcolor="#FF2F6BFF"/>
      <Button name="off" width="80" text="off" enabled="false"/>
      <Label name="plain" width="80" text="label"/>
    </HorizontalLayout>
    <Text name="links" height="32" showhtml="true" text="{a https://one.example/}first{/a}  and  {a https://two.example/p?q=1}second{/a}"/>
    <HorizontalLayout height="32" childpadding="8">
      <Option name="o1" width="60" text="one" group="g" selected="true"/>
      <Option name="o2" width="60" text="two" group="g"/>
      <Option name="o3" width="60" text="three" group="g"/>
      <Option name="solo" width="60" text="solo"/>
    </HorizontalLayout>
    <HorizontalLayout height="32" childpadding="8">
      <Combo name="lang" width="150" bordercolor="#FFDADDE3" bordersize="1" selectedid="0">
        <ListLabelElement text="中文" userdata="zh"/>
        <ListLabelElement text="English" userdata="en"/>
        <ListLabelElement text="日本語" userdata="ja"/>
      </Combo>
      <Edit name="phone" width="150" prompt="phone" numberonly="true" maxchar="11" bordercolor="#FFDADDE3" bordersize="1"/>
      <Edit name="code" width="100" bordercolor="#FFDADDE3" bordersize="1"/>
    </HorizontalLayout>
    <Control name="blank"/>
  </VerticalLayout>
</Window>)";

// Each test opens a real window at screen position 100,100 and drives it with real input.
// Notifications land in `wnd_->notes`.
class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        wnd_ = std::make_unique<dui_test::TestWindow>(kSkin);
        ASSERT_TRUE(wnd_->Open(100, 100));
        // Notifications raised while the window opens are cleared, so each test sees only what its
        // own input causes.
        wnd_->notes.clear();
    }
    void TearDown() override {
        // Releasing the left button first means a test that stopped between press and release
        // leaves no held button for the next test.
        dui_test::LeftUp();
        wnd_.reset();
    }
    std::unique_ptr<dui_test::TestWindow> wnd_;
};

TEST_F(InputTest, ClickOnAnEnabledButtonNotifiesClickFromIt) {
    dui_test::Click(wnd_->ScreenCentre(L"a"));
    // Input arrives asynchronously, so messages are pumped until the condition holds. The result
    // is false if it never does, which fails the test here instead of waiting forever.
    ASSERT_TRUE(dui_test::PumpUntil([&] { return !NotesOf(wnd_->notes, L"click").empty(); }));
    std::vector<Note> clicks = NotesOf(wnd_->notes, L"click");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].sender, L"a");
    EXPECT_EQ(clicks[0].control, wnd_->Find(L"a"));
    // A plain click carries zero in both `wParam` and `lParam`.
    EXPECT_EQ(clicks[0].wParam, 0u);
    EXPECT_EQ(clicks[0].lParam, 0);
}

TEST_F(InputTest, AQuickSecondClickIsAClickToo) {
    int downs = 0, doubles = 0;
    // The hook only counts messages and returns false for each one. The two clicks still arrive,
    // which the wait below checks.
    wnd_->onMessage = [&](UINT msg, WPARAM, LPARAM, LRESULT&) {
        downs += msg == WM_LBUTTONDOWN ? 1 : 0;
        doubles += msg == WM_LBUTTONDBLCLK ? 1 : 0;
        return false;
    };
    dui_test::MoveMouse(wnd_->ScreenCentre(L"a"));
    dui_test::LeftDown();
    dui_test::LeftUp();
    dui_test::LeftDown();
    dui_test::LeftUp();
    ASSERT_TRUE(dui_test::PumpUntil([&] { return NotesOf(wnd_->notes, L"click").size() == 2; }));
    // Two quick press-and-release pairs arrive as two ordinary presses, never as a double-click
    // message, so each one counts as a click.
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(doubles, 0);
}

TEST_F(InputTest, PressAndReleaseOnDifferentControlsIsNoClick) {
    struct Case {
        const wchar_t* press;
        const wchar_t* release;
    };
    // The cases cover button to button, button to label, and label to button.
    const Case cases[] = {{L"a", L"b"}, {L"b", L"plain"}, {L"plain", L"a"}};
    for (const Case& c : cases) {
        wnd_->notes.clear();
        dui_test::MoveMouse(wnd_->ScreenCentre(c.press));
        dui_test::LeftDown();
        dui_test::MoveMouse(wnd_->ScreenCentre(c.release));
        dui_test::LeftUp();
        // The absence of a notification cannot be waited for, so a fixed 100-millisecond pump is
        // used before looking.
        dui_test::Pump(100);
        EXPECT_TRUE(NotesOf(wnd_->notes, L"click").empty());
    }
    // Leaving the button and coming back before the release is a click.
    wnd_->notes.clear();
    // The press and the release are both on "a", with a detour over "b" in between; only where the
    // release lands matters for the click.
    dui_test::MoveMouse(wnd_->ScreenCentre(L"a"));
    dui_test::LeftDown();
    dui_test::MoveMouse(wnd_->ScreenCentre(L"b"));
    dui_test::MoveMouse(wnd_->ScreenCentre(L"a"));
    dui_test::LeftUp();
    ASSERT_TRUE(dui_test::PumpUntil([&] { return !NotesOf(wnd_->notes, L"click").empty(); }));
    EXPECT_EQ(NotesOf(wnd_->notes, L"click")[0].sender, L"a");
}

TEST_F(InputTest, DisabledButtonGivesNoClickUntilEnabled) {
    // A click on a disabled button gives no click notification. After `SetEnabled(true)`, the same
    // click does.
    dui_test::Click(wnd_->ScreenCentre(L"off"));
    dui_test::Pump(100);
    EXPECT_TRUE(NotesOf(wnd_->notes, L"click").empty());
    wnd_->Find(L"off")->SetEnabled(true);
    dui_test::Click(wnd_->ScreenCentre(L"off"));
    ASSERT_TRUE(dui_test::PumpUntil([&] { return !NotesOf(wnd_->notes, L"click").empty(); }));
    EXPECT_EQ(NotesOf(wnd_->notes, L"click")[0].sender, L"off");
}

TEST_F(InputTest, FocusMovesGiveKillfocusThenSetfocus) {
    dui_test::Click(wnd_->ScreenCentre(L"a"));
    dui_test::Click(wnd_->ScreenCentre(L"b"));
    ASSERT_TRUE(dui_test::PumpUntil([&] { return NotesOf(wnd_->notes, L"click").size() == 2; }));
    // The trail shows that moving focus from a to b notifies the loser before the winner.
    EXPECT_EQ(dui_test::FocusTrail(wnd_->notes),
              (std::vector<std::wstring>{L"setfocus:a", L"killfocus:a", L"setfocus:b"}));
    EXPECT_EQ(wnd_->Manager().GetFocus(), wnd_->Find(L"b"));
}

TEST_F(InputTest, KeyboardMovesFocusAndPressesTheFocusedButton) {
    dui_test::Click(wnd_->ScreenCentre(L"a"));
    ASSERT_TRUE(dui_test::PumpUntil([&] { return !NotesOf(wnd_->notes, L"click").empty(); }));
    wnd_->notes.clear();
    // Tab moves focus from a to b, the next control in the skin. Space then presses the focused
    // button, so the click comes from b with no mouse involved.
    dui_test::Key(VK_TAB);
    ASSERT_TRUE(dui_test::PumpUntil([&] { return !NotesOf(wnd_->notes, L"setfocus").empty(); }));
    EXPECT_EQ(NotesOf(wnd_->notes, L"killfocus")[0].sender, L"a");
    EXPECT_EQ(NotesOf(wnd_->notes, L"setfocus")[0].sender, L"b");
    dui_test::Key(VK_SPACE);
    ASSERT_TRUE(dui_test::PumpUntil([&] { return !NotesOf(wnd_->notes, L"click").empty(); }));
    EXPECT_EQ(NotesOf(wnd_->notes, L"click")[0].sender, L"b");
}

TEST_F(InputTest, ClickOnTheSecondLinkNotifiesLinkWithIndexOne) {
    auto* text = dynamic_cast<CTextUI*>(wnd_->Find(L"links"));
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->GetLinkCount(), 2);
    // Find a point on each link by scanning the text's first line.
    const RECT& rc = text->GetPos();
    // These points are found by scanning rather than fixed in advance, because the link positions
    // depend on the font.
    POINT second = {-1, -1}, first = {-1, -1}, between = {-1, -1};
    // The scan runs along a single row 8 pixels below the top, inside the text's first line.
    int y = rc.top + 8;
    for (int x = rc.left; x < rc.right; ++x) {
        int link = text->LinkAt(POINT{x, y});
        // The first pixel of link 0, moved 3 pixels in so the click lands off the edge.
        if (link == 0 && first.x < 0) first = POINT{x + 3, y};
        // The first pixel without a link after link 0 has started, moved 2 pixels on; a click
        // there must give no link notification.
        if (link == -1 && first.x >= 0 && second.x < 0 && between.x < 0) between = POINT{x + 2, y};
        // The first pixel of link 1, moved in by 3 pixels.
        if (link == 1 && second.x < 0) second = POINT{x + 3, y};
    }
    ASSERT_GE(first.x, 0);
    ASSERT_GE(between.x, 0);
    ASSERT_GE(second.x, 0);
    dui_test::Click(wnd_->ToScreen(between));
    dui_test::Pump(100);
    EXPECT_TRUE(NotesOf(wnd_->notes, L"link").empty());

    dui_test::Click(wnd_->ToScreen(second));
    ASSERT_TRUE(dui_test::PumpUntil([&] { return !NotesOf(wnd_->notes, L"link").empty(); }));
    std::vector<Note> links = NotesOf(wnd_->notes, L"link");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].sender, L"links");
    // `wParam` carries the index of the clicked link, and `GetLinkContent` turns that index back
    // into its address.
    EXPECT_EQ(links[0].wParam, 1u);
    EXPECT_EQ(text->GetLinkContent(static_cast<int>(links[0].wParam)), L"https://two.example/p?q=1");

    dui_test::Click(wnd_->ToScreen(first));
    ASSERT_TRUE(dui_test::PumpUntil([&] { return NotesOf(wnd_->notes, L"link").size() == 2; }));
    EXPECT_EQ(NotesOf(wnd_->notes, L"link")[1].wParam, 0u);
    EXPECT_EQ(text->GetLinkContent(0), L"https://one.example/");
    // Index 2 is past the two links, and the test expects an empty string for it.
    EXPECT_EQ(text->GetLinkContent(2), L"");
}

TEST_F(InputTest, OptionGroupSelectsOne) {
    auto option = [&](const wchar_t* name) { return dynamic_cast<COptionUI*>(wnd_->Find(name)); };
    ASSERT_NE(option(L"o1"), nullptr);
    EXPECT_TRUE(option(L"o1")->IsSelected());
    dui_test::Click(wnd_->ScreenCentre(L"o3"));
    // Clicking o3 gives two notifications: o1 losing the selection with `wParam` 0, then o3
    // gaining it with `wParam` 1.
    ASSERT_TRUE(dui_test::PumpUntil([&] { return NotesOf(wnd_->notes, L"selectchanged").size() >= 2; }));
    EXPECT_FALSE(option(L"o1")->IsSelected());
    EXPECT_FALSE(option(L"o2")->IsSelected());
    EXPECT_TRUE(option(L"o3")->IsSelected());
    std::vector<Note> changes = NotesOf(wnd_->notes, L"selectchanged");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].sender, L"o1");
    EXPECT_EQ(changes[0].wParam, 0u);
    EXPECT_EQ(changes[1].sender, L"o3");
    EXPECT_EQ(changes[1].wParam, 1u);
    // A second click on the selected option changes nothing.
    wnd_->notes.clear();
    // A click on the option already selected still gives a click, but no selectchanged.
    dui_test::Click(wnd_->ScreenCentre(L"o3"));
    ASSERT_TRUE(dui_test::PumpUntil([&] { return !NotesOf(wnd_->notes, L"click").empty(); }));
    EXPECT_TRUE(NotesOf(wnd_->notes, L"selectchanged").empty());
    EXPECT_TRUE(option(L"o3")->IsSelected());
    // From code, without a notification.
    option(L"o2")->Selected(true, false);
    EXPECT_TRUE(option(L"o2")->IsSelected());
    EXPECT_FALSE(option(L"o3")->IsSelected());
    EXPECT_TRUE(NotesOf(wnd_->notes, L"selectchanged").empty());
    // A lone option toggles.
    dui_test::Click(wnd_->ScreenCentre(L"solo"));
    dui_test::Click(wnd_->ScreenCentre(L"solo"));
    ASSERT_TRUE(dui_test::PumpUntil([&] { return NotesOf(wnd_->notes, L"selectchanged").size() == 2; }))
        << NotesOf(wnd_->notes, L"selectchanged").size() << " changes, " << NotesOf(wnd_->notes, L"click").size()
        << " clicks";
    EXPECT_FALSE(option(L"solo")->IsSelected());
    EXPECT_TRUE(option(L"o2")->IsSelected());
}

TEST_F(InputTest, ComboChoiceGivesItemselectWithTheNewIndex) {
    auto* combo = dynamic_cast<CComboUI*>(wnd_->Find(L"lang"));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->GetCount(), 3);
    EXPECT_EQ(combo->GetCurSel(), 0);
    // An index one past the last item gives null.
    EXPECT_EQ(combo->GetItemAt(3), nullptr);
    EXPECT_EQ(combo->GetItemAt(2)->GetUserData(), L"ja");

    dui_test::Click(wnd_->ScreenCentre(L"lang"));
    ASSERT_TRUE(dui_test::PumpUntil([&] { return combo->IsDropped(); }));
    HWND list = ::FindWindowW(L"DuiLib.ComboDropDown", nullptr);
    ASSERT_NE(list, nullptr);
    RECT listRect;
    ::GetWindowRect(list, &listRect);
    // When `DUI_SCREENSHOT` is set, the mouse is moved over the second row and a bitmap is saved.
    // It covers the window's rectangle with 100 extra pixels below it.
    if (const char* shot = std::getenv("DUI_SCREENSHOT")) {
        dui_test::MoveMouse(POINT{(listRect.left + listRect.right) / 2, listRect.top + 1 + 32 + 16});
        std::string path(shot);
        RECT rc;
        ::GetWindowRect(wnd_->GetHWND(), &rc);
        rc.bottom += 100;
        dui_test::SaveScreenBmp(std::wstring(path.begin(), path.end()), rc);
    }
    // The third row (rows are 32 high inside a 1-pixel border).
    POINT third = {(listRect.left + listRect.right) / 2, listRect.top + 1 + 2 * 32 + 16};
    dui_test::Click(third);
    ASSERT_TRUE(dui_test::PumpUntil([&] { return !NotesOf(wnd_->notes, L"itemselect").empty(); }));
    std::vector<Note> selects = NotesOf(wnd_->notes, L"itemselect");
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(selects[0].sender, L"lang");
    // `wParam` is the new index, 2. `lParam` is 0, matching the index selected before the choice.
    EXPECT_EQ(selects[0].wParam, 2u);
    EXPECT_EQ(selects[0].lParam, 0);
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(combo->GetText(), L"日本語");
    ASSERT_TRUE(dui_test::PumpUntil([&] { return !combo->IsDropped(); }));
    // After the choice the drop-down closes, and its window is destroyed, not merely hidden.
    EXPECT_FALSE(::IsWindow(list));

    // Selection from code sends nothing.
    wnd_->notes.clear();
    // Selection from code with both flags false sends no notification. Index 3 is past the end, so
    // that call returns false and changes nothing.
    EXPECT_TRUE(combo->SelectItem(1, false, false));
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_FALSE(combo->SelectItem(3, false, false));
    dui_test::Pump(100);
    EXPECT_TRUE(NotesOf(wnd_->notes, L"itemselect").empty());
}

TEST_F(InputTest, AClickOutsideClosesTheDropDownWithoutAChoice) {
    auto* combo = dynamic_cast<CComboUI*>(wnd_->Find(L"lang"));
    ASSERT_NE(combo, nullptr);
    // One point is inside the window, on the blank control. The other, (5,5) on the screen, lies
    // outside a window opened at 100,100.
    const POINT outside[] = {wnd_->ScreenCentre(L"blank"), POINT{5, 5}};
    for (POINT pt : outside) {
        dui_test::Click(wnd_->ScreenCentre(L"lang"));
        ASSERT_TRUE(dui_test::PumpUntil([&] { return combo->IsDropped(); }));
        dui_test::Click(pt);
        EXPECT_TRUE(dui_test::PumpUntil([&] { return !combo->IsDropped(); }));
        EXPECT_EQ(::FindWindowW(L"DuiLib.ComboDropDown", nullptr), nullptr);
    }
    EXPECT_TRUE(NotesOf(wnd_->notes, L"itemselect").empty());
    // Closing without a choice leaves the selection at item 0.
    EXPECT_EQ(combo->GetCurSel(), 0);
}

TEST_F(InputTest, ArrowKeysOnTheFocusedComboChooseWithItemselect) {
    auto* combo = dynamic_cast<CComboUI*>(wnd_->Find(L"lang"));
    ASSERT_NE(combo, nullptr);
    dui_test::Click(wnd_->ScreenCentre(L"lang"));
    ASSERT_TRUE(dui_test::PumpUntil([&] { return combo->IsDropped(); }));
    EXPECT_EQ(wnd_->Manager().GetFocus(), combo);
    // Escape closes the list but leaves the focus on the combo, so the arrow keys below go to it.
    dui_test::Key(VK_ESCAPE);
    ASSERT_TRUE(dui_test::PumpUntil([&] { return !combo->IsDropped(); }));
    dui_test::Key(VK_DOWN);
    ASSERT_TRUE(dui_test::PumpUntil([&] { return !NotesOf(wnd_->notes, L"itemselect").empty(); }));
    dui_test::Key(VK_UP);
    ASSERT_TRUE(dui_test::PumpUntil([&] { return NotesOf(wnd_->notes, L"itemselect").size() == 2; }));
    std::vector<Note> selects = NotesOf(wnd_->notes, L"itemselect");
    EXPECT_EQ(selects[0].wParam, 1u);
    EXPECT_EQ(selects[0].lParam, 0);
    EXPECT_EQ(selects[1].wParam, 0u);
    // Down moves from 0 to 1 and Up moves back from 1 to 0. Each time `lParam` holds the index
    // that was selected before.
    EXPECT_EQ(selects[1].lParam, 1);
    // Nothing above the first item.
    dui_test::Key(VK_UP);
    dui_test::Pump(100);
    EXPECT_EQ(NotesOf(wnd_->notes, L"itemselect").size(), 2u);
    // Up on item 0 has nowhere to go: no notification is sent and the selection stays at 0.
    EXPECT_EQ(combo->GetCurSel(), 0);
}

TEST_F(InputTest, EditTakesTypedTextAndFocusMovesBetweenEdits) {
    auto* phone = dynamic_cast<CEditUI*>(wnd_->Find(L"phone"));
    auto* code = dynamic_cast<CEditUI*>(wnd_->Find(L"code"));
    ASSERT_NE(phone, nullptr);
    ASSERT_NE(code, nullptr);
    dui_test::Click(wnd_->ScreenCentre(L"phone"));
    ASSERT_TRUE(
        dui_test::PumpUntil([&] { return phone->GetNativeWindow() && ::GetFocus() == phone->GetNativeWindow(); }));
    dui_test::TypeText(L"138a0013");
    // With numberonly set, the letter is dropped, so "138a0013" leaves the seven digits "1380013".
    ASSERT_TRUE(dui_test::PumpUntil([&] { return phone->GetText() == L"1380013"; }));
    EXPECT_FALSE(NotesOf(wnd_->notes, L"textchanged").empty());
    EXPECT_EQ(NotesOf(wnd_->notes, L"textchanged")[0].sender, L"phone");

    wnd_->notes.clear();
    dui_test::Click(wnd_->ScreenCentre(L"code"));
    ASSERT_TRUE(dui_test::PumpUntil([&] { return ::GetFocus() == code->GetNativeWindow(); }));
    dui_test::TypeText(L"x9");
    ASSERT_TRUE(dui_test::PumpUntil([&] { return code->GetText() == L"x9"; }));
    EXPECT_EQ(phone->GetText(), L"1380013");
    // Moving to the other edit hides the first edit's native window and keeps the text it took.
    EXPECT_FALSE(::IsWindowVisible(phone->GetNativeWindow()));
    EXPECT_EQ(dui_test::FocusTrail(wnd_->notes), (std::vector<std::wstring>{L"killfocus:phone", L"setfocus:code"}));

    // Tab from the native box moves the focus on, Enter notifies "return".
    dui_test::Key(VK_RETURN);
    // Enter in the edit gives a "return" notification from that edit.
    ASSERT_TRUE(dui_test::PumpUntil([&] { return !NotesOf(wnd_->notes, L"return").empty(); }));
    EXPECT_EQ(NotesOf(wnd_->notes, L"return")[0].sender, L"code");
    // `SetText` from code works on an edit that no longer has the focus.
    phone->SetText(L"42");
    EXPECT_EQ(phone->GetText(), L"42");
}

}  // namespace
