#pragma once
// Images for tests and benchmarks.

#include <string>

namespace sm_test {

// A JPEG of `width` x `height` pixels that looks like dark lines of text on a
// light background (quality 90).
std::string TextLikeJpeg(int width, int height);

// A PNG of packed top-down R,G,B pixels.
std::string Png(int width, int height, const unsigned char* rgb);

}  // namespace sm_test
