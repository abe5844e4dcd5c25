/*
 * Tests CropRgb, which copies a sub-rectangle out of a packed RGB shot; ClipImageWriteJpgCb, which
 * appends encoder output to a std::string; and ClipImage, which encodes the crop as JPEG, appends
 * it to the output and writes the same bytes to kCaptureFileName. Pattern shots give each byte a
 * value from its column, row and channel, so a crop shifted by one pixel or channel shows up as
 * exact mismatches. Tile shots use flat 40-pixel squares so the lossy JPEG can be compared within
 * a tolerance. Invalid input must return false, log one warning, and touch neither the output nor
 * the file.
 */
#include "ui/result_clip_image.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/jpeg_decode.h"
#include "tests/support/log_capture.h"

namespace {

using Level = spdlog::level::level_enum;

// Neighbouring bytes always differ: one column adds 5, one row 11, one channel 71 (mod 256). For
// example (1, 0, 0) gives 5, (0, 1, 0) gives 11 and (0, 0, 1) gives 71.
unsigned char Channel(int x, int y, int c) { return static_cast<unsigned char>((x * 5 + y * 11 + c * 71) & 0xFF); }

// A capture whose every byte tells its column, row and channel apart.
std::string PatternShot(int width, int height) {
    // Rows are packed with no padding, so pixel (x, y) channel c sits at (y * width + x) * 3 + c.
    std::string rgb(static_cast<size_t>(width) * height * 3, '\0');
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c)
                rgb[(static_cast<size_t>(y) * width + x) * 3 + c] = static_cast<char>(Channel(x, y, c));
        }
    }
    return rgb;
}

