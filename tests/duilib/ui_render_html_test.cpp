// Mark-up text on one line that is longer than its control: with
// "endellipsis" it ends in an ellipsis inside the control, and its link ends
// there too. Pixels are read back from the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "duilib/UIlib.h"
#include "tests/duilib/dui_test_window.h"

namespace {

using namespace DuiLib;

const char kSkin[] =
    u8R"(<Window size="320,120">
  <Font id="0" name="Microsoft YaHei UI" size="20" default="true"/>
  <Container name="root" bkcolor="#FFFFFFFF">
    <Text name="cut" float="true" pos="10,10,210,50" showhtml="true" multiline="false" endellipsis="true"
          valign="vcenter" textcolor="#FF000000"
          text="{a https://example.com/}{c #FF000000}WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW{/c}{/a}"/>
  </Container>
</Window>)";

// The screen's pixels in a window's client rectangle, read at once.
class ClientPixels {
  public:
    ClientPixels(HWND hwnd, const RECT& rc) : rc_(rc), width_(rc.right - rc.left), height_(rc.bottom - rc.top) {
        POINT origin{rc.left, rc.top};
        ::ClientToScreen(hwnd, &origin);
        Dib32 dib = CreateDib32(width_, height_);
        HDC screen = ::GetDC(nullptr);
        HDC memory = ::CreateCompatibleDC(screen);
        HGDIOBJ old = ::SelectObject(memory, dib.bitmap.get());
        ::BitBlt(memory, 0, 0, width_, height_, screen, origin.x, origin.y, SRCCOPY);
        ::GdiFlush();
        // Rows top-down, as CreateDib32 makes them.
        pixels_.assign(reinterpret_cast<const DWORD*>(dib.bits),
                       reinterpret_cast<const DWORD*>(dib.bits) + static_cast<size_t>(width_) * height_);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
        ::ReleaseDC(nullptr, screen);
    }
    // Dark enough to be the black text, at client coordinates.
    bool Ink(int x, int y) const {
        const DWORD c = pixels_[static_cast<size_t>(y - rc_.top) * width_ + (x - rc_.left)];
        return ((c >> 16) & 0xFF) < 0x80 && ((c >> 8) & 0xFF) < 0x80 && (c & 0xFF) < 0x80;
    }

  private:
    RECT rc_;
    int width_;
    int height_;
    std::vector<DWORD> pixels_;
};

class RenderHtmlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        wnd_ = std::make_unique<dui_test::TestWindow>(kSkin);
        ASSERT_TRUE(wnd_->Open(60, 60));
        text_ = dynamic_cast<CTextUI*>(wnd_->Find(L"cut"));
        ASSERT_NE(text_, nullptr);
        dui_test::Pump(200);
    }
    void TearDown() override { wnd_.reset(); }

    std::unique_ptr<dui_test::TestWindow> wnd_;
    CTextUI* text_ = nullptr;
};

TEST_F(RenderHtmlTest, ALineTooLongEndsInAnEllipsisInsideTheControl) {
    const RECT rc = text_->GetPos();
    const ClientPixels shown(wnd_->GetHWND(), rc);
    auto InkAt = [&](int x, int y) { return shown.Ink(x, y); };
    // The ink of the text: its last column and the rows of the letters.
    int last = -1, top = rc.bottom, bottom = rc.top;
    for (int x = rc.left; x < rc.right; ++x) {
        for (int y = rc.top; y < rc.bottom; ++y) {
            if (!InkAt(x, y)) continue;
            last = std::max(last, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    ASSERT_GE(last, rc.left);
    ASSERT_GT(bottom - top, 8);
    // The letters fill the upper half of the line; the ellipsis's dots, which
    // end the line, sit on the base line only.
    const int upperHalf = top + (bottom - top) / 2;
    int upperInkAtTheEnd = 0, upperInkOfTheLetters = 0;
    for (int y = top; y < upperHalf; ++y) {
        for (int x = last - 5; x <= last; ++x) upperInkAtTheEnd += InkAt(x, y) ? 1 : 0;
        for (int x = rc.left; x < rc.left + 20; ++x) upperInkOfTheLetters += InkAt(x, y) ? 1 : 0;
    }
    EXPECT_GT(upperInkOfTheLetters, 0);
    EXPECT_EQ(upperInkAtTheEnd, 0) << "the line ends in a cut letter, not in an ellipsis";
    // The link ends with what is shown.
    const int middle = (rc.top + rc.bottom) / 2;
    EXPECT_EQ(text_->LinkAt(POINT{rc.left + 5, middle}), 0);
    EXPECT_EQ(text_->LinkAt(POINT{rc.right + 2, middle}), -1);
}

}  // namespace
