/*
 * Converts attribute text from the skin mark-up into Win32 values. The rectangle and size parsers
 * share ParseInts. ForEachAttribute splits a list of pairs and passes each name and value to a
 * callback.
 */
#include "duilib/ui_attr.h"

#include <cwchar>
#include <cwctype>

namespace DuiLib {

namespace {

// Reads up to `count` comma-separated integers into `out`.
void ParseInts(LPCWSTR value, long* out, int count) {
    // Zeroed first, so "1,2" read as a rectangle gives {1, 2, 0, 0}.
    for (int i = 0; i < count; ++i) out[i] = 0;
    if (!value) return;
    const wchar_t* p = value;
    for (int i = 0; i < count && *p; ++i) {
        wchar_t* end = nullptr;
        out[i] = wcstol(p, &end, 10);
        if (end == p) return;
        p = end;
        while (*p == L' ') ++p;
        // wcstol skips leading spaces itself; "1 2" stops after the 1.
        if (*p != L',') return;
        ++p;
    }
}

}  // namespace

RECT ParseRect(LPCWSTR value) {
    long v[4];
    ParseInts(value, v, 4);
    return RECT{v[0], v[1], v[2], v[3]};
}

SIZE ParseSize(LPCWSTR value) {
    long v[2];
    ParseInts(value, v, 2);
    return SIZE{v[0], v[1]};
}

DWORD ParseColor(LPCWSTR value) {
    if (!value) return 0;
    while (*value == L' ') ++value;
    if (*value == L'#') ++value;
    size_t digits = 0;
    while (iswxdigit(value[digits])) ++digits;
    if (digits != 6 && digits != 8) return 0;
    DWORD color = wcstoul(value, nullptr, 16);
    // Six digits get full alpha: "#FF0000" becomes 0xFFFF0000.
    if (digits == 6) color |= 0xFF000000;
    return color;
}

bool ParseBool(LPCWSTR value) { return value && (_wcsicmp(value, L"true") == 0 || wcscmp(value, L"1") == 0); }

int ParseInt(LPCWSTR value) { return value ? static_cast<int>(wcstol(value, nullptr, 10)) : 0; }

void ForEachAttribute(LPCWSTR list, const std::function<void(const std::wstring&, const std::wstring&)>& each) {
    if (!list) return;
    const wchar_t* p = list;
    while (*p) {
        while (iswspace(*p)) ++p;
        const wchar_t* nameStart = p;
        while (*p && *p != L'=' && !iswspace(*p)) ++p;
        std::wstring name(nameStart, p);
        while (iswspace(*p)) ++p;
        if (*p != L'=') return;
        ++p;
        while (iswspace(*p)) ++p;
        if (*p != L'"' && *p != L'\'') return;
        wchar_t quote = *p++;
        const wchar_t* valueStart = p;
        while (*p && *p != quote) ++p;
        std::wstring value(valueStart, p);
        // An unclosed quote takes the rest of the list as the value.
        if (*p) ++p;
        each(name, value);
    }
}

}  // namespace DuiLib
