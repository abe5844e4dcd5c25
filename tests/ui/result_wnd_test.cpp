// The result window as a user meets it: a real window over a known picture on
// the screen, the real engine against the stand-in services, the float ball
// driven with SendInput, and the drawing read back from the screen.

#include "ui/result_wnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "config/config_manager.h"
#include "duilib/ui_gdi.h"
#include "logic/hotkey_manager.h"
#include "tests/duilib/dui_test_window.h"
#include "tests/logic/lexoria_test_util.h"
#include "tests/support/account_test.h"
#include "tests/ui/region_setting.h"
#include "tests/ui/ui_test_util.h"
#include "ui/result_float_wnd.h"
#include "ui/result_messages.h"
#include "utils/sm_env.h"

namespace {

using lexoria_test::FixtureLine;

// A window painting a flat colour where the region will be.
const char kPatternSkin[] = u8R"(<Window size="400,200"><Control bkcolor="#FF3366CC"/></Window>)";
const DWORD kPatternRgb = 0x3366CC;
const POINT kPatternAt{100, 100};

std::wstring LabelText(DuiLib::CControlUI* label) { return label->GetText().Str(); }

bool IsDark(DWORD rgb) { return (rgb & 0xFF) < 0x40 && ((rgb >> 8) & 0xFF) < 0x40 && ((rgb >> 16) & 0xFF) < 0x40; }
bool IsLight(DWORD rgb) { return (rgb & 0xFF) > 0xA0 && ((rgb >> 8) & 0xFF) > 0xA0 && ((rgb >> 16) & 0xFF) > 0xA0; }

// Light pixels (label text) inside a screen rectangle.
int LightPixels(const RECT& rc) {
    int count = 0;
    for (int y = rc.top; y < rc.bottom; ++y) {
        for (int x = rc.left; x < rc.right; ++x) count += IsLight(dui_test::ScreenPixel(x, y)) ? 1 : 0;
    }
    return count;
}

// How far past its text rectangle a text is drawn for the ink tests: a word
// too wide for the rectangle reaches into this.
const int kBeyond = 100;

// The lit pixels of `text` drawn white on black in `font` and `style` and
// wrapped at `width` (top-left at 0, 0, tall enough for every row), not
// clipped: `width` + kBeyond pixels a row.
std::vector<bool> InkOf(HFONT font, UINT style, const std::wstring& text, int width, int height) {
    const int stride = width + kBeyond;
    DuiLib::Dib32 dib = DuiLib::CreateDib32(stride, height);
    DuiLib::MemoryDc dc(::CreateCompatibleDC(nullptr));
    std::vector<bool> lit(static_cast<size_t>(stride) * height, false);
    if (!dib.bitmap || !dc) return lit;
    const DuiLib::SelectInDc bitmap(dc.get(), dib.bitmap.get());
    const DuiLib::SelectInDc selected(dc.get(), font);
    ::SetBkMode(dc.get(), TRANSPARENT);
    ::SetTextColor(dc.get(), RGB(255, 255, 255));
    RECT rc{0, 0, width, height};
    ::DrawTextW(dc.get(), text.c_str(), -1, &rc, style | DT_NOPREFIX | DT_NOCLIP);
    ::GdiFlush();
    for (size_t i = 0; i < lit.size(); ++i) {
        const BYTE* bgra = dib.bits + i * 4;
        lit[i] = bgra[0] > 0xA0 && bgra[1] > 0xA0 && bgra[2] > 0xA0;
    }
    return lit;
}

// Where the last character of a wrapped text is inked, relative to the text
// rectangle: lit with the whole text, dark without its last character.
std::vector<POINT> LastCharacterInk(HFONT font, UINT style, const std::wstring& text, int width) {
    const int height = 400, stride = width + kBeyond;
    const std::vector<bool> whole = InkOf(font, style, text, width, height);
    const std::vector<bool> before = InkOf(font, style, text.substr(0, text.size() - 1), width, height);
    std::vector<POINT> ink;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (whole[i] && !before[i]) ink.push_back(POINT{static_cast<LONG>(i % stride), static_cast<LONG>(i / stride)});
    }
    return ink;
}

// Which pixels of a screen rectangle are light (label text), row by row,
// read in one copy of the screen.
std::vector<bool> LightMap(const RECT& rc) {
    const int width = rc.right - rc.left, height = rc.bottom - rc.top;
    std::vector<bool> lit(static_cast<size_t>(width) * height, false);
    DuiLib::Dib32 dib = DuiLib::CreateDib32(width, height);
    DuiLib::MemoryDc dc(::CreateCompatibleDC(nullptr));
    if (!dib.bitmap || !dc) return lit;
    {
        const DuiLib::SelectInDc bitmap(dc.get(), dib.bitmap.get());
        const DuiLib::WindowDc screen(nullptr);
        ::BitBlt(dc.get(), 0, 0, width, height, screen.get(), rc.left, rc.top, SRCCOPY);
        ::GdiFlush();
    }
    for (size_t i = 0; i < lit.size(); ++i) {
        const BYTE* bgra = dib.bits + i * 4;
        lit[i] = bgra[0] > 0xA0 && bgra[1] > 0xA0 && bgra[2] > 0xA0;
    }
    return lit;
}

