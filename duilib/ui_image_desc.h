#pragma once
// Image descriptions of the skin mark-up and of SetBkImage: either a bare
// image name ("main/logo.png", "img_img") or attributes in single quotes:
//   file='name'      the image (a paint-manager image or a file)
//   source='l,t,r,b' the part of the image to use (default: all of it)
//   dest='l,t,r,b'   where to draw, relative to the control (default: all of it)
//   scale9='l,t,r,b' nine-slice stretch: the borders keep their size
//   hole='true'      with scale9: the centre slice is not drawn
//   fade='0..255'    overall opacity

#include <windows.h>

#include <string>

namespace DuiLib {

struct ImageDesc {
    std::wstring file;
    RECT source = {0, 0, 0, 0};  // all 0: the whole image
    RECT dest = {0, 0, 0, 0};    // all 0: the whole control
    RECT scale9 = {0, 0, 0, 0};
    bool hole = false;
    BYTE fade = 255;
};

// false for an empty description or one without an image name.
bool ParseImageDesc(LPCWSTR text, ImageDesc& out);

// Destination and source rectangles of the nine slices, row by row (index 4 is
// the centre); a slice of no area is to be skipped.
struct NineSlice {
    RECT dest[9];
    RECT source[9];
};
NineSlice SliceNine(const RECT& dest, const RECT& source, const RECT& corners);

}  // namespace DuiLib
