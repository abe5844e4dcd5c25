// The result window's two hot paths, each against what it is measured by:
// - trigger to JPEG handed to the engine (the window's capture of the desktop
//   and the crop's encoding) against the platform's floor measured alongside
//   (one BitBlt of the desktop into a DIB section plus one encoding of the
//   region);
// - an answer of 50 labels drawn: the handler plus the window's repaint.
// - an answer of one block whose translation is 1 MB and 8 MB of UTF-8 text,
//   drawn by each of the four label builders: the handler plus the repaint,
//   logged to the program's log file as the program logs, and once more with
//   the log off (the labels' own share); the report of the translation is
//   handed to the account thread, which builds it meanwhile.
// Prints ratios; goals: capture within 2x of the floor, 50 labels well under
// 16 ms, a huge answer under 100 ms and its cost no more than 8x from 1 MB to 8 MB.
//   scripts/xvfb-run-private scripts/wine-test build/benchmarks/result_bench.exe [rounds]

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "config/config_manager.h"
#include "duilib/UIlib.h"
#include "logic/user_manager.h"
#include "logic/user_report.h"
#include "ui/main_utils.h"
#include "ui/result_clip_image.h"
#include "ui/result_messages.h"
#include "ui/result_wnd.h"
#include "utils/sm_log_text.h"