// Screen points (in `rc`) light in one map and not in the other.
std::vector<POINT> Changed(const RECT& rc, const std::vector<bool>& a, const std::vector<bool>& b) {
    const int width = rc.right - rc.left;
    std::vector<POINT> out;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i])
            out.push_back(POINT{rc.left + static_cast<LONG>(i % width), rc.top + static_cast<LONG>(i / width)});
    }
    return out;
}

class ResultWndTest : public sm_test::AccountTest {
  protected:
    void SetUp() override {
        sm_test::AccountTest::SetUp();
        ui_test::UseProgramResources();
        lexoria_test::UseStandIn(true);
        lexoria_test::SetRemote("baidu", false);
        ui_test::SetRegionSetting(RECT{kPatternAt.x, kPatternAt.y, kPatternAt.x + 400, kPatternAt.y + 200});
        pattern_ = std::make_unique<dui_test::TestWindow>(kPatternSkin);
        ASSERT_TRUE(pattern_->Open(kPatternAt.x, kPatternAt.y, false));
        ASSERT_TRUE(dui_test::WaitForPixel(kPatternAt.x + 5, kPatternAt.y + 5, kPatternRgb));
        result_ = std::make_unique<ResultWnd>();
        result_->SetFloatClock([this] { return now_.load(); });
        ASSERT_TRUE(result_->Create(nullptr, L"森湄翻译-结果", WS_POPUP, WS_EX_TOOLWINDOW));
    }
    void TearDown() override {
        dui_test::LeftUp();
        if (result_->GetHWND()) {
            result_->End();
            result_->Shutdown(0);
            dui_test::PumpUntil([&] { return result_->GetHWND() == nullptr || !::IsWindow(result_->GetHWND()); });
        }
        result_.reset();
        pattern_.reset();
        ui_test::SetRegionSetting(RECT{0, 0, 0, 0});
        sm_test::AccountTest::TearDown();
    }

    HWND Result() const { return result_->GetHWND(); }
    int LabelCount() const { return result_->Labels() ? result_->Labels()->GetCount() : -1; }
    bool WaitForLabels(int n) {
        return dui_test::PumpUntil([&] { return LabelCount() >= n; }, 60000);
    }
    static nlohmann::json Reports() {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& r : sm_test::StandInRequests()) {
            if (r["path"] == "/trans/report") out.push_back(r);
        }
        return out;
    }
    // Hands the window an answer as the engine does: heap copies sent from another thread.
    void Answer(int id, bool ok, std::vector<LexoriaResult> lines) {
        LexoriaSource task;
        task.id = id;
        std::atomic<bool> done{false};
        std::thread engine([&] {
            result_->OnLexoriaResult(id, ok, task, lines);
            done = true;
        });
        dui_test::PumpUntil([&] { return done.load(); });
        engine.join();
    }

    std::unique_ptr<dui_test::TestWindow> pattern_;
    std::unique_ptr<ResultWnd> result_;
    std::atomic<int64_t> now_{1000};
};

LexoriaResult Block(const std::wstring& dst, RECT rect, bool vertical) {
    LexoriaResult r;
    r.src = "src";
    r.dst = dst;
    r.rect = rect;
    r.vertical = vertical;
    return r;
}

TEST_F(ResultWndTest, TranslationIsDrawnOverTheFrozenScreenEndToEnd) {
    ASSERT_TRUE(sm_test::StandInFixture(
        {{"service", "baidu_ocr"},
         {"lines", {FixtureLine("hello", 10, 10, 200, 20), FixtureLine("world", 20, 60, 150, 24)}}}));
    result_->Begin();
    ASSERT_NE(result_->Float(), nullptr);
    EXPECT_TRUE(::IsWindowVisible(*result_->Float()));

    result_->Translate();
    EXPECT_TRUE(::IsWindowVisible(Result()));
    EXPECT_FALSE(::IsWindowVisible(*result_->Float()));
    EXPECT_EQ(result_->CaptureId(), 1);
    ASSERT_TRUE(WaitForLabels(2));
    ASSERT_EQ(LabelCount(), 2);

    // At the blocks' places relative to the region, one pixel up and left; 20 px high lines give font 20.
    DuiLib::CControlUI* first = result_->Labels()->GetItemAt(0);
    DuiLib::CControlUI* second = result_->Labels()->GetItemAt(1);
    EXPECT_EQ(first->GetFixedXY().cx, kPatternAt.x + 10 - 1);
    EXPECT_EQ(first->GetFixedXY().cy, kPatternAt.y + 10 - 1);
    EXPECT_EQ(first->GetFixedHeight(), 22);
    EXPECT_EQ(second->GetFixedXY().cx, kPatternAt.x + 20 - 1);
    EXPECT_EQ(second->GetFixedXY().cy, kPatternAt.y + 60 - 1);
    const std::wstring hello = LabelText(first);
    EXPECT_EQ(hello.front(), L'[');
    EXPECT_EQ(hello.substr(hello.size() - 5), L"hello");
    EXPECT_EQ(LabelText(second).substr(LabelText(second).size() - 5), L"world");

    // On the screen: the label's dark box over the frozen picture, white text in it,
    // and the frozen picture itself beside the labels.
    const int bx = kPatternAt.x + 10 + 1, by = kPatternAt.y + 10 + 1;
    ASSERT_TRUE(dui_test::PumpUntil([&] { return IsDark(dui_test::ScreenPixel(bx, by)); }));
    EXPECT_GT(LightPixels(RECT{kPatternAt.x + 10, kPatternAt.y + 10, kPatternAt.x + 200, kPatternAt.y + 30}), 20);
    EXPECT_EQ(dui_test::ScreenPixel(kPatternAt.x + 350, kPatternAt.y + 150), kPatternRgb);

    // The report reached the API server's stand-in.
    EXPECT_TRUE(sm_test::WaitUntil([] { return Reports().size() == 1; }));

    // Escape hides the result and brings the ball back.
    ::SendMessageW(Result(), WM_KEYUP, VK_ESCAPE, 0);
    EXPECT_FALSE(::IsWindowVisible(Result()));
    EXPECT_TRUE(::IsWindowVisible(*result_->Float()));
    EXPECT_EQ(LabelCount(), 0);
}

