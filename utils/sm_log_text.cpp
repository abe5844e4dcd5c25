#include "utils/sm_log_text.h"

#include <windows.h>

#include "utils/sm_string.h"

namespace sm {

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
bool IsLeadByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0xC0; }

// Where to cut `text` to at most `limit` bytes: moved back to the lead byte
// of a character that the cut would split (a UTF-8 character has at most
// three continuation bytes). Text that is not UTF-8 there is cut at the limit.
size_t CutPosition(std::string_view text, size_t limit) {
    size_t cut = limit;
    for (int back = 0; back < 3 && cut > 0 && IsContinuationByte(text[cut]); ++back) --cut;
    if (cut == limit || IsLeadByte(text[cut])) return cut;
    return limit;
}

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The code units of the character at `at` (2 for a surrogate pair, else 1),
// and the bytes of its UTF-8 form in `bytes`.
size_t CharacterAt(std::wstring_view text, size_t at, size_t& bytes) {
    const wchar_t c = text[at];
    if (c < 0x80) {
        bytes = 1;
    } else if (c < 0x800) {
        bytes = 2;
    } else if (IsHighSurrogate(c) && at + 1 < text.size() && IsLowSurrogate(text[at + 1])) {
        bytes = 4;
        return 2;
    } else {
        bytes = 3;  // also a lone surrogate, which the conversion replaces by U+FFFD
    }
    return 1;
}

// The UTF-8 length of `text` as sm::ToUtf8 makes it, counted by the
// conversion itself without writing anything.
size_t Utf8Length(std::wstring_view text) {
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    return n > 0 ? static_cast<size_t>(n) : 0;
}

// The code units of the longest prefix of whole characters of `text` that
// takes at most `limit` bytes in UTF-8.
size_t KeptUnits(std::wstring_view text, size_t limit) {
    size_t bytes = 0;
    for (size_t at = 0; at < text.size();) {
        size_t size = 0;
        const size_t units = CharacterAt(text, at, size);
        if (bytes + size > limit) return at;
        bytes += size;
        at += units;
    }
    return text.size();
}

}  // namespace

std::string LogText(std::string_view text, size_t limit) {
    if (text.size() <= limit) return std::string(text);
    std::string out(text.substr(0, CutPosition(text, limit)));
    out += "...(cut, " + std::to_string(text.size()) + " bytes in all)";
    return out;
}

std::string LogText(std::wstring_view text, size_t limit) {
    const size_t kept = KeptUnits(text, limit);
    std::string out = ToUtf8(std::wstring(text.substr(0, kept)));
    if (kept < text.size()) out += "...(cut, " + std::to_string(Utf8Length(text)) + " bytes in all)";
    return out;
}

}  // namespace sm
