// Paints a full-screen 1920x1080 window the way the result window is drawn:
// a frozen-screen background image, a nine-slice mask with a hole around the
// region, and 50 translation labels (ARGB background, white anti-aliased
// text). Prints the time per frame for a full repaint, for a repaint of one
// changed label, and the time to build the program's biggest skin.
//   scripts/xvfb-run-private scripts/wine-test build/benchmarks/ui_frame_bench.exe [frames]

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "duilib/UIlib.h"
#include "utils/sm_string.h"

namespace {

using Clock = std::chrono::steady_clock;

// These must match the skin's size="1920,1080", the mask control's pos and the background bitmap,
// which are hard-coded strings.
const int kWidth = 1920;
const int kHeight = 1080;
const int kLabels = 50;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Stats {
    double mean = 0, min = 0, max = 0, p95 = 0;
};

// Takes the samples by value, so sorting leaves the caller's vector untouched, and an empty input
// gives all zeros. p95 is the element at n*95/100, capped at the last index: 60 frames give index
// 57, one frame gives index 0.
Stats Summarise(std::vector<double> ms) {
    Stats s;
    if (ms.empty()) return s;
    std::sort(ms.begin(), ms.end());
    for (double v : ms) s.mean += v;
    s.mean /= static_cast<double>(ms.size());
    s.min = ms.front();
    s.max = ms.back();
    s.p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    return s;
}

void Print(const char* what, const Stats& s) {
    std::printf("%-60s mean %7.2f ms  min %7.2f  p95 %7.2f  max %7.2f\n", what, s.mean, s.min, s.p95, s.max);
}

// What a frame holds, to see what each part costs.
struct Scene {
    const char* what;
    bool image;
    bool mask;
    int labels;
    // Written into every label's enabledeffect attribute.
    bool effect;
};

// The skin: the image fills the window, the mask darkens all but a hole, the
// labels float over it.
std::string FrameSkin(const Scene& scene) {
    std::string skin =
        "<Window size=\"1920,1080\"><Font id=\"0\" name=\"Microsoft YaHei UI\" size=\"16\" default=\"true\"/>";
    // The background is the root layout's own bkimage, so it spans the whole window.
    skin += scene.image ? "<VerticalLayout name=\"root\" bkimage=\"img_img\">" : "<VerticalLayout name=\"root\">";
    if (scene.mask) {
        skin +=
            "<Control name=\"mask\" float=\"true\" pos=\"0,0,1920,1080\" "
            "bkimage=\"file='img_mask' scale9='400,300,400,300' hole='true'\"/>";
    }
    for (int i = 0; i < scene.labels; ++i) {
        // Five columns 220 apart from x = 420 and rows 46 apart from y = 310, each label 210x40.
        // For i = 7 this gives l7 at 860,356,1070,396, the label BenchFrames changes.
        int x = 420 + (i % 5) * 220;
        int y = 310 + (i / 5) * 46;
        // snprintf truncates rather than overruns if the label's format grows past the buffer.
        char label[512];
        std::snprintf(label, sizeof(label),
                      "<Label name=\"l%d\" float=\"true\" pos=\"%d,%d,%d,%d\" bkcolor=\"#D9000000\" "
                      "textcolor=\"#FFFFFFFF\" enabledeffect=\"%s\" text=\"第 %d 行译文 translated line %d\"/>",
                      i, x, y, x + 210, y + 40, scene.effect ? "true" : "false", i, i);
        skin += label;
    }
    return skin + "</VerticalLayout></Window>";
}

// A 1920x1080 picture with gradients and lines, like a desktop capture.
HBITMAP MakeBackground() {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = kWidth;
    // A negative height makes the DIB top-down, so row y starts at px[y * kWidth].
    bi.bmiHeader.biHeight = -kHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bmp) return nullptr;
    auto* px = static_cast<DWORD*>(bits);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Red rises with x, green with y, and blue alternates between 200 and 90 in diagonal
            // bands 8 pixels wide. At x = 1919, y = 0: red is 1919*255/1920 = 254, green 0, and
            // 239 % 2 = 1 gives blue 200.
            DWORD r = (x * 255) / kWidth, g = (y * 255) / kHeight, b = ((x + y) / 8) % 2 ? 200 : 90;
            px[y * kWidth + x] = 0xFF000000 | (r << 16) | (g << 8) | b;
        }
    }
    return bmp;
}