// The frozen desktop holds the screen's own pixels, three bytes each in the
// order R, G, B, rows top-down without padding: read back at stripes of three
// colours whose channels all differ.
TEST_F(ResultWndTest, CaptureHoldsTheScreenPixelsInRgbOrder) {
    const char stripes[] =
        u8R"(<Window size="99,50"><HorizontalLayout>
        <Control width="33" bkcolor="#FF102030"/><Control width="33" bkcolor="#FF405060"/>
        <Control bkcolor="#FF708090"/></HorizontalLayout></Window>)";
    const POINT at{601, 333};  // odd coordinates: rows and columns off any 4-byte boundary
    dui_test::TestWindow window(stripes);
    ASSERT_TRUE(window.Open(at.x, at.y, false));
    ASSERT_TRUE(dui_test::WaitForPixel(at.x + 70, at.y + 10, 0x708090));

    ASSERT_TRUE(result_->Capture());
    const RECT shot = result_->ShotRect();
    ASSERT_EQ(shot.left, 0);
    ASSERT_EQ(shot.top, 0);
    EXPECT_EQ(shot.right, ::GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(shot.bottom, ::GetSystemMetrics(SM_CYSCREEN));
    const std::string& pixels = result_->ShotPixels();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(shot.right) * shot.bottom * 3);
    const struct {
        int dx, dy;
        unsigned char r, g, b;
    } probes[] = {{0, 0, 0x10, 0x20, 0x30},   {32, 49, 0x10, 0x20, 0x30}, {33, 0, 0x40, 0x50, 0x60},
                  {65, 25, 0x40, 0x50, 0x60}, {66, 0, 0x70, 0x80, 0x90},  {98, 49, 0x70, 0x80, 0x90}};
    for (const auto& p : probes) {
        const size_t at3 = (static_cast<size_t>(at.y + p.dy) * shot.right + at.x + p.dx) * 3;
        SCOPED_TRACE(testing::Message() << "probe " << p.dx << "," << p.dy);
        EXPECT_EQ(static_cast<unsigned char>(pixels[at3]), p.r);
        EXPECT_EQ(static_cast<unsigned char>(pixels[at3 + 1]), p.g);
        EXPECT_EQ(static_cast<unsigned char>(pixels[at3 + 2]), p.b);
    }
}

TEST_F(ResultWndTest, EachDismissalHidesTheResult) {
    ui_test::SetRegionSetting(
        RECT{kPatternAt.x, kPatternAt.y, 100000, kPatternAt.y + 10});  // off screen: nothing queued
    result_->Begin();
    const std::pair<UINT, WPARAM> ways[] = {
        {WM_KEYUP, VK_RETURN}, {WM_KEYUP, VK_SPACE}, {WM_KEYUP, VK_ESCAPE}, {WM_LBUTTONUP, 0}, {WM_RBUTTONUP, 0}};
    for (const auto& [message, key] : ways) {
        result_->Translate();
        ASSERT_TRUE(::IsWindowVisible(Result())) << message;
        ::SendMessageW(Result(), WM_KEYUP, 'A', 0);  // other keys do nothing
        EXPECT_TRUE(::IsWindowVisible(Result()));
        ::SendMessageW(Result(), message, key, 0);
        EXPECT_FALSE(::IsWindowVisible(Result())) << message << " " << key;
        EXPECT_TRUE(::IsWindowVisible(*result_->Float()));
    }
    EXPECT_EQ(result_->CaptureId(), 0) << "a region off the screen queues nothing";
}

