// Pixels read back from the screen show what a rendered window painted: an
// ARGB background blended over an image, white anti-aliased text inside its
// rectangle, a gradient text brush, and a nine-slice mask with a hole that
// leaves the image unchanged.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "duilib/UIlib.h"
#include "tests/duilib/dui_test_window.h"

namespace {

using namespace DuiLib;

const int kW = 400;
const int kH = 300;

const char kSkin[] =
    u8R"(<Window size="400,300">
  <Container name="root" bkcolor="#FF000000">
    <Control name="image" bkimage="img_img"/>
    <Control name="mask" float="true" pos="0,150,200,300"/>
    <Label name="tint" float="true" pos="20,20,120,60" bkcolor="#80000000"/>
    <Label name="white" float="true" pos="200,20,380,80" text="森湄翻译" font="0" textcolor="#FFFFFFFF"
           bkcolor="#FF000000" align="center" enabledeffect="true"/>
    <Label name="grad" float="true" pos="200,100,380,160" text="WWWWWW" font="0" textcolor="#FFFF0000"
           textcolor1="#FF0000FF" gradientlength="180" bkcolor="#FF000000" align="center" enabledeffect="true"/>
    <Option name="radio" float="true" pos="210,170,330,200" mark="round" group="m" selected="true" text="one"/>
    <Option name="check" float="true" pos="210,210,330,240" mark="square" selected="true" text="agree"/>
    <Option name="off" float="true" pos="210,250,330,280" mark="round" group="m" text="two" bkcolor="#FFFFFFFF"/>
    <Label name="pill" float="true" pos="340,170,390,210" bkcolor="#FF2F6BFF" borderround="10"/>
  </Container>
</Window>)";

// The image: red rises with x, green with y, blue fixed.
COLORREF ImageColour(int x, int y) { return RGB(x % 256, (y * 255) / kH, 90); }

DWORD Rgb(COLORREF c) {
    return (static_cast<DWORD>(GetRValue(c)) << 16) | (static_cast<DWORD>(GetGValue(c)) << 8) | GetBValue(c);
}

int R(DWORD c) { return (c >> 16) & 0xFF; }
int G(DWORD c) { return (c >> 8) & 0xFF; }
int B(DWORD c) { return c & 0xFF; }

// Each channel of `got` within 2 of `want` scaled by keep/255.
void ExpectScaled(DWORD got, COLORREF want, int keep, const char* what, int x, int y) {
    int channels[3][2] = {{R(got), GetRValue(want)}, {G(got), GetGValue(want)}, {B(got), GetBValue(want)}};
    for (auto& c : channels) {
        EXPECT_NEAR(c[0], c[1] * keep / 255, 2) << what << " at " << x << "," << y;
    }
}

class PaintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        wnd_ = std::make_unique<dui_test::TestWindow>(kSkin);
        wnd_->onMessage = [this](UINT msg, WPARAM, LPARAM, LRESULT&) {
            if (msg == WM_CREATE) ready_ = true;
            return false;
        };
        ASSERT_TRUE(wnd_->Open(40, 40));
        CPaintManagerUI& pm = wnd_->Manager();
        pm.AddFont(0, L"Microsoft YaHei UI", 28, true, false, false);
        AddImage(pm);
        AddMask(pm);
        // A hole where the selection is: 50,40 to 150,110 of the mask.
        wnd_->Find(L"mask")->SetBkImage(L"file='img_mask' scale9='50,40,50,40' hole='true'");
        ::InvalidateRect(wnd_->GetHWND(), nullptr, FALSE);
        ::UpdateWindow(wnd_->GetHWND());
        origin_ = wnd_->ToScreen(POINT{0, 0});
        // The last things painted, as they must look, before any pixel is judged.
        ASSERT_TRUE(dui_test::WaitForPixel(origin_.x + 379, origin_.y + 79, 0));
        ASSERT_TRUE(dui_test::WaitForPixel(origin_.x + 100, origin_.y + 220, Rgb(ImageColour(100, 220))));
        const POINT imageOnly[] = {{5, 5}, {199, 18}, {390, 5}, {390, 295}, {150, 140}, {395, 150}, {382, 18}};
        for (POINT p : imageOnly) {
            ASSERT_TRUE(dui_test::WaitForPixel(origin_.x + p.x, origin_.y + p.y, Rgb(ImageColour(p.x, p.y))))
                << p.x << "," << p.y;
        }
    }

    void TearDown() override {
        wnd_.reset();
        dui_test::Pump(100);  // the next test's window opens in the same place
    }

    void AddImage(CPaintManagerUI& pm) {
        Dib32 dib = CreateDib32(kW, kH);
        ASSERT_NE(dib.bits, nullptr);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                COLORREF c = ImageColour(x, y);
                BYTE* p = dib.bits + (y * kW + x) * 4;
                p[0] = GetBValue(c);
                p[1] = GetGValue(c);
                p[2] = GetRValue(c);
                p[3] = 0;
            }
        }
        pm.RemoveImage(L"img_img");
        ASSERT_NE(pm.AddImage(L"img_img", dib.bitmap.get(), kW, kH, false), nullptr);
        // The manager keeps a copy: the caller's bitmap may go.
    }

    // As the region overlay makes its mask: a bitmap compatible with the
    // window, filled with an ARGB colour through the render engine.
    void AddMask(CPaintManagerUI& pm) {
        HDC windowDc = ::GetDC(wnd_->GetHWND());
        HDC memory = ::CreateCompatibleDC(windowDc);
        HBITMAP mask = ::CreateCompatibleBitmap(windowDc, 200, 150);
        HGDIOBJ old = ::SelectObject(memory, mask);
        CRenderEngine::DrawColor(memory, RECT{0, 0, 200, 150}, 0x99000000);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
        ::ReleaseDC(wnd_->GetHWND(), windowDc);
        pm.RemoveImage(L"img_mask");
        ASSERT_NE(pm.AddImage(L"img_mask", mask, 200, 150, true), nullptr);
        ::DeleteObject(mask);
    }

    DWORD At(int x, int y) { return dui_test::ScreenPixel(origin_.x + x, origin_.y + y); }

    std::unique_ptr<dui_test::TestWindow> wnd_;
    POINT origin_ = {0, 0};
    bool ready_ = false;
};

TEST_F(PaintTest, ImageIsDrawnAndTheLabelBackgroundBlendsOverIt) {
    // Plain image outside every label.
    const POINT plain[] = {{5, 5}, {150, 80}, {190, 140}};
    for (POINT p : plain) ExpectScaled(At(p.x, p.y), ImageColour(p.x, p.y), 255, "image", p.x, p.y);
    // 0x80 black over the image keeps 127/255 of it.
    const POINT tinted[] = {{20, 20}, {70, 40}, {119, 59}};
    for (POINT p : tinted) ExpectScaled(At(p.x, p.y), ImageColour(p.x, p.y), 255 - 0x80, "tint", p.x, p.y);
    // Just outside the label the image is untouched.
    ExpectScaled(At(121, 40), ImageColour(121, 40), 255, "beside tint", 121, 40);
}

TEST_F(PaintTest, WhiteTextIsAntiAliasedAndStaysInsideItsRectangle) {
    int white = 0, grey = 0, colour = 0;
    for (int y = 20; y < 80; ++y) {
        for (int x = 200; x < 380; ++x) {
            DWORD c = At(x, y);
            if (R(c) != G(c) || G(c) != B(c)) ++colour;
            if (R(c) >= 0xF0) ++white;
            if (R(c) > 0x30 && R(c) < 0xD0) ++grey;
        }
    }
    EXPECT_GT(white, 100) << "solid text pixels";
    EXPECT_GT(grey, 30) << "anti-aliased edge pixels";
    EXPECT_EQ(colour, 0) << "white text on black stays grey-scale";
    // Nothing white around the label: its edge rows and columns outside are image.
    for (int x = 198; x < 382; ++x) {
        ExpectScaled(At(x, 18), ImageColour(x, 18), 255, "above text", x, 18);
    }
}