// The overlay mask: 0x99000000, premultiplied.
HBITMAP MakeMask() {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = 1000;
    bi.bmiHeader.biHeight = -800;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bmp) return nullptr;
    // Every pixel of the 1000x800 mask gets the same value.
    std::fill_n(static_cast<DWORD*>(bits), 1000 * 800, 0x99000000u);
    return bmp;
}

class FrameWnd : public DuiLib::CWindowWnd {
  public:
    explicit FrameWnd(const Scene& scene) : scene_(scene) {}
    LPCWSTR GetWindowClassName() const override { return L"sunmere_bench_frame_wnd"; }
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override {
        if (uMsg == WM_CREATE) {
            pm.Init(m_hWnd);
            // Both images are registered before the skin that names them is built.
            HBITMAP background = MakeBackground();
            HBITMAP mask = MakeMask();
            pm.AddImage(L"img_img", background, kWidth, kHeight, false);
            pm.AddImage(L"img_mask", mask, 1000, 800, true);
            ::DeleteObject(background);
            ::DeleteObject(mask);
            DuiLib::CDialogBuilder builder;
            DuiLib::CControlUI* root = builder.CreateFromText(FrameSkin(scene_), L"bench frame", nullptr, &pm);
            if (root) pm.AttachDialog(root);
            return 0;
        }
        LRESULT result = 0;
        if (pm.MessageHandler(uMsg, wParam, lParam, result)) return result;
        return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
    }
    DuiLib::CPaintManagerUI pm;

  private:
    Scene scene_;
};

// Drains the queue without waiting, so creation and destruction messages are handled before timing
// starts or the next scene's window is made.
void Pump() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// One synchronous repaint of `rc` (null: all), until the pixels reached the
// window (a read-back of one pixel waits for the X server).
double Frame(HWND hwnd, const RECT* rc) {
    // Each sample includes the invalidation, the synchronous paint and the read-back.
    Clock::time_point start = Clock::now();
    ::InvalidateRect(hwnd, rc, FALSE);
    ::UpdateWindow(hwnd);
    HDC dc = ::GetDC(hwnd);
    ::GetPixel(dc, rc ? rc->left : 0, rc ? rc->top : 0);
    ::ReleaseDC(hwnd, dc);
    return Ms(Clock::now() - start);
}

// One window per scene, so its skin is built once and all of its frames share it. The one-label
// pass runs and prints only when FindControl yields l7, which the skin names only in scenes with
// at least eight labels.
void BenchFrames(const Scene& scene, int frames) {
    FrameWnd wnd(scene);
    if (!wnd.Create(nullptr, L"bench", WS_POPUP | WS_VISIBLE, 0, 0, 0, kWidth, kHeight)) {
        std::printf("window creation failed\n");
        return;
    }
    ::UpdateWindow(wnd.GetHWND());
    Pump();
    std::vector<double> full, one;
    for (int i = 0; i < frames; ++i) full.push_back(Frame(wnd.GetHWND(), nullptr));
    Print((std::string("full frame: ") + scene.what).c_str(), Summarise(full));
    DuiLib::CControlUI* label = wnd.pm.FindControl(L"l7");
    for (int i = 0; i < frames && label; ++i) {
        // Alternating between two texts changes the label every frame, and its own position is the
        // rectangle repainted.
        label->SetText(i % 2 ? L"改变的译文" : L"changed translation");
        RECT rc = label->GetPos();
        one.push_back(Frame(wnd.GetHWND(), &rc));
    }
    if (label) Print((std::string("one changed label: ") + scene.what).c_str(), Summarise(one));
    ::DestroyWindow(wnd.GetHWND());
    Pump();
}

