// The window library's painting cost: a full-screen window with a background
// image, a dark mask with a nine-slice hole and 50 labels, repainted whole
// and in part; prints milliseconds per frame and the time to build the skin.
//   scripts/wine-test build/benchmarks/duilib_paint_bench.exe [frames]

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "duilib/UIlib.h"

namespace {

using namespace DuiLib;
using Clock = std::chrono::steady_clock;

// Builds the skin as XML text. w and h are used only for the window's size, and the mask control
// gets no background here; main gives it one later. The image control, the mask control and a
// child layout of 50 floating labels follow in that order.
std::string Skin(int w, int h) {
    std::string skin = "<Window size=\"" + std::to_string(w) + "," + std::to_string(h) + "\">" +
                       "<Container name=\"root\"><Control name=\"image\" bkimage=\"img_img\"/>" +
                       "<Control name=\"mask\"/><ChildLayout name=\"labels\">";
    for (int i = 0; i < 50; ++i) {
        // The labels form five columns 360 apart and ten rows 100 apart, each 320x40. For i = 7, x
        // = 40 + 2*360 = 760 and y = 40 + 1*100 = 140, so pos is 760,140,1080,180.
        int x = 40 + (i % 5) * 360, y = 40 + (i / 5) * 100;
        skin += "<Label float=\"true\" pos=\"" + std::to_string(x) + "," + std::to_string(y) + "," +
                std::to_string(x + 320) + "," + std::to_string(y + 40) +
                "\" bkcolor=\"#D9000000\" textcolor=\"#FFFFFFFF\" text=\"translated line of text " + std::to_string(i) +
                "\"/>";
    }
    return skin + "</ChildLayout></Container></Window>";
}

class BenchWindow : public CWindowWnd {
  public:
    explicit BenchWindow(std::string skin) : skin_(std::move(skin)) {}
    LPCWSTR GetWindowClassName() const override { return L"duilib_paint_bench"; }
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        // WM_CREATE is the first message at which m_hWnd is set, so the paint manager is bound
        // here and the skin built. buildMs times only the builder, not Init.
        if (msg == WM_CREATE) {
            pm.Init(m_hWnd);
            auto start = Clock::now();
            CDialogBuilder builder;
            CControlUI* root = builder.CreateFromText(skin_, L"bench", nullptr, &pm);
            buildMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            // A failed build attaches nothing, yet buildMs is still set and printed.
            if (root) pm.AttachDialog(root);
            return 0;
        }
        LRESULT result = 0;
        // Every other message goes to the paint manager first. Only the ones it does not claim
        // reach the base window's handler.
        if (pm.MessageHandler(msg, wParam, lParam, result)) return result;
        return CWindowWnd::HandleMessage(msg, wParam, lParam);
    }
    CPaintManagerUI pm;
    double buildMs = 0;

  private:
    std::string skin_;
};

// Needs the window's DC, so it runs after Create. Both bitmaps are w x h, the whole screen.
void AddImages(BenchWindow& wnd, int w, int h) {
    HDC dc = ::GetDC(wnd.GetHWND());
    HDC memory = ::CreateCompatibleDC(dc);
    HBITMAP image = ::CreateCompatibleBitmap(dc, w, h);
    HBITMAP mask = ::CreateCompatibleBitmap(dc, w, h);
    HGDIOBJ old = ::SelectObject(memory, image);
    // Fills the image with stripes 60 rows tall whose colour grows with y; the stripe at y = 60
    // gets 0xFF000000 | 5820.
    for (int y = 0; y < h; y += 60) CRenderEngine::DrawColor(memory, RECT{0, y, w, y + 60}, 0xFF000000 | (y * 97));
    ::SelectObject(memory, mask);
    CRenderEngine::DrawColor(memory, RECT{0, 0, w, h}, 0x99000000);
    ::SelectObject(memory, old);
    // Registered under the names that the skin's image control and main's mask background use.
    wnd.pm.AddImage(L"img_img", image, w, h, false);
    wnd.pm.AddImage(L"img_mask", mask, w, h, true);
    ::DeleteObject(image);
    ::DeleteObject(mask);
    ::DeleteDC(memory);
    ::ReleaseDC(wnd.GetHWND(), dc);
}