std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool FileExists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// Widths such as 333 (999-byte rows) and 1366 (4098-byte rows) give rows that are not a multiple
// of four bytes, so any row-padding slip would shift later rows. Single-pixel clips at (1, 1) and
// at the far corner (6, 6) test the edges.
TEST(ResultClipImageCrop, ExactRowForRow) {
    struct Case {
        int width;
        int height;
        RECT clip;
    };
    const std::vector<Case> cases = {
        {333, 20, {0, 0, 333, 20}}, {333, 20, {1, 3, 332, 17}}, {1366, 12, {683, 2, 1366, 12}},
        {1500, 9, {7, 0, 340, 9}},  {1367, 5, {1, 1, 2, 2}},    {7, 7, {6, 6, 7, 7}},
        {1920, 4, {0, 1, 1920, 3}},
    };
    for (const Case& c : cases) {
        const std::string shot = PatternShot(c.width, c.height);
        // The shot covers the screen from (0, 0), so clip coordinates index the pattern directly.
        const std::string crop = CropRgb(shot, {0, 0, c.width, c.height}, c.clip);
        const int w = c.clip.right - c.clip.left;
        const int h = c.clip.bottom - c.clip.top;
        ASSERT_EQ(crop.size(), static_cast<size_t>(w) * h * 3) << c.width;
        int wrong = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                for (int ch = 0; ch < 3; ++ch) {
                    const unsigned char got =
                        static_cast<unsigned char>(crop[(static_cast<size_t>(y) * w + x) * 3 + ch]);
                    // Crop pixel (x, y) must equal the shot pixel at (clip.left + x, clip.top +
                    // y).
                    if (got != Channel(c.clip.left + x, c.clip.top + y, ch)) ++wrong;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "shot width " << c.width << ", clip left " << c.clip.left;
    }
}

TEST(ResultClipImageCrop, ShotNotAtTheOrigin) {
    // The pixels cover (100, 50)-(110, 54); the crop takes screen columns 103-105 of row 52.
    const std::string shot = PatternShot(10, 4);
    // The clip is in screen coordinates, so CropRgb must subtract the shot's origin: column 103 -
    // 100 = 3 and row 52 - 50 = 2 of the pattern.
    const std::string crop = CropRgb(shot, {100, 50, 110, 54}, {103, 52, 106, 53});
    ASSERT_EQ(crop.size(), 9u);
    for (int x = 0; x < 3; ++x) {
        for (int c = 0; c < 3; ++c) EXPECT_EQ(static_cast<unsigned char>(crop[x * 3 + c]), Channel(3 + x, 2, c));
    }
}

// The cases run in order on one string, so each expected value includes the earlier appends. The
// accepted calls add "xyz" and then "x". A null context, null data, or a size of zero or less
// leaves the string unchanged and warns once.
TEST(ResultClipImageWriter, AppendsOrRefuses) {
    std::string out = "ab";
    char data[] = "xyz";
    struct Case {
        void* context;
        void* data;
        int size;
        std::string after;
        bool warns;
    };
    const std::vector<Case> cases = {
        {&out, data, 3, "abxyz", false},    {&out, data, 1, "abxyzx", false}, {nullptr, data, 3, "abxyzx", true},
        {&out, nullptr, 3, "abxyzx", true}, {&out, data, 0, "abxyzx", true},  {&out, data, -1, "abxyzx", true},
    };
    for (const Case& c : cases) {
        sm_test::LogCapture log;
        // The context is the std::string to append to; data and size give the bytes.
        ClipImageWriteJpgCb(c.context, c.data, c.size);
        EXPECT_EQ(out, c.after);
        EXPECT_EQ(log.Count("param is invalid"), c.warns ? 1 : 0) << c.size;
        EXPECT_EQ(log.Lines().size(), c.warns ? 1u : 0u);
    }
}

// Large tiles of plain colour, so that the decoded JPEG can be compared
// pixel by pixel away from the tiles' edges.
unsigned char TileChannel(int x, int y, int c) {
    // The colour comes from the tile's column and row: index (x / 40 + 2 * (y / 40)) % 4. For
    // example, (45, 10) gives index 1, which is the green entry.
    static const unsigned char kColors[4][3] = {{220, 30, 30}, {30, 200, 40}, {20, 40, 210}, {240, 240, 240}};
    return kColors[((x / 40) + 2 * (y / 40)) % 4][c];
}

std::string TileShot(int width, int height) {
    std::string rgb(static_cast<size_t>(width) * height * 3, '\0');
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c)
                rgb[(static_cast<size_t>(y) * width + x) * 3 + c] = static_cast<char>(TileChannel(x, y, c));
        }
    }
    return rgb;
}

// Saturated colours come back up to about 20 levels off (colour conversion and
// half-resolution chroma); a crop taken from the wrong place is off by 150 or more.
constexpr int kTolerance = 24;

// Skips positions within 4 pixels of a tile boundary (remainder 0 to 3 or 36 to 39), where JPEG
// blocks mix neighbouring colours. For example, 41 is skipped and 44 is compared.
bool NearTileEdge(int v) { return v % 40 < 4 || v % 40 >= 36; }

TEST(ResultClipImage, EncodesTheRegionAsJpegAndWritesTheSameBytesToTheFile) {
    // Removing the file first means ReadFile can only see what this call wrote.
    std::remove(kCaptureFileName);
    const int width = 333;
    const int height = 170;
    const std::string shot = TileShot(width, height);
    // A 201 x 123 clip at (17, 9) is aligned neither to the origin nor to 8-pixel blocks.
    const RECT clip{17, 9, 17 + 201, 9 + 123};
    // The "kept" prefix shows that ClipImage appends to the output and does not replace it.
    std::string jpeg = "kept";
    sm_test::LogCapture log;
    ASSERT_TRUE(ClipImage(shot, {0, 0, width, height}, clip, jpeg));
    EXPECT_TRUE(log.Lines().empty());

    ASSERT_EQ(jpeg.compare(0, 4, "kept"), 0) << "the output is appended to";
    const std::string bytes = jpeg.substr(4);
    int w = 0;
    int h = 0;
    ASSERT_TRUE(sm_test::JpegFrameSize(bytes, w, h));
    EXPECT_EQ(w, 201);
    EXPECT_EQ(h, 123);
    EXPECT_EQ(ReadFile(kCaptureFileName), bytes);

    sm_test::DecodedImage image;
    ASSERT_TRUE(sm_test::DecodeJpeg(bytes, image));
    ASSERT_EQ(image.width, 201);
    ASSERT_EQ(image.height, 123);
    int compared = 0;
    int off = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int sx = clip.left + x;
            const int sy = clip.top + y;
            if (NearTileEdge(sx) || NearTileEdge(sy)) continue;
            ++compared;
            for (int c = 0; c < 3; ++c) {
                const int got = static_cast<unsigned char>(image.rgb[(static_cast<size_t>(y) * w + x) * 3 + c]);
                if (std::abs(got - TileChannel(sx, sy, c)) > kTolerance) ++off;
            }
        }
    }
    // With 8 of every 40 columns and rows skipped, about 64% of pixels are compared; requiring
    // over half keeps the check from passing by skipping nearly everything.
    EXPECT_GT(compared, 201 * 123 / 2);
    EXPECT_EQ(off, 0);
}