TEST_F(ResultWndTest, TwoQuickTriggersShowTheSecondAnswer) {
    ASSERT_TRUE(sm_test::StandInFixture({{"service", "baidu_ocr"}, {"lines", {FixtureLine("one", 10, 10, 100, 20)}}}));
    result_->Begin();
    const int expiredBefore = sm_test::AccountLog().Count("cap id 1 != 2, expired");
    result_->Translate();
    result_->Translate();
    EXPECT_EQ(result_->CaptureId(), 2);
    ASSERT_TRUE(WaitForLabels(1));
    ASSERT_TRUE(dui_test::PumpUntil([] { return Reports().size() >= 1; }, 60000));
    // The first answer was dropped without hiding the window; the second is shown.
    EXPECT_TRUE(
        dui_test::PumpUntil([&] { return sm_test::AccountLog().Count("cap id 1 != 2, expired") > expiredBefore; }));
    EXPECT_TRUE(::IsWindowVisible(Result()));
    EXPECT_EQ(LabelCount(), 1);
    dui_test::Pump(300);
    EXPECT_EQ(Reports().size(), 1u) << "only the drawn answer is reported";
}

TEST_F(ResultWndTest, StaleAnswerLeavesTheDisplayAlone) {
    ui_test::SetRegionSetting(RECT{kPatternAt.x, kPatternAt.y, 100000, kPatternAt.y + 10});
    result_->Begin();
    result_->Translate();
    ASSERT_TRUE(::IsWindowVisible(Result()));
    Answer(7, false, {});  // a failure of an old capture: would hide the window
    EXPECT_TRUE(::IsWindowVisible(Result()));
    Answer(7, true, {Block(L"old", RECT{0, 0, 50, 20}, false)});
    EXPECT_EQ(LabelCount(), 0);
    Answer(result_->CaptureId(), true, {Block(L"new", RECT{0, 0, 50, 20}, false)});
    EXPECT_EQ(LabelCount(), 1);
    Answer(result_->CaptureId(), false, {});
    EXPECT_FALSE(::IsWindowVisible(Result())) << "the latest capture's failure hides";
    EXPECT_TRUE(::IsWindowVisible(*result_->Float()));
}