// Each frame invalidates part (null: the whole client area) and paints it at once with
// UpdateWindow. GdiFlush makes batched GDI work count before the clock stops. frames must be
// positive, as main ensures.
double TimeFrames(BenchWindow& wnd, int frames, const RECT* part) {
    auto start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        ::InvalidateRect(wnd.GetHWND(), part, FALSE);
        ::UpdateWindow(wnd.GetHWND());
    }
    ::GdiFlush();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / frames;
}

}  // namespace

int main(int argc, char** argv) {
    // A missing, zero, negative or non-numeric count falls back to 50 frames.
    int frames = argc > 1 ? std::atoi(argv[1]) : 50;
    if (frames <= 0) frames = 50;
    int w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
    BenchWindow wnd(Skin(w, h));
    if (!wnd.Create(nullptr, L"bench", WS_POPUP, 0, 0, 0, 0, 0)) return 1;
    wnd.ShowWindow(true, true);
    AddImages(wnd, w, h);
    CControlUI* mask = wnd.pm.FindControl(L"mask");
    wnd.pm.UpdateLayout();
    std::printf("screen %dx%d, skin build %.2f ms (the first skin: includes starting the XML parser)\n", w, h,
                wnd.buildMs);
    CControlUI* labels = wnd.pm.FindControl(L"labels");
    CControlUI* image = wnd.pm.FindControl(L"image");
    // All three parts are hidden first and shown one at a time, so the difference between
    // consecutive lines is the cost of the part just added.
    labels->SetVisible(false);
    mask->SetVisible(false);
    image->SetVisible(false);
    wnd.pm.UpdateLayout();
    std::printf("full frame, nothing: %.2f ms\n", TimeFrames(wnd, frames, nullptr));
    image->SetVisible(true);
    std::printf("full frame, image: %.2f ms\n", TimeFrames(wnd, frames, nullptr));
    mask->SetVisible(true);
    std::printf("full frame, image + mask control without image: %.2f ms\n", TimeFrames(wnd, frames, nullptr));
    labels->SetVisible(true);
    wnd.pm.UpdateLayout();
    auto* labelBox = static_cast<CContainerUI*>(labels);
    // The label texts are saved and cleared to time the backgrounds alone, then put back by index
    // before the next measurement.
    std::vector<CDuiString> texts;
    for (int i = 0; i < labelBox->GetCount(); ++i) {
        texts.push_back(labelBox->GetItemAt(i)->GetText());
        labelBox->GetItemAt(i)->SetText(L"");
    }
    std::printf("full frame, image + 50 labels without text: %.2f ms\n", TimeFrames(wnd, frames, nullptr));
    for (int i = 0; i < labelBox->GetCount(); ++i) labelBox->GetItemAt(i)->SetText(texts[static_cast<size_t>(i)]);
    std::printf("full frame, image + 50 labels: %.2f ms\n", TimeFrames(wnd, frames, nullptr));
    mask->SetBkImage(L"img_mask");
    std::printf("full frame, image + whole 0x99 mask + 50 labels: %.2f ms\n", TimeFrames(wnd, frames, nullptr));
    // Same image as the whole mask, now with scale9 insets and the hole flag, so the two lines
    // compare the plain and the nine-slice drawing.
    mask->SetBkImage(L"file='img_mask' scale9='300,200,1000,500' hole='true'");
    std::printf("full frame, image + mask with a nine-slice hole + 50 labels: %.2f ms\n",
                TimeFrames(wnd, frames, nullptr));
    // Matches label 0: x = 40, y = 40, right 40 + 320 = 360, bottom 40 + 40 = 80.
    RECT label = {40, 40, 360, 80};
    std::printf("one label repainted: %.2f ms\n", TimeFrames(wnd, frames, &label));
    return 0;
}
