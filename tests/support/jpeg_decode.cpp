/*
 * Turns JPEG bytes into packed R,G,B pixels through GDI+, and reads a JPEG's size from its SOF0
 * header without decoding it. DecodeJpeg starts a GDI+ session for just that call, wraps the bytes
 * in a memory stream and lets a GDI+ bitmap decode them. CopyPixels then copies the locked pixels
 * into the DecodedImage. JpegFrameSize only walks the marker segments of the byte string.
 */
#include "tests/support/jpeg_decode.h"

#include <windows.h>
#include <objidl.h>
#include <shlwapi.h>
#include <gdiplus.h>

#include <memory>

namespace sm_test {

namespace {

// Starts GDI+ when built and shuts it down when destroyed, but only if startup succeeded. Every
// GDI+ object must be gone before this destructor runs.
class GdiplusSession {
  public:
    GdiplusSession() {
        Gdiplus::GdiplusStartupInput input;
        ok_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
    }
    ~GdiplusSession() {
        if (ok_) Gdiplus::GdiplusShutdown(token_);
    }
    bool Ok() const { return ok_; }

  private:
    ULONG_PTR token_ = 0;
    bool ok_ = false;
};

struct StreamRelease {
    void operator()(IStream* s) const { s->Release(); }
};

// Locks the whole bitmap as 24-bit pixels, which GDI+ stores as blue, green, red with rows Stride
// bytes apart, and reorders each pixel into R,G,B. For example, x = 2 reads row[6..8] as B,G,R and
// writes R,G,B at (y * w + 2) * 3. When the lock fails, out is left as it was.
bool CopyPixels(Gdiplus::Bitmap& bitmap, DecodedImage& out) {
    const int w = static_cast<int>(bitmap.GetWidth());
    const int h = static_cast<int>(bitmap.GetHeight());
    Gdiplus::Rect all(0, 0, w, h);
    Gdiplus::BitmapData data{};
    if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat24bppRGB, &data) != Gdiplus::Ok) return false;
    out.width = w;
    out.height = h;
    out.rgb.assign(static_cast<size_t>(w) * h * 3, '\0');
    for (int y = 0; y < h; ++y) {
        const auto* row = static_cast<const unsigned char*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
        for (int x = 0; x < w; ++x) {
            char* p = &out.rgb[(static_cast<size_t>(y) * w + x) * 3];
            p[0] = static_cast<char>(row[x * 3 + 2]);
            p[1] = static_cast<char>(row[x * 3 + 1]);
            p[2] = static_cast<char>(row[x * 3]);
        }
    }
    bitmap.UnlockBits(&data);
    return true;
}

unsigned ReadBigEndian16(const std::string& s, size_t at) {
    return (static_cast<unsigned char>(s[at]) << 8) | static_cast<unsigned char>(s[at + 1]);
}

}  // namespace

bool DecodeJpeg(const std::string& jpeg, DecodedImage& out) {
    GdiplusSession session;
    if (!session.Ok() || jpeg.empty()) return false;
    std::unique_ptr<IStream, StreamRelease> stream(
        SHCreateMemStream(reinterpret_cast<const BYTE*>(jpeg.data()), static_cast<UINT>(jpeg.size())));
    if (!stream) return false;
    bool ok = false;
    {
        // The inner scope ends the bitmap while the stream and the GDI+ session are still alive,
        // since GdiplusShutdown has to come after every GDI+ object is released.
        Gdiplus::Bitmap bitmap(stream.get());
        ok = bitmap.GetLastStatus() == Gdiplus::Ok && CopyPixels(bitmap, out);
    }
    return ok;
}

bool JpegFrameSize(const std::string& jpeg, int& width, int& height) {
    // The bytes must start with SOI (FF D8) and end with EOI (FF D9); fewer than 4 bytes cannot
    // hold both.
    if (jpeg.size() < 4 || jpeg.compare(0, 2, "\xFF\xD8") != 0 || jpeg.compare(jpeg.size() - 2, 2, "\xFF\xD9") != 0) {
        return false;
    }
    // Walk the marker segments up to the frame header.
    size_t at = 2;
    while (at + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[at]) == 0xFF) {
        const unsigned char marker = static_cast<unsigned char>(jpeg[at + 1]);
        // The length counts its own two bytes but not the marker, so the next segment starts at at
        // + 2 + length. For example, a segment of length 16 at offset 2 moves at to 20.
        const unsigned length = ReadBigEndian16(jpeg, at + 2);
        if (marker == 0xC0) {
            // After the marker and the length, SOF0 holds one precision byte, then the height at
            // at + 5 and the width at at + 7; 9 bytes from at cover both.
            if (at + 9 > jpeg.size()) return false;
            height = static_cast<int>(ReadBigEndian16(jpeg, at + 5));
            width = static_cast<int>(ReadBigEndian16(jpeg, at + 7));
            return true;
        }
        if (marker == 0xDA) return false;  // image data before any frame header
        at += 2 + length;
    }
    // Also reached when a segment does not start with 0xFF or the walk runs past the end of the
    // bytes.
    return false;
}

}  // namespace sm_test