TEST_F(ResultWndTest, ShutdownWhileTheEngineIsInItsSend) {
    ASSERT_TRUE(sm_test::StandInFixture({{"service", "baidu_ocr"}, {"lines", {FixtureLine("late", 10, 10, 100, 20)}}}));
    result_->Begin();
    result_->Translate();
    // Without pumping, wait until the engine's answer is waiting for this thread.
    bool pending = false;
    for (int i = 0; i < 6000 && !pending; ++i) {
        pending = (HIWORD(::GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE) != 0;
        if (!pending) ::Sleep(10);
    }
    ASSERT_TRUE(pending);
    result_->End();
    result_->Shutdown(0);  // returns: the join serves the answer
    EXPECT_EQ(LabelCount(), 1) << "the pending answer was handled during the stop";
    EXPECT_TRUE(dui_test::PumpUntil([&] { return !::IsWindow(Result()); }));
}

TEST_F(ResultWndTest, HorizontalAndVerticalLabelsInk) {
    ui_test::SetRegionSetting(
        RECT{kPatternAt.x, kPatternAt.y, 100000, kPatternAt.y + 10});  // frozen screen, nothing queued
    result_->Translate();
    ASSERT_TRUE(::IsWindowVisible(Result()));
    Answer(0, true, {Block(L"横向", RECT{10, 40, 110, 64}, false), Block(L"縦書き", RECT{300, 10, 324, 100}, true)});
    ASSERT_EQ(LabelCount(), 2);
    DuiLib::CControlUI* vertical = result_->Labels()->GetItemAt(1);
    EXPECT_EQ(vertical->GetFixedWidth(), 24);
    EXPECT_EQ(vertical->GetFixedHeight(), 90);  // max(line height 90, 3 * 26)
    const int vx = kPatternAt.x + 300, vy = kPatternAt.y + 10;
    ASSERT_TRUE(dui_test::PumpUntil([&] { return IsDark(dui_test::ScreenPixel(vx + 1, vy + 1)); }));
    dui_test::Pump(100);
    // Each 26-pixel cell of the column holds ink of its own character.
    for (int cell = 0; cell < 3; ++cell) {
        EXPECT_GT(LightPixels(RECT{vx, vy + cell * 26, vx + 24, vy + (cell + 1) * 26}), 10) << "cell " << cell;
    }
    EXPECT_GT(LightPixels(RECT{kPatternAt.x + 10, kPatternAt.y + 40, kPatternAt.x + 110, kPatternAt.y + 64}), 10);
    dui_test::SaveScreenBmp(L"labels.bmp", RECT{kPatternAt.x, kPatternAt.y, kPatternAt.x + 400, kPatternAt.y + 200});
}

// Paragraphs merged: the last character's ink must be on the screen, white
// on the dark box. A traditional Chinese paragraph of 21 characters in a block
// of 390 x 121, whose first guess of font wraps it into a third row the box
// has no room for; a word that at the first guess is wider than its block of
// 200 x 120.
TEST_F(ResultWndTest, ParagraphLabelShowsItsLastCharacter) {
    lexoria_test::SetRemote("baidu", true);
    ui_test::SetRegionSetting(RECT{kPatternAt.x, kPatternAt.y, 100000, kPatternAt.y + 10});  // nothing queued
    struct Case {
        std::wstring text;
        RECT block;
        const wchar_t* shot;
    };
    const Case cases[] = {
        {L"今天天氣很好我們一起去公園散步大家都很愉快", RECT{5, 10, 395, 131}, L"paragraph.bmp"},
        {L"Internationalization", RECT{5, 10, 205, 130}, L"long_word.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shot);
        ::SendMessageW(Result(), WM_KEYUP, VK_ESCAPE, 0);
        ASSERT_TRUE(dui_test::WaitForPixel(kPatternAt.x + 5, kPatternAt.y + 10, kPatternRgb));
        result_->Translate();
        ASSERT_TRUE(::IsWindowVisible(Result()));
        sm_test::AccountLog().Clear();
        Answer(0, true, {Block(c.text, c.block, false)});
        ASSERT_EQ(LabelCount(), 1);
        int fontsMade = 0;
        for (const auto& line : sm_test::AccountLog().Lines()) fontsMade += line.text.rfind("no font for size", 0) == 0;
        EXPECT_EQ(fontsMade, 1) << "one font, the label's";

        auto* label = static_cast<DuiLib::CLabelUI*>(result_->Labels()->GetItemAt(0));
        ASSERT_TRUE(dui_test::PumpUntil([&] { return label->GetPos().right > label->GetPos().left; }));
        const RECT padding = label->GetTextPadding();
        const RECT pos = label->GetPos();
        const int width = (pos.right - padding.right) - (pos.left + padding.left);
        POINT origin{pos.left + padding.left, pos.top + padding.top};
        ::ClientToScreen(Result(), &origin);
        const std::vector<POINT> ink =
            LastCharacterInk(result_->PaintManager().GetFont(label->GetFont()), label->GetTextStyle(), c.text, width);
        ASSERT_GT(ink.size(), 20u);
        const auto lit = [&] {
            size_t n = 0;
            for (const POINT& p : ink) n += IsLight(dui_test::ScreenPixel(origin.x + p.x, origin.y + p.y)) ? 1 : 0;
            return n;
        };
        dui_test::PumpUntil([&] { return lit() == ink.size(); });
        EXPECT_EQ(lit(), ink.size()) << "of the last character's pixels";
        dui_test::SaveScreenBmp(c.shot, RECT{kPatternAt.x, kPatternAt.y, kPatternAt.x + 400, kPatternAt.y + 200});
    }
}

// Paragraphs merged, a vertical block of 130 x 200 with 21 characters: they
// run down columns of cells sized by the font, three columns, read from the
// right. The first and the last character are found on the screen by
// changing each alone: the first at the top of the rightmost column, the last
// in a column to its left, inside the box.
TEST_F(ResultWndTest, VerticalParagraphRunsInColumnsFromTheRight) {
    lexoria_test::SetRemote("baidu", true);
    ui_test::SetRegionSetting(RECT{kPatternAt.x, kPatternAt.y, 100000, kPatternAt.y + 10});  // nothing queued
    const RECT block{200, 0, 330, 200};
    const RECT box{kPatternAt.x + block.left - 1, kPatternAt.y + block.top - 1, kPatternAt.x + block.right + 1,
                   kPatternAt.y + block.bottom + 1};
    const RECT around{box.left - 60, box.top, box.right + 60, box.bottom + 400};
    const auto shown = [&](const std::wstring& text) {
        ::SendMessageW(Result(), WM_KEYUP, VK_ESCAPE, 0);  // each answer over the same frozen screen
        EXPECT_TRUE(dui_test::WaitForPixel(box.left + 5, box.top + 5, kPatternRgb));
        result_->Translate();
        Answer(result_->CaptureId(), true, {Block(text, block, true)});
        EXPECT_EQ(LabelCount(), 1);
        EXPECT_TRUE(dui_test::PumpUntil([&] { return IsDark(dui_test::ScreenPixel(box.left + 1, box.bottom - 2)); }));
        dui_test::Pump(200);
        return LightMap(around);
    };
    const std::wstring text = L"今天天氣很好我們一起去公園散步大家都很愉快";
    const std::vector<bool> whole = shown(text);
    const std::vector<POINT> last = Changed(around, whole, shown(text.substr(0, text.size() - 1) + L"和"));
    const std::vector<POINT> first = Changed(around, whole, shown(L"明" + text.substr(1)));
    dui_test::SaveScreenBmp(L"vertical_paragraph.bmp", around);
    ASSERT_GT(last.size(), 20u) << "the last character's ink is on the screen";
    ASSERT_GT(first.size(), 20u);
    LONG firstLeft = box.right, lastRight = box.left;
    for (const POINT& p : first) {
        firstLeft = std::min(firstLeft, p.x);
        EXPECT_LT(p.y, box.top + (box.bottom - box.top) / 3) << "the first character at the top";
    }
    for (const POINT& p : last) {
        lastRight = std::max(lastRight, p.x);
        EXPECT_TRUE(::PtInRect(&box, p)) << p.x << "," << p.y << ": the last character outside its box";
    }
    EXPECT_GE(firstLeft, box.right - (box.right - box.left) / 3) << "the first character in the rightmost column";
    EXPECT_LT(lastRight, firstLeft) << "the last character in a column left of the first";
}

// Translations far larger than their boxes: each label keeps only what it
// can show, at the smallest size, and shows it.
TEST_F(ResultWndTest, HugeParagraphsKeepOnlyWhatShows) {
    lexoria_test::SetRemote("baidu", true);
    ui_test::SetRegionSetting(RECT{kPatternAt.x, kPatternAt.y, 100000, kPatternAt.y + 10});  // nothing queued
    result_->Translate();
    std::wstring huge;
    while (huge.size() < 40000) huge += L"今天天氣很好，我們一起去公園散步。The weather is fine. ";
    Answer(result_->CaptureId(), true,
           {Block(huge, RECT{10, 10, 210, 110}, false), Block(huge, RECT{250, 10, 350, 190}, true)});
    ASSERT_EQ(LabelCount(), 2);
    for (int i = 0; i < 2; ++i) {
        auto* label = static_cast<DuiLib::CLabelUI*>(result_->Labels()->GetItemAt(i));
        // A box of 200 x 100 or 100 x 180 holds a few hundred characters at size 6.
        EXPECT_LT(LabelText(label).size(), 1500u) << "label " << i;
        EXPECT_EQ(LabelText(label), huge.substr(0, LabelText(label).size())) << "label " << i;
        EXPECT_EQ(result_->PaintManager().GetFontInfo(label->GetFont())->iSize, 6) << "label " << i;
    }
    const auto lit = [](const RECT& rc) {
        const std::vector<bool> map = LightMap(rc);
        return std::count(map.begin(), map.end(), true);
    };
    const RECT horizontal{kPatternAt.x + 10, kPatternAt.y + 10, kPatternAt.x + 210, kPatternAt.y + 110};
    const RECT vertical{kPatternAt.x + 250, kPatternAt.y + 10, kPatternAt.x + 350, kPatternAt.y + 190};
    EXPECT_TRUE(dui_test::PumpUntil([&] { return lit(horizontal) > 100 && lit(vertical) > 100; }))
        << lit(horizontal) << " and " << lit(vertical) << " pixels of text";
}

TEST_F(ResultWndTest, FloatBallClickDragAndRightClick) {
    ui_test::SetRegionSetting(RECT{kPatternAt.x, kPatternAt.y, 100000, kPatternAt.y + 10});
    // A window under the whole screen: Wine sees the pointer only over its own
    // windows, and the capture then brings every move to the ball.
    RECT desktop{};
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    dui_test::TestWindow backdrop("<Window size=\"" + std::to_string(desktop.right) + "," +
                                  std::to_string(desktop.bottom) + "\"><Control bkcolor=\"#FFF5F7FA\"/></Window>");
    ASSERT_TRUE(backdrop.Open(0, 0, false));
    int regionOpened = 0;
    result_->SetRegionOpener([&] { ++regionOpened; });
    result_->Begin();
    HWND ball = *result_->Float();
    RECT rc{};
    ASSERT_TRUE(::GetWindowRect(ball, &rc));
    EXPECT_EQ(rc.left, desktop.right - kFloatBallSize - 66);
    EXPECT_EQ(rc.top, desktop.top + 66);
    const POINT centre{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};

    // 300 ms is too long for a click.
    dui_test::MoveMouse(centre);
    dui_test::Pump(50);
    dui_test::LeftDown();
    dui_test::Pump(50);
    now_ += 300;
    dui_test::LeftUp();
    dui_test::Pump(100);
    EXPECT_FALSE(::IsWindowVisible(Result()));

    // A drag moves the ball with the pressed point under the pointer, fast, past its edge.
    dui_test::LeftDown();
    dui_test::Pump(50);
    for (int step = 1; step <= 4; ++step) {
        dui_test::MoveMouse(POINT{centre.x - 40 * step, centre.y + 10 * step});
        dui_test::Pump(30);
    }
    dui_test::LeftUp();
    dui_test::Pump(100);
    RECT moved{};
    ::GetWindowRect(ball, &moved);
    EXPECT_EQ(moved.left, rc.left - 160);
    EXPECT_EQ(moved.top, rc.top + 40);
    EXPECT_FALSE(::IsWindowVisible(Result())) << "a drag is no click";
    dui_test::MoveMouse(POINT{centre.x - 300, centre.y + 40});  // the ball stays when the button is up
    dui_test::Pump(100);
    RECT still{};
    ::GetWindowRect(ball, &still);
    EXPECT_EQ(still.left, moved.left);

    // A short right click opens the region overlay.
    const POINT newCentre{(moved.left + moved.right) / 2, (moved.top + moved.bottom) / 2};
    dui_test::MoveMouse(newCentre);
    dui_test::Pump(50);
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    ::SendInput(2, input, sizeof(INPUT));
    EXPECT_TRUE(dui_test::PumpUntil([&] { return regionOpened == 1; }));

    // A short left click translates: the frozen screen shows.
    dui_test::LeftDown();
    dui_test::Pump(50);
    now_ += 299;
    dui_test::LeftUp();
    EXPECT_TRUE(dui_test::PumpUntil([&] { return ::IsWindowVisible(Result()) != FALSE; }));
}

// A click that dismisses the translation ends the press the window saw: the
// mouse is not left captured by the hidden window, whether the press was on a
// label or on the frozen screen beside it. The translation is logged in UTF-8.
TEST_F(ResultWndTest, AClickAwayLeavesNoMouseCaptureBehind) {
    ui_test::SetRegionSetting(
        RECT{kPatternAt.x, kPatternAt.y, 100000, kPatternAt.y + 10});  // frozen screen, nothing queued
    result_->Begin();
    const POINT onLabel{kPatternAt.x + 30, kPatternAt.y + 20};
    const POINT beside{kPatternAt.x + 300, kPatternAt.y + 150};
    for (const POINT at : {onLabel, beside}) {
        SCOPED_TRACE(testing::Message() << "click at " << at.x << "," << at.y);
        const std::string line = "translate source : \r\nsrc\r\ntranslate destination : \r\nmediodía";
        const int logged = sm_test::AccountLog().Count(line);
        result_->Translate();
        ASSERT_TRUE(::IsWindowVisible(Result()));
        Answer(result_->CaptureId(), true, {Block(L"mediodía", RECT{10, 10, 110, 30}, false)});
        ASSERT_EQ(LabelCount(), 1);
        EXPECT_EQ(sm_test::AccountLog().Count(line), logged + 1);
        dui_test::MoveMouse(at);
        dui_test::Pump(50);
        dui_test::LeftDown();
        dui_test::Pump(50);
        dui_test::LeftUp();
        ASSERT_TRUE(dui_test::PumpUntil([&] { return !::IsWindowVisible(Result()); }));
        EXPECT_TRUE(::IsWindowVisible(*result_->Float()));
        EXPECT_EQ(::GetCapture(), nullptr);
    }
}

// Ctrl+Alt+key as a user presses it.
void PressCtrlAlt(WORD key) {
    const WORD keys[] = {VK_CONTROL, VK_MENU, key};
    std::vector<INPUT> inputs;
    for (WORD vk : keys) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        inputs.push_back(in);
    }
    for (int i = 2; i >= 0; --i) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = keys[i];
        in.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(in);
    }
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

TEST_F(ResultWndTest, HotKeysWorkInFloatModeOnly) {
    ui_test::SetRegionSetting(
        RECT{kPatternAt.x, kPatternAt.y, 100000, kPatternAt.y + 10});  // frozen screen, nothing queued
    ConfigManager* config = sm::Singleton<ConfigManager>::Instance();
    config->conf().shortcut().translate("ctrl+alt+t");
    config->conf().shortcut().region("ctrl+alt+r");
    int regionOpened = 0;
    result_->SetRegionOpener([&] { ++regionOpened; });

    PressCtrlAlt('T');  // not in float mode: no hot key is registered
    dui_test::Pump(300);
    EXPECT_FALSE(::IsWindowVisible(Result()));

    result_->Begin();
    dui_test::Pump(100);
    PressCtrlAlt('R');
    EXPECT_TRUE(dui_test::PumpUntil([&] { return regionOpened == 1; }));
    PressCtrlAlt('T');
    EXPECT_TRUE(dui_test::PumpUntil([&] { return ::IsWindowVisible(Result()) != FALSE; }));
    ::SendMessageW(Result(), WM_KEYUP, VK_ESCAPE, 0);

    ::SendMessageW(Result(), WM_HOTKEY, 0xBFFF, 0);  // no atom of ours
    EXPECT_FALSE(::IsWindowVisible(Result()));
    EXPECT_EQ(regionOpened, 1);

    result_->End();
    EXPECT_EQ(result_->Float(), nullptr);
    PressCtrlAlt('T');
    PressCtrlAlt('R');
    dui_test::Pump(300);
    EXPECT_FALSE(::IsWindowVisible(Result()));
    EXPECT_EQ(regionOpened, 1);
    // Both combinations are free again.
    EXPECT_FALSE(sm::Singleton<HotkeyManager>::Instance()->has(MOD_CONTROL | MOD_ALT, 'T'));
    EXPECT_FALSE(sm::Singleton<HotkeyManager>::Instance()->has(MOD_CONTROL | MOD_ALT, 'R'));
}

const wchar_t kOverlayClass[] = L"sunmere_main_region_wnd";
const wchar_t kBoxClass[] = L"sunmere_common_msgbox_wnd";

// A real click of `button` (MOUSEEVENTF_LEFTDOWN or MOUSEEVENTF_RIGHTDOWN) at a screen point.
void ClickAt(POINT at, DWORD button) {
    dui_test::MoveMouse(at);
    ::Sleep(50);
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = button;
    input[1].mi.dwFlags = button == MOUSEEVENTF_LEFTDOWN ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP;
    ::SendInput(2, input, sizeof(INPUT));
}

// With no region a trigger opens the box that asks for one. While it is open
// neither hot key nor a click on the ball does anything (each says so in the
// log); once it has closed, a hot key works at once.
TEST_F(ResultWndTest, TriggersDoNothingWhileABoxIsOpen) {
    ui_test::SetRegionSetting(RECT{0, 0, 0, 0});
    ConfigManager* config = sm::Singleton<ConfigManager>::Instance();
    config->conf().shortcut().translate("ctrl+alt+t");
    config->conf().shortcut().region("ctrl+alt+r");
    int regionOpened = 0;
    result_->SetRegionOpener([&] { ++regionOpened; });
    result_->Begin();
    dui_test::Pump(100);
    RECT ball{};
    ASSERT_TRUE(::GetWindowRect(*result_->Float(), &ball));
    const POINT onBall{(ball.left + ball.right) / 2, (ball.top + ball.bottom) / 2};
    const char* const ignored[] = {"translate hotkey ignored while a modal window is open",
                                   "region hotkey ignored while a modal window is open",
                                   "float left click ignored while a modal window is open",
                                   "float right click ignored while a modal window is open"};
    const auto allIgnored = [&] {
        for (const char* line : ignored) {
            if (sm_test::AccountLog().Count(line) != 1) return false;
        }
        return true;
    };
    ui_test::UiCaller caller;
    int boxes = 0;
    ui_test::Driver driver([&] {
        HWND box = ui_test::WaitForWindow(kBoxClass);
        if (!box) return false;
        PressCtrlAlt('T');
        PressCtrlAlt('R');
        ClickAt(onBall, MOUSEEVENTF_LEFTDOWN);
        ::Sleep(100);
        ClickAt(onBall, MOUSEEVENTF_RIGHTDOWN);
        sm_test::WaitUntil([&] { return allIgnored() || ui_test::VisibleWindows(kBoxClass) > 1 || regionOpened > 0; });
        boxes = ui_test::VisibleWindows(kBoxClass);
        return boxes == 1 && ui_test::ClickControl(caller, box, L"close") && ui_test::WaitGone(box);
    });
    result_->Translate();
    EXPECT_TRUE(driver.Join());
    EXPECT_EQ(boxes, 1) << "a second box over the first";
    EXPECT_TRUE(allIgnored());
    EXPECT_EQ(regionOpened, 0);
    EXPECT_FALSE(::IsWindowVisible(Result()));

    PressCtrlAlt('R');
    EXPECT_TRUE(dui_test::PumpUntil([&] { return regionOpened == 1; })) << "the hot key after the box";
}

// Where one window follows another, the next one shows, with the activation,
// before the one it follows hides: ball, frozen screen and ball again; ball,
// overlay and ball, left by Escape and by Enter through the overlay's box.
// At no hide is no window of the program shown and active.
TEST_F(ResultWndTest, EachWindowShowsBeforeTheOneItFollowsHides) {
    ui_test::SetRegionSetting(
        RECT{kPatternAt.x, kPatternAt.y, 100000, kPatternAt.y + 10});  // frozen screen, nothing queued
    result_->Begin();
    dui_test::Pump(100);
    ui_test::UiCaller caller;
    ui_test::HideWatch watch;

    result_->Translate();
    ASSERT_TRUE(::IsWindowVisible(Result()));
    ::SendMessageW(Result(), WM_KEYUP, VK_ESCAPE, 0);
    ASSERT_FALSE(::IsWindowVisible(Result()));
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "enter" : "escape");
        ui_test::Driver driver([&] {
            HWND overlay = ui_test::WaitForWindow(kOverlayClass);
            if (!overlay) return false;
            ::Sleep(200);  // the frozen screen is built as the overlay shows
            if (!confirm) {
                dui_test::Key(VK_ESCAPE);
                return ui_test::WaitGone(overlay);
            }
            dui_test::MoveMouse(POINT{300, 300});
            dui_test::LeftDown();
            for (int step = 1; step <= 4; ++step) dui_test::MoveMouse(POINT{300 + 50 * step, 300 + 25 * step});
            dui_test::LeftUp();
            ::Sleep(100);
            dui_test::Key(VK_RETURN);
            HWND box = ui_test::WaitForWindow(kBoxClass);
            return box && ui_test::ClickControl(caller, box, L"ok") && ui_test::WaitGone(box) &&
                   ui_test::WaitGone(overlay);
        });
        result_->Region();
        ASSERT_TRUE(driver.Join());
    }
    ::DeleteFileW((sm::ExeDir() + L"\\sunmere.xml").c_str());  // the region Enter stored

    HWND ball = *result_->Float();
    EXPECT_TRUE(::IsWindowVisible(ball));
    EXPECT_EQ(::GetActiveWindow(), ball) << "the ball has the keyboard";
    EXPECT_EQ(watch.Faults(), std::vector<std::string>());
    EXPECT_GE(watch.Hides(), 7);
}

}  // namespace
