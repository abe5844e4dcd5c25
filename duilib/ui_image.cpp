/*
 * Keeps named images as Dib32 sections owned by ImageStore entries. Add copies a caller's bitmap
 * through GetDIBits, Load decodes a file through GDI+ straight into the DIB's memory, and both
 * hand the result to Store. Each entry sits behind a unique_ptr in the map, so a returned
 * TImageInfo keeps its address while other names come and go. A name whose file failed is kept in
 * failed_ until Store clears it.
 */
#include "duilib/ui_image.h"

#include "duilib/ui_gdiplus.h"

#include <mutex>

#include "utils/sm_log.h"
#include "utils/sm_string.h"

namespace DuiLib {

bool EnsureGdiplus() {
    static std::once_flag once;
    static bool started = false;
    // call_once runs the startup once, even with concurrent callers. A failed startup is not
    // retried, and every later call returns false.
    std::call_once(once, [] {
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        Gdiplus::Status status = Gdiplus::GdiplusStartup(&token, &input, nullptr);
        started = status == Gdiplus::Ok;
        if (!started) SM_LOG_ERROR("GdiplusStartup failed, status {}", static_cast<int>(status));
    });
    return started;
}

const TImageInfo* ImageStore::Store(const std::wstring& name, Dib32 dib, bool alpha) {
    // Storing a name clears its failure mark, so Load may try that name again.
    failed_.erase(name);
    auto entry = std::make_unique<Entry>();
    // info copies the handle and bits pointer before the move. Moving the unique_ptr keeps the
    // same handle, so these copies stay valid.
    entry->info.hBitmap = dib.bitmap.get();
    entry->info.pBits = dib.bits;
    entry->info.nX = dib.width;
    entry->info.nY = dib.height;
    entry->info.bAlpha = alpha;
    entry->dib = std::move(dib);
    const TImageInfo* info = &entry->info;
    // Replacing a name frees its previous entry and bitmap.
    images_[name] = std::move(entry);
    return info;
}

const TImageInfo* ImageStore::Add(const std::wstring& name, HBITMAP bitmap, int width, int height, bool alpha) {
    if (!bitmap || width <= 0 || height <= 0) {
        SM_LOG_WARN("AddImage {} with no bitmap or an empty size", sm::ToUtf8(name));
        return nullptr;
    }
    Dib32 dib = CreateDib32(width, height);
    if (!dib.bitmap) return nullptr;
    BITMAPINFO bi = Dib32Info(width, height);
    // The screen DC only serves as the reference DC for GetDIBits.
    WindowDc screen(nullptr);
    int lines = ::GetDIBits(screen.get(), bitmap, 0, static_cast<UINT>(height), dib.bits, &bi, DIB_RGB_COLORS);
    if (lines == 0) {
        SM_LOG_ERROR("GetDIBits failed for image {}, last error {}", sm::ToUtf8(name), ::GetLastError());
        return nullptr;
    }
    // Without alpha, the fourth byte of every BGRA pixel is set to 0xFF, which makes the pixel
    // opaque. A 2x3 image has 6 pixels, and bytes 3, 7, ..., 23 are set.
    if (!alpha) {
        size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
        for (size_t i = 0; i < count; ++i) dib.bits[i * 4 + 3] = 0xFF;
    }
    return Store(name, std::move(dib), alpha);
}

const TImageInfo* ImageStore::Load(const std::wstring& name, const std::wstring& path) {
    if (failed_.count(name) || !EnsureGdiplus()) return nullptr;
    Gdiplus::Bitmap source(path.c_str());
    if (source.GetLastStatus() != Gdiplus::Ok) {
        SM_LOG_WARN("image file {} cannot be read", sm::ToUtf8(path));
        failed_.insert(name);
        return nullptr;
    }
    int width = static_cast<int>(source.GetWidth());
    int height = static_cast<int>(source.GetHeight());
    Dib32 dib = CreateDib32(width, height);
    // A failure to make the DIB is not recorded in failed_, so the next Load tries again.
    if (!dib.bitmap) return nullptr;
    Gdiplus::BitmapData data{};
    data.Width = static_cast<UINT>(width);
    data.Height = static_cast<UINT>(height);
    data.Stride = width * 4;
    data.PixelFormat = PixelFormat32bppPARGB;
    data.Scan0 = dib.bits;
    Gdiplus::Rect all(0, 0, width, height);
    // With ImageLockModeUserInputBuf, GDI+ writes the converted PARGB pixels straight into the
    // DIB's bits. The stride is width * 4 (400 for a width of 100), matching the DIB's rows.
    if (source.LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf, PixelFormat32bppPARGB,
                        &data) != Gdiplus::Ok) {
        SM_LOG_WARN("image file {} cannot be decoded", sm::ToUtf8(path));
        failed_.insert(name);
        return nullptr;
    }
    source.UnlockBits(&data);
    // Alpha comes from the source's pixel format, not from its pixel values.
    bool alpha = Gdiplus::IsAlphaPixelFormat(source.GetPixelFormat()) != FALSE;
    return Store(name, std::move(dib), alpha);
}

bool ImageStore::Remove(const std::wstring& name) { return images_.erase(name) > 0; }

const TImageInfo* ImageStore::Find(const std::wstring& name) const {
    auto it = images_.find(name);
    return it == images_.end() ? nullptr : &it->second->info;
}

}  // namespace DuiLib
