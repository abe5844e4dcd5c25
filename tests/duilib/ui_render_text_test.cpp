// A single line of text drawn by the render engine, on a memory DC in the
// program's font: however long the line, only what reaches the visible part
// is handed to the platform, and the pixels are those of the whole line.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "duilib/UIlib.h"
#include "duilib/ui_gdi.h"

namespace {

using namespace DuiLib;

// One memory DC holds the program's font for the whole test, so Width measures in the same font
// ShownLineLength sees.
class RenderText : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dc_);
        ASSERT_TRUE(font_);
        // Members are destroyed in reverse order, so select_ goes first and takes the font out of
        // the DC before font_ and dc_ are freed.
        select_ = std::make_unique<SelectInDc>(dc_.get(), font_.get());
    }
    // The platform's width of the whole string in the selected font.
    int Width(const std::wstring& text) const {
        SIZE size{};
        ::GetTextExtentPoint32W(dc_.get(), text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }

    MemoryDc dc_{::CreateCompatibleDC(nullptr)};
    GdiFont font_ = CPaintManagerUI::MakeFontHandle(L"Microsoft YaHei UI", 20, false, false, false);
    std::unique_ptr<SelectInDc> select_;
};

// Each case checks two bounds: the count returned stays below the room in pixels, far short of a
// million, and the text without its last character is still wider than the room, so the visible
// part is fully covered.
TEST_F(RenderText, ShownLineLengthStopsPastTheEdge) {
    struct Case {
        std::string what;
        std::wstring text;
        LONG room;
    };
    const std::vector<Case> cases = {
        {"a million letters in 100 pixels", std::wstring(1000000, L'a'), 100},
        {"a million ideographs in 300 pixels", std::wstring(1000000, L'\u68ee'), 300},
    };
    for (const Case& c : cases) {
        const size_t shown = CRenderEngine::ShownLineLength(dc_.get(), c.text.c_str(), c.text.size(), c.room);
        EXPECT_LT(shown, static_cast<size_t>(c.room)) << c.what;
        EXPECT_GT(Width(c.text.substr(0, shown - 1)), c.room) << c.what << ": the edge is covered";
    }
    std::wstring pairs;
    // U+20000 takes two UTF-16 units, so an odd count would split a pair.
    for (int i = 0; i < 1000; ++i) pairs += L"\U00020000";
    const size_t shown = CRenderEngine::ShownLineLength(dc_.get(), pairs.c_str(), pairs.size(), 100);
    EXPECT_EQ(shown % 2, 0u) << "no half pair";
    EXPECT_EQ(CRenderEngine::ShownLineLength(dc_.get(), L"short", 5, 1000), 5u);
    // SIZE_MAX as the length makes the function stop at the terminating null, giving 5.
    EXPECT_EQ(CRenderEngine::ShownLineLength(dc_.get(), L"short", SIZE_MAX, 1000), 5u) << "read to its end only";
    EXPECT_EQ(CRenderEngine::ShownLineLength(dc_.get(), L"short", 5, 0), 0u);
}

// The whole line drawn straight by the platform and the same line through
// the render engine light the same pixels.
TEST_F(RenderText, ALongLineDrawsAsTheWholeLine) {
    // Over 200000 units, far wider than the 280 pixels of the rectangle.
    std::wstring text;
    while (text.size() < 200000) text += L"森湄翻译 translates the screen. ";
    const auto draw = [&](bool engine) {
        // A new bitmap for each call, so neither drawing sees the other's pixels.
        Dib32 dib = CreateDib32(300, 40);
        std::vector<BYTE> bits;
        if (!dib.bitmap) return bits;
        const SelectInDc bitmap(dc_.get(), dib.bitmap.get());
        RECT rc{10, 0, 290, 40};
        if (engine) {
            CRenderEngine::DrawTextInFont(dc_.get(), font_.get(), rc, text.c_str(), 0xFFFFFFFF,
                                          DT_SINGLELINE | DT_VCENTER);
        } else {
            ::SetBkMode(dc_.get(), TRANSPARENT);
            ::SetTextColor(dc_.get(), RGB(255, 255, 255));
            ::DrawTextW(dc_.get(), text.c_str(), -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
        ::GdiFlush();
        // Four bytes per pixel, 300 by 40 pixels.
        bits.assign(dib.bits, dib.bits + 300 * 40 * 4);
        return bits;
    };
    const std::vector<BYTE> whole = draw(false);
    const std::vector<BYTE> engine = draw(true);
    ASSERT_EQ(whole.size(), engine.size());
    // Byte-for-byte equality shows that the engine's shortened line lights exactly the pixels of
    // the whole line.
    EXPECT_TRUE(whole == engine);
    size_t lit = 0;
    // Steps one pixel at a time and reads its first byte, which is blue in this layout; white text
    // lights it above 0xA0.
    for (size_t i = 0; i < whole.size(); i += 4) lit += whole[i] > 0xA0;
    EXPECT_GT(lit, 300u) << "text was drawn";
}

}  // namespace
