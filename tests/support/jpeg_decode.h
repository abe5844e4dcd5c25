#pragma once
// Decodes JPEG bytes with the platform's own decoder (GDI+), for tests that
// check what an encoder produced.

#include <string>

namespace sm_test {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::string rgb;  // R,G,B bytes, rows top-down, each exactly width * 3 bytes
};

// False when GDI+ cannot read the bytes.
bool DecodeJpeg(const std::string& jpeg, DecodedImage& out);

// Width and height from the JPEG's baseline frame header (SOF0); false when
// the bytes do not start with SOI, end with EOI and hold such a header.
bool JpegFrameSize(const std::string& jpeg, int& width, int& height);

}  // namespace sm_test