namespace {

using Clock = std::chrono::steady_clock;
const RECT kRegion{200, 150, 1000, 550};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// One BitBlt of the desktop and one encoding of the region: what no capture can beat.
double FloorOnce() {
    const int w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
    const auto start = Clock::now();
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP dib = ::CreateDIBSection(memory, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(memory, dib);
    ::BitBlt(memory, 0, 0, w, h, screen, 0, 0, SRCCOPY | CAPTUREBLT);
    ::GdiFlush();
    const int stride = (w * 3 + 3) & ~3;
    const auto* region = static_cast<const unsigned char*>(bits) + kRegion.top * stride + kRegion.left * 3;
    std::string jpeg;
    // Encoded in place with the row stride of the section (B,G,R order does not change the cost).
    std::vector<unsigned char> rows;
    rows.reserve(static_cast<size_t>(kRegion.right - kRegion.left) * 3 * (kRegion.bottom - kRegion.top));
    for (int y = 0; y < kRegion.bottom - kRegion.top; ++y) {
        rows.insert(rows.end(), region + y * stride, region + y * stride + (kRegion.right - kRegion.left) * 3);
    }
    stbi_write_jpg_to_func(AppendBytes, &jpeg, kRegion.right - kRegion.left, kRegion.bottom - kRegion.top, 3,
                           rows.data(), kCaptureJpegQuality);
    ::SelectObject(memory, old);
    ::DeleteObject(dib);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return Ms(Clock::now() - start);
}

double CaptureOnce(ResultWnd& result) {
    const auto start = Clock::now();
    std::string jpeg;
    if (!result.Capture() || !ClipImage(result.ShotPixels(), result.ShotRect(), kRegion, jpeg)) {
        std::printf("capture failed\n");
        std::exit(1);
    }
    return Ms(Clock::now() - start);
}

// One answer from a window with no labels left: the handler of the answer
// (`handler`) and, returned, the handler with the repaint of the whole window.
double DrawAnswer(ResultWnd& result, LexoriaSource& task, std::vector<LexoriaResult>& lines, double& handler) {
    ::SendMessageW(result.GetHWND(), WM_KEYUP, VK_ESCAPE, 0);  // no labels left
    ::ShowWindow(result.GetHWND(), SW_SHOWNOACTIVATE);
    ::UpdateWindow(result.GetHWND());
    const auto start = Clock::now();
    ::SendMessageW(result.GetHWND(), WM_TRANSLATE_OK, reinterpret_cast<WPARAM>(&task),
                   reinterpret_cast<LPARAM>(&lines));
    handler = Ms(Clock::now() - start);
    result.PaintManager().UpdateLayout();
    ::RedrawWindow(result.GetHWND(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ::GdiFlush();
    return Ms(Clock::now() - start);
}

std::vector<double> g_handler;  // the message handler alone, of each LabelsOnce

double LabelsOnce(ResultWnd& result) {
    LexoriaSource task;
    task.id = result.CaptureId();
    std::vector<LexoriaResult> lines(50);
    for (int i = 0; i < 50; ++i) {
        lines[i].src = "source";
        lines[i].dst = L"翻译后的文字 " + std::to_wstring(i);
        const LONG x = (i % 5) * 150, y = (i / 5) * 38;
        lines[i].rect = RECT{x, y, x + 140, y + 24};
        lines[i].vertical = i % 10 == 9;
        if (lines[i].vertical) lines[i].rect = RECT{x, y, x + 24, y + 36};
    }
    double handler = 0;
    const double total = DrawAnswer(result, task, lines, handler);
    g_handler.push_back(handler);
    return total;
}

// The remote settings' paragraph flag, as the API server sends it.
void SetParagraphs(bool on) {
    const nlohmann::json trans = {
        {"precise_ocr", "baidu"}, {"vertical_ocr", "youdao"}, {"paragraph_parse", on ? 1 : 0}};
    const nlohmann::json reply = {{"code", 0}, {"msg", "ok"}, {"data", {{"config", {{"trans_config", trans.dump()}}}}}};
    sm::Singleton<ConfigManager>::Instance()->ParseConfig(reply.dump());
}

// A translation of Chinese and English sentences, `bytes` long in UTF-8.
std::wstring HugeTranslation(size_t bytes) {
    const std::wstring sentence = L"今天天氣很好，我們一起去公園散步。The weather is fine today. ";
    const size_t sentenceBytes = 17 * 3 + 28;
    std::wstring text;
    text.reserve(bytes / sentenceBytes * sentence.size() + sentence.size());
    while (text.size() / sentence.size() * sentenceBytes < bytes) text += sentence;
    return text;
}

struct HugeCase {
    const char* name;
    bool paragraphs;
    bool vertical;
    RECT block;  // in the region
};

// One answer of one block: the handler and the repaint of the whole window.
double HugeOnce(ResultWnd& result, const HugeCase& c, const std::wstring& text, double& handler) {
    LexoriaSource task;
    task.id = result.CaptureId();
    std::vector<LexoriaResult> lines(1);
    lines[0].src = "source";
    lines[0].dst = text;
    lines[0].rect = c.block;
    lines[0].vertical = c.vertical;
    SetParagraphs(c.paragraphs);
    return DrawAnswer(result, task, lines, handler);
}

// The per-translation report alone: what the handler spends handing it to the
// account thread, and what that thread spends building its body.
double ReportOnce(const std::wstring& text, double& build) {
    LexoriaSource task;
    std::vector<LexoriaResult> lines(1);
    lines[0].src = "source";
    lines[0].dst = text;
    const auto start = Clock::now();
    sm::Singleton<UserManager>::Instance()->TranslateEnd(task, lines);
    const double handOver = Ms(Clock::now() - start);
    TranslateReport report;
    report.ok = true;
    report.lines.emplace_back(lines[0].src, lines[0].dst);
    std::string body;
    const auto built = Clock::now();
    TranslateReportBody(report, body);
    build = Ms(Clock::now() - built);
    return handOver;
}

// The handler's log line quotes the translation cut to a few KiB.
double LogQuoteOnce(const std::wstring& text) {
    const auto start = Clock::now();
    const std::string quoted = sm::LogText(text);
    const double ms = Ms(Clock::now() - start);
    if (quoted.size() > 2 * sm::kLogTextLimit) std::printf("log quote too long: %zu bytes\n", quoted.size());
    return ms;
}

void HugeAnswers(ResultWnd& result, int rounds) {
    const LONG w = kRegion.right - kRegion.left, h = kRegion.bottom - kRegion.top;
    const HugeCase cases[] = {
        {"horizontal paragraph", true, false, RECT{0, 0, w, h}},
        {"vertical paragraph", true, true, RECT{0, 0, w, h}},
        {"horizontal line", false, false, RECT{0, 0, w, 24}},
        {"vertical line", false, true, RECT{0, 0, 24, h}},
    };
    const std::wstring texts[2] = {HugeTranslation(1 << 20), HugeTranslation(8 << 20)};
    const char* names[2] = {"1 MB", "8 MB"};
    double report[2], build[2], quote[2];
    for (int size = 0; size < 2; ++size) {
        std::vector<double> reports, builds, quotes;
        for (int i = 0; i < rounds; ++i) {
            double built = 0;
            reports.push_back(ReportOnce(texts[size], built));
            builds.push_back(built);
            quotes.push_back(LogQuoteOnce(texts[size]));
        }
        report[size] = Median(reports);
        build[size] = Median(builds);
        quote[size] = Median(quotes);
    }
    std::printf("one block of the %ldx%ld region, a translation of 1 MB (%zu code units) and 8 MB (%zu);\n", w, h,
                texts[0].size(), texts[1].size());
    std::printf("the handler hands the per-translation report over first: %.2f ms at 1 MB, %.2f ms at 8 MB\n",
                report[0], report[1]);
    std::printf("(the account thread then builds its body: %.2f ms at 1 MB, %.2f ms at 8 MB)\n", build[0], build[1]);
    std::printf("the log line's quote of the translation (in the handler): %.2f ms at 1 MB, %.2f ms at 8 MB\n",
                quote[0], quote[1]);
    for (const bool logged : {true, false}) {
        spdlog::set_level(logged ? spdlog::level::info : spdlog::level::off);
        std::printf("%s\n", logged ? "logged to the program's log:" : "log off:");
        for (const HugeCase& c : cases) {
            double labels[2];
            for (int size = 0; size < 2; ++size) {
                std::vector<double> totals, handlers;
                for (int i = 0; i < rounds; ++i) {
                    double handler = 0;
                    totals.push_back(HugeOnce(result, c, texts[size], handler));
                    handlers.push_back(handler);
                }
                const double total = Median(totals);
                labels[size] = total - report[size];
                std::printf("  %-20s %s: answer %7.2f ms (handler %7.2f), less the report %7.2f ms  goal < 100 ms\n",
                            c.name, names[size], total, Median(handlers), labels[size]);
            }
            std::printf("  %-20s less the report, 8 MB / 1 MB: %.2f (goal <= 8)\n", c.name,
                        labels[0] > 0 ? labels[1] / labels[0] : 0);
        }
    }
    spdlog::set_level(spdlog::level::info);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    if (!InitLog()) return 1;  // answers are logged as the program logs them
    // The reports go to the account thread, as in the program (the HTTP client
    // is not started: they stay queued there, unsent).
    UserManager& users = *sm::Singleton<UserManager>::Instance();
    if (!users.Open()) return 1;
    DuiLib::CPaintManagerUI::SetInstance(::GetModuleHandleW(nullptr));
    DuiLib::CPaintManagerUI::SetResourcePath((DuiLib::CPaintManagerUI::GetInstancePath() + L"resource").GetData());
    ResultWnd result;
    if (!result.Create(nullptr, L"森湄翻译-结果", WS_POPUP, WS_EX_TOOLWINDOW)) return 1;
    ::SetWindowPos(result.GetHWND(), nullptr, 0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN),
                   SWP_NOZORDER);
    std::vector<double> floor, capture, labels;
    for (int i = 0; i < rounds; ++i) {
        floor.push_back(FloorOnce());
        capture.push_back(CaptureOnce(result));
        labels.push_back(LabelsOnce(result));
    }
    const double f = Median(floor), c = Median(capture), l = Median(labels);
    std::printf("screen %dx%d, region %ldx%ld, %d rounds (medians)\n", ::GetSystemMetrics(SM_CXSCREEN),
                ::GetSystemMetrics(SM_CYSCREEN), kRegion.right - kRegion.left, kRegion.bottom - kRegion.top, rounds);
    std::printf("floor (BitBlt + one encode): %.2f ms\n", f);
    std::printf("capture to JPEG:             %.2f ms  ratio %.2f (goal <= 2.00)\n", c, f > 0 ? c / f : 0);
    std::printf("50 labels drawn:             %.2f ms  (goal well under 16 ms), of which the handler %.2f ms\n", l,
                Median(g_handler));
    HugeAnswers(result, std::max(1, rounds / 3));
    result.Shutdown(0);
    users.Close();
    return 0;
}
