/*
 * Validates a crop against the capture, copies the clip's rows out of the packed RGB buffer, and
 * encodes them with stb's JPEG writer through a callback that appends to a string. The encoded
 * bytes then go to the capture file and are appended to the caller's buffer. CropIsValid guards
 * both CropRgb and ClipImage, so the row offsets in CropRgb stay inside a buffer at least as long
 * as the shot needs.
 */
#include "ui/result_clip_image.h"

#include <fstream>

#include "ui/result_geometry.h"
#include "utils/sm_log.h"

// This file's own copy of the encoder.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

bool CropIsValid(const std::string& pixels, const RECT& shot, const RECT& clip) {
    if (pixels.empty() || !RegionIsSet(shot) || !CropFitsShot(shot, clip)) return false;
    // Bytes the whole shot needs, width × height × 3; a 1920 × 1080 shot needs 6,220,800. A longer
    // buffer passes.
    const size_t shot_bytes =
        static_cast<size_t>(shot.right - shot.left) * static_cast<size_t>(shot.bottom - shot.top) * 3;
    return pixels.size() >= shot_bytes;
}

void WriteCaptureFile(const std::string& jpeg) {
    std::ofstream file(kCaptureFileName, std::ios::binary | std::ios::trunc);
    file.write(jpeg.data(), static_cast<std::streamsize>(jpeg.size()));
}

}  // namespace

void ClipImageWriteJpgCb(void* context, void* data, int size) {
    if (!context || !data || size <= 0) {
        SM_LOG_WARN("param is invalid");
        return;
    }
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

std::string CropRgb(const std::string& pixels, const RECT& shot, const RECT& clip) {
    if (!CropIsValid(pixels, shot, clip)) return {};
    const size_t stride = static_cast<size_t>(shot.right - shot.left) * 3;
    const size_t row_bytes = static_cast<size_t>(clip.right - clip.left) * 3;
    const size_t first_byte = static_cast<size_t>(clip.left - shot.left) * 3;
    std::string crop;
    crop.reserve(row_bytes * static_cast<size_t>(clip.bottom - clip.top));
    for (LONG y = clip.top; y < clip.bottom; ++y) {
        // Row y starts (y − shot.top) × stride bytes in, plus 3 bytes per column between the
        // shot's and the clip's left edges; with shot left 0, clip left 10 and stride 300, shot
        // row 2 starts at 600 + 30 = 630.
        crop.append(pixels, static_cast<size_t>(y - shot.top) * stride + first_byte, row_bytes);
    }
    return crop;
}

bool ClipImage(const std::string& pixels, const RECT& shot, const RECT& clip, std::string& jpeg) {
    if (!CropIsValid(pixels, shot, clip)) {
        SM_LOG_WARN("param is invalid");
        return false;
    }
    const std::string crop = CropRgb(pixels, shot, clip);
    // One encoding serves the file and the engine: the same encoder at the
    // same quality gives the same bytes.
    std::string encoded;
    if (!stbi_write_jpg_to_func(ClipImageWriteJpgCb, &encoded, clip.right - clip.left, clip.bottom - clip.top, 3,
                                crop.data(), kCaptureJpegQuality)) {
        SM_LOG_ERROR("stbi_write_jpg_to_func(..., ..., ) failed");
        return false;
    }
    // The stream's state is not checked, so the function returns true whether or not the file was
    // written.
    WriteCaptureFile(encoded);
    jpeg.append(encoded);
    return true;
}
