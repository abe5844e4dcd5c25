/*
 * Parses image descriptions into ImageDesc and splits a nine-slice drawing into slice rectangles.
 * Quoted text goes through ForEachAttribute, and ApplyImageAttribute maps each name; unknown names
 * are ignored and a repeated name overwrites the earlier one.
 */
#include "duilib/ui_image_desc.h"

#include <cwchar>
#include <cwctype>

#include "duilib/ui_attr.h"

namespace DuiLib {

namespace {

void ApplyImageAttribute(const std::wstring& name, const std::wstring& value, ImageDesc& out) {
    // "file" and "res" are two names for the same field; so are "scale9" and "corner".
    if (name == L"file" || name == L"res") {
        out.file = value;
    } else if (name == L"source") {
        out.source = ParseRect(value.c_str());
    } else if (name == L"dest") {
        out.dest = ParseRect(value.c_str());
    } else if (name == L"scale9" || name == L"corner") {
        out.scale9 = ParseRect(value.c_str());
    } else if (name == L"hole") {
        out.hole = ParseBool(value.c_str());
    } else if (name == L"fade") {
        int fade = ParseInt(value.c_str());
        // Clamped to a byte: 300 becomes 255, -5 becomes 0.
        out.fade = static_cast<BYTE>(fade < 0 ? 0 : (fade > 255 ? 255 : fade));
    }
}

}  // namespace

bool ParseImageDesc(LPCWSTR text, ImageDesc& out) {
    // Reset first, so nothing from an earlier parse survives, even when the result is false.
    out = ImageDesc();
    if (!text) return false;
    const wchar_t* p = text;
    while (iswspace(*p)) ++p;
    if (!*p) return false;
    // Text with no single quote is taken as the bare image name, with trailing blanks trimmed.
    if (!wcschr(p, L'\'')) {
        out.file = p;
        while (!out.file.empty() && iswspace(out.file.back())) out.file.pop_back();
        return !out.file.empty();
    }
    ForEachAttribute(
        p, [&out](const std::wstring& name, const std::wstring& value) { ApplyImageAttribute(name, value, out); });
    return !out.file.empty();
}

NineSlice SliceNine(const RECT& d, const RECT& s, const RECT& c) {
    // Four edges per axis: the outer edge, the two inner edges inset by the corners, and the other
    // outer edge. With d.left 0, d.right 100, c.left 10, c.right 20 this gives 0, 10, 80, 100.
    const LONG dx[4] = {d.left, d.left + c.left, d.right - c.right, d.right};
    const LONG dy[4] = {d.top, d.top + c.top, d.bottom - c.bottom, d.bottom};
    const LONG sx[4] = {s.left, s.left + c.left, s.right - c.right, s.right};
    const LONG sy[4] = {s.top, s.top + c.top, s.bottom - c.bottom, s.bottom};
    NineSlice out;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Slice index is row * 3 + col, so index 4 is the centre.
            out.dest[row * 3 + col] = RECT{dx[col], dy[row], dx[col + 1], dy[row + 1]};
            out.source[row * 3 + col] = RECT{sx[col], sy[row], sx[col + 1], sy[row + 1]};
        }
    }
    return out;
}

}  // namespace DuiLib