// The biggest .xml below the resource folder, relative to it.
std::wstring BiggestSkin(const std::wstring& root, const std::wstring& sub, ULONGLONG& size) {
    std::wstring best;
    WIN32_FIND_DATAW fd;
    HANDLE find = ::FindFirstFileW((root + sub + L"*").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE) return best;
    do {
        std::wstring name = fd.cFileName;
        // The directory's own and parent entries are skipped; otherwise the recursion would never
        // end.
        if (name == L"." || name == L"..") continue;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            ULONGLONG inner = 0;
            std::wstring found = BiggestSkin(root, sub + name + L"\\", inner);
            // inner starts at 0 for each folder, so that folder's best replaces the overall best
            // only if it is bigger.
            if (!found.empty() && inner > size) {
                size = inner;
                best = found;
            }
        } else if (name.size() > 4 && name.compare(name.size() - 4, 4, L".xml") == 0) {
            ULONGLONG bytes = (static_cast<ULONGLONG>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
            if (bytes > size) {
                size = bytes;
                best = sub + name;
            }
        }
    } while (::FindNextFileW(find, &fd));
    ::FindClose(find);
    return best;
}

// Has no HandleMessage override, so BenchSkin binds pm to the window itself after Create.
class SkinWnd : public DuiLib::CWindowWnd {
  public:
    LPCWSTR GetWindowClassName() const override { return L"sunmere_bench_skin_wnd"; }
    DuiLib::CPaintManagerUI pm;
};

void BenchSkin(int runs) {
    std::wstring root = DuiLib::CPaintManagerUI::GetResourcePath().Str();
    ULONGLONG size = 0;
    std::wstring skin = BiggestSkin(root, L"", size);
    if (skin.empty()) {
        std::printf("no skin below %s\n", sm::ToUtf8(root).c_str());
        return;
    }
    std::vector<double> build;
    // A new window and paint manager each run, so every build starts fresh. The clock covers only
    // building, attaching and laying out, not window creation.
    for (int i = 0; i < runs; ++i) {
        SkinWnd wnd;
        if (!wnd.Create(nullptr, L"skin", WS_POPUP, 0, 0, 0, 0, 0)) return;
        wnd.pm.Init(wnd.GetHWND());
        Clock::time_point start = Clock::now();
        DuiLib::CDialogBuilder builder;
        DuiLib::CControlUI* tree = builder.Create(skin.c_str(), nullptr, nullptr, &wnd.pm);
        if (tree) wnd.pm.AttachDialog(tree);
        wnd.pm.UpdateLayout();
        build.push_back(Ms(Clock::now() - start));
        ::DestroyWindow(wnd.GetHWND());
        // A failed build ends the skin benchmark without printing statistics.
        if (!tree) {
            std::printf("skin %s cannot be built\n", sm::ToUtf8(skin).c_str());
            return;
        }
    }
    std::string what = "build and lay out " + sm::ToUtf8(skin) + " (" + std::to_string(size) + " bytes)";
    Print(what.c_str(), Summarise(build));
}

}  // namespace

int main(int argc, char** argv) {
    // At least one frame, 60 by default. The same count is also the number of skin builds.
    int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    DuiLib::CPaintManagerUI::SetInstance(::GetModuleHandleW(nullptr));
    // Set before BenchSkin, which searches below this path for the biggest skin.
    DuiLib::CPaintManagerUI::SetResourcePath((DuiLib::CPaintManagerUI::GetInstancePath() + L"resource").GetData());
    std::printf("%d frames of a %dx%d window, screen %dx%d\n", frames, kWidth, kHeight, ::GetSystemMetrics(SM_CXSCREEN),
                ::GetSystemMetrics(SM_CYSCREEN));
    // Consecutive scenes differ by one part, so the difference between their lines is that part's
    // cost.
    const Scene scenes[] = {
        {"empty window (back buffer to screen)", false, false, 0, false},
        {"background image", true, false, 0, false},
        {"background image and mask", true, true, 0, false},
        {"image, mask, 50 labels, GDI text", true, true, kLabels, false},
        {"image, mask, 50 labels, GDI+ effect text", true, true, kLabels, true},
    };
    for (const Scene& scene : scenes) BenchFrames(scene, frames);
    BenchSkin(frames);
    return 0;
}
