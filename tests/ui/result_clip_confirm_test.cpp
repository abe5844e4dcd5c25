/*
 * Tests ClipConfirm, which clips a region out of an RGB screen capture, encodes it as a JPEG and
 * hands it with a fresh capture id to a queueing callback. The table expects regions that fit the
 * screen to move the id from 4 to 5, queue exactly one JPEG of the region's size that matches the
 * capture file byte for byte, and log nothing. Regions that cross or leave the screen must return
 * false, leave the id and the queue alone and log the two lines listed. A second test expects a
 * callback that refuses the task still to use up an id.
 */
#include "ui/result_clip_confirm.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/jpeg_decode.h"
#include "tests/support/log_capture.h"
#include "ui/result_clip_image.h"

namespace {

struct Queued {
    int id;
    std::string jpeg;
};

std::string ReadCaptureFile() {
    std::ifstream in(kCaptureFileName, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ResultClipConfirm, RegionsInsideAndOutsideTheScreen) {
    const int width = 1366;
    const int height = 120;
    // Flat grey pixels, three bytes each: only the sizes matter here, not the content.
    const std::string shot(static_cast<size_t>(width) * height * 3, '\x80');
    const RECT screen{0, 0, width, height};
    struct Case {
        std::string what;
        RECT region;
        bool queued;
        std::vector<std::string> logged;
    };
    const std::vector<Case> cases = {
        {"inside", {100, 10, 433, 60}, true, {}},
        {"the whole screen", screen, true, {}},
        {"partly right of the screen", {1300, 10, 1400, 60}, false, {"param is invalid", "ClipImage failed"}},
        {"partly below the screen", {10, 100, 200, 121}, false, {"param is invalid", "ClipImage failed"}},
        {"wholly outside", {2000, 10, 2100, 60}, false, {"param is invalid", "ClipImage failed"}},
    };
    for (const Case& c : cases) {
        // Reset for every case, so a queued case must read 5 afterwards and a refused one must
        // still read 4.
        std::atomic<int> captureId{4};
        std::vector<Queued> queued;
        sm_test::LogCapture log;
        // The callback returning true stands for the task being accepted; it only records what it
        // was given.
        const bool ok = ClipConfirm(shot, screen, c.region, captureId, [&queued](int id, const std::string& jpeg) {
            queued.push_back({id, jpeg});
            return true;
        });
        EXPECT_EQ(ok, c.queued) << c.what;
        std::vector<std::string> logged;
        for (const auto& line : log.Lines()) logged.push_back(line.text);
        EXPECT_EQ(logged, c.logged) << c.what;
        if (c.queued) {
            EXPECT_EQ(captureId.load(), 5) << c.what;
            ASSERT_EQ(queued.size(), 1u) << c.what;
            EXPECT_EQ(queued[0].id, 5) << c.what;
            int w = 0;
            int h = 0;
            ASSERT_TRUE(sm_test::JpegFrameSize(queued[0].jpeg, w, h)) << c.what;
            EXPECT_EQ(w, c.region.right - c.region.left) << c.what;
            EXPECT_EQ(h, c.region.bottom - c.region.top) << c.what;
            // The bytes queued must be the very bytes ClipImage left in kCaptureFileName.
            EXPECT_EQ(ReadCaptureFile(), queued[0].jpeg) << c.what;
        } else {
            EXPECT_EQ(captureId.load(), 4) << c.what << ": the capture id moved";
            EXPECT_TRUE(queued.empty()) << c.what;
        }
    }
}

TEST(ResultClipConfirm, RefusedTaskIsLoggedAndStillCounts) {
    const std::string shot(30 * 20 * 3, '\x10');
    std::atomic<int> captureId{0};
    sm_test::LogCapture log;
    EXPECT_FALSE(
        ClipConfirm(shot, {0, 0, 30, 20}, {0, 0, 10, 10}, captureId, [](int, const std::string&) { return false; }));
    // The id was taken before the callback refused, so it stays at 1 even though ClipConfirm
    // returns false.
    EXPECT_EQ(captureId.load(), 1);
    EXPECT_EQ(log.Count("do translate failed"), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
