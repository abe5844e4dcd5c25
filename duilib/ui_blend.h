#pragma once
// Alpha blending done in software straight into the paint manager's back
// buffer (a 32-bit top-down DIB section), several times faster than GDI's
// AlphaBlend under Wine. Each call returns false when the DC is not the
// declared target (another DC or bitmap, a transform, a clip that is not one
// rectangle): the caller then uses GDI.

#include <windows.h>

#include "duilib/ui_gdi.h"
#include "duilib/ui_image.h"

namespace DuiLib {

// Declares `dib`, selected in `dc`, as this thread's software target for the
// scope (the paint manager around one paint).
class SoftBlendTarget {
  public:
    SoftBlendTarget(HDC dc, const Dib32& dib);
    ~SoftBlendTarget();
    SoftBlendTarget(const SoftBlendTarget&) = delete;
    SoftBlendTarget& operator=(const SoftBlendTarget&) = delete;

    HDC dc;
    HBITMAP bitmap;
    BYTE* bits;
    int width;
    int height;

  private:
    SoftBlendTarget* previous_;
};

// Blends a premultiplied ARGB colour over rc.
bool SoftBlendColor(HDC hDC, const RECT& rc, DWORD argb);
// Blends (alpha) or copies (opaque) the same-sized part `source` of an image to
// `dest`; fade scales the source (255 = as it is).
bool SoftBlendImage(HDC hDC, const TImageInfo& image, const RECT& dest, const RECT& source, BYTE fade);

}  // namespace DuiLib
