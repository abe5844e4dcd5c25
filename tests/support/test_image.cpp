#include "tests/support/test_image.h"

#include <vector>

// Private copy of the encoder: the program may link its own.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace sm_test {

namespace {

void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
}

}  // namespace

std::string TextLikeJpeg(int width, int height) {
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3, 0xF4);
    // Rows of "glyphs": short dark strokes with gaps, 14-pixel lines every 24 pixels.
    for (int y = 0; y < height; ++y) {
        const int row = y % 24;
        if (row < 5 || row >= 19) continue;
        for (int x = 8; x < width - 8; ++x) {
            const int glyph = (x / 9 + y / 24) % 7;
            if (glyph == 6 || (x % 9) >= 6) continue;
            if (((x * 7 + y * 3 + glyph) % 5) < 2) continue;
            unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            p[0] = p[1] = p[2] = 0x20;
        }
    }
    std::string jpeg;
    stbi_write_jpg_to_func(AppendBytes, &jpeg, width, height, 3, rgb.data(), 90);
    return jpeg;
}

std::string Png(int width, int height, const unsigned char* rgb) {
    std::string png;
    stbi_write_png_to_func(AppendBytes, &png, width, height, 3, rgb, width * 3);
    return png;
}

}  // namespace sm_test