TEST(ResultClipImage, QualityIsNinety) {
    // The encoder's quality-90 quantisation table: the first entry of the
    // luminance table (16 at quality 50) becomes 3.
    const std::string shot = TileShot(64, 64);
    std::string jpeg;
    ASSERT_TRUE(ClipImage(shot, {0, 0, 64, 64}, {0, 0, 64, 64}, jpeg));
    // The first DQT segment is taken. After FF DB come two length bytes and a precision/table
    // byte, so dqt + 5 is the first table entry.
    const size_t dqt = jpeg.find("\xFF\xDB");
    ASSERT_NE(dqt, std::string::npos);
    ASSERT_GT(jpeg.size(), dqt + 6);
    EXPECT_EQ(static_cast<unsigned char>(jpeg[dqt + 5]), 3);
}

TEST(ResultClipImage, InvalidCropsAreRefusedAndWriteNothing) {
    const std::string shot = PatternShot(100, 50);
    const RECT all{0, 0, 100, 50};
    struct Case {
        std::string what;
        std::string pixels;
        RECT shot;
        RECT clip;
    };
    const std::vector<Case> cases = {
        {"no pixels", "", all, {0, 0, 10, 10}},
        {"empty shot", shot, {0, 0, 0, 50}, {0, 0, 10, 10}},
        {"right outside", shot, all, {90, 0, 101, 10}},
        {"bottom outside", shot, all, {0, 40, 10, 51}},
        {"left outside", shot, all, {-1, 0, 10, 10}},
        {"top outside", shot, all, {0, -5, 10, 10}},
        {"wholly outside", shot, all, {200, 100, 300, 200}},
        {"empty crop", shot, all, {10, 10, 10, 20}},
        {"inverted crop", shot, all, {20, 20, 10, 10}},
        {"pixels shorter than the shot", shot.substr(0, shot.size() - 3), all, {0, 0, 100, 50}},
    };
    for (const Case& c : cases) {
        // Removed for every case, so FileExists shows whether this case wrote anything.
        std::remove(kCaptureFileName);
        sm_test::LogCapture log;
        std::string jpeg = "before";
        // The last case is 3 bytes, one pixel, short of the 100 x 50 x 3 the shot rectangle needs.
        EXPECT_FALSE(ClipImage(c.pixels, c.shot, c.clip, jpeg)) << c.what;
        EXPECT_EQ(jpeg, "before") << c.what;
        EXPECT_EQ(log.Count("param is invalid"), 1) << c.what;
        EXPECT_EQ(log.Lines().size(), 1u) << c.what;
        EXPECT_FALSE(FileExists(kCaptureFileName)) << c.what;
        // CropRgb must reject the same inputs by returning an empty string.
        EXPECT_TRUE(CropRgb(c.pixels, c.shot, c.clip).empty()) << c.what;
    }
}

}  // namespace
