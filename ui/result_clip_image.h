#pragma once
// The translation region cut out of a desktop capture and encoded as JPEG for
// the engine. The capture is packed R,G,B bytes, rows top-down, each row
// exactly (shot width) * 3 bytes.

#include <windows.h>

#include <string>

// File the last crop is written to, in the current directory, on every crop.
inline constexpr const char* kCaptureFileName = "capture.jpg";
inline constexpr int kCaptureJpegQuality = 90;

// JPEG writer callback: appends `size` bytes of `data` to the std::string
// `context`. A null context or data or a size <= 0 appends nothing (warning).
void ClipImageWriteJpgCb(void* context, void* data, int size);

// The rows of `clip` out of `pixels` covering `shot`, packed; empty when the
// crop does not fit (see ClipImage).
std::string CropRgb(const std::string& pixels, const RECT& shot, const RECT& clip);

// Crops `clip` out of `pixels` (which cover `shot`), writes the crop as a
// JPEG of quality 90 to "capture.jpg" and appends the same bytes to `jpeg`.
// False ("param is invalid") when pixels is shorter than the shot, the shot
// is empty, or the clip is empty or not wholly inside the shot.
bool ClipImage(const std::string& pixels, const RECT& shot, const RECT& clip, std::string& jpeg);
