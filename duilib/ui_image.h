#pragma once
// The images of one paint manager by name: copies of bitmaps handed over by
// the program and image files below the resource folder, each kept as a
// 32-bit premultiplied DIB section that GDI can blit or alpha-blend.

#include <windows.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "duilib/ui_gdi.h"

namespace DuiLib {

struct TImageInfo {
    HBITMAP hBitmap = nullptr;  // owned by the store
    BYTE* pBits = nullptr;      // top-down BGRA, premultiplied
    int nX = 0;
    int nY = 0;
    bool bAlpha = false;  // false: every pixel is opaque
};

class ImageStore {
  public:
    // Copies `bitmap` (w x h); with alpha the pixels keep their alpha byte.
    const TImageInfo* Add(const std::wstring& name, HBITMAP bitmap, int width, int height, bool alpha);
    // Loads a PNG/JPEG/BMP file through GDI+. A file that failed is not tried
    // (nor logged) again until an image of that name is added.
    const TImageInfo* Load(const std::wstring& name, const std::wstring& path);
    bool Remove(const std::wstring& name);
    const TImageInfo* Find(const std::wstring& name) const;

  private:
    struct Entry {
        Dib32 dib;
        TImageInfo info;
    };
    const TImageInfo* Store(const std::wstring& name, Dib32 dib, bool alpha);

    std::map<std::wstring, std::unique_ptr<Entry>> images_;
    std::set<std::wstring> failed_;
};

// Starts GDI+ once per process (never shut down: windows may paint until exit).
bool EnsureGdiplus();

}  // namespace DuiLib