TEST_F(PaintTest, GradientBrushRunsFromTheSecondColourToTheTextColour) {
    // Average the strong pixels of the left and right thirds.
    long leftR = 0, leftB = 0, rightR = 0, rightB = 0;
    for (int y = 100; y < 160; ++y) {
        for (int x = 200; x < 380; ++x) {
            DWORD c = At(x, y);
            if (R(c) + B(c) < 0x80) continue;
            if (x < 260) {
                leftR += R(c);
                leftB += B(c);
            } else if (x >= 320) {
                rightR += R(c);
                rightB += B(c);
            }
        }
    }
    EXPECT_GT(leftB, leftR) << "left starts at textcolor1 (blue)";
    EXPECT_GT(rightR, rightB) << "right ends at textcolor (red)";
}

TEST_F(PaintTest, NineSliceMaskDarkensAroundAHoleThatShowsTheImageUnchanged) {
    // Mask at (0,150)-(200,300); hole from (50,190) to (150,260).
    const POINT hole[] = {{50, 190}, {100, 220}, {149, 259}};
    for (POINT p : hole) ExpectScaled(At(p.x, p.y), ImageColour(p.x, p.y), 255, "hole", p.x, p.y);
    const POINT masked[] = {{10, 160}, {100, 170}, {180, 220}, {100, 290}, {20, 280}, {49, 220}, {150, 220}};
    for (POINT p : masked) ExpectScaled(At(p.x, p.y), ImageColour(p.x, p.y), 255 - 0x99, "mask", p.x, p.y);
    const char* shot = std::getenv("DUI_SCREENSHOT");
    if (shot) {
        RECT rc = {origin_.x, origin_.y, origin_.x + kW, origin_.y + kH};
        std::string path(shot);
        EXPECT_TRUE(dui_test::SaveScreenBmp(std::wstring(path.begin(), path.end()), rc));
    }
}

bool Near(DWORD got, DWORD want, int tolerance) {
    return std::abs(R(got) - R(want)) <= tolerance && std::abs(G(got) - G(want)) <= tolerance &&
           std::abs(B(got) - B(want)) <= tolerance;
}

TEST_F(PaintTest, OptionMarksAndRoundedCornersAreDrawn) {
    const DWORD accent = 0x2F6BFF;
    // Round mark: a dot in the accent colour at the mark's centre (16 pixels at the left, centred).
    EXPECT_TRUE(Near(At(218, 185), accent, 12)) << std::hex << At(218, 185);
    // Square mark: a filled accent box with a white tick.
    EXPECT_TRUE(Near(At(212, 230), accent, 12)) << std::hex << At(212, 230);
    int white = 0;
    for (int y = 217; y < 233; ++y) {
        for (int x = 210; x < 226; ++x) white += Near(At(x, y), 0xFFFFFF, 40) ? 1 : 0;
    }
    EXPECT_GT(white, 5) << "the tick";
    // An unselected round mark is a ring: its centre shows the background.
    EXPECT_EQ(At(218, 265), 0xFFFFFFu);
    int ring = 0;
    for (int x = 208; x < 214; ++x) ring += Near(At(x, 265), 0xFFFFFF, 8) ? 0 : 1;
    EXPECT_GT(ring, 0) << "the ring";
    // Rounded corners: the corner shows the image, the middle is the colour.
    ExpectScaled(At(340, 170), ImageColour(340, 170), 255, "corner", 340, 170);
    EXPECT_EQ(At(365, 190), accent);
    EXPECT_EQ(At(345, 190), accent);
}

TEST_F(PaintTest, RepaintOfOneLabelInvalidatesOnlyItsRectangle) {
    dui_test::Pump(100);
    ASSERT_TRUE(::ValidateRect(wnd_->GetHWND(), nullptr));
    wnd_->Find(L"tint")->SetBkColor(0xFF00FF00);
    RECT update;
    ASSERT_TRUE(::GetUpdateRect(wnd_->GetHWND(), &update, FALSE));
    EXPECT_EQ(update.left, 20);
    EXPECT_EQ(update.top, 20);
    EXPECT_EQ(update.right, 120);
    EXPECT_EQ(update.bottom, 60);
    ::UpdateWindow(wnd_->GetHWND());
    EXPECT_TRUE(dui_test::WaitForPixel(origin_.x + 70, origin_.y + 40, 0x00FF00u));
    ExpectScaled(At(150, 40), ImageColour(150, 40), 255, "untouched", 150, 40);
}

}  // namespace
