// Joining the lines of a paragraph block; see lexoria_join.h.

#include "logic/lexoria_join.h"

namespace {

struct Range {
    char32_t first, last;
};

// The blocks of the scripts written without spaces between words.
constexpr Range kUnspaced[] = {
    {0x2E80, 0x2FDF},    // CJK radicals, Kangxi radicals
    {0x2FF0, 0x2FFF},    // ideographic description characters
    {0x3000, 0x303F},    // CJK symbols and punctuation
    {0x3040, 0x30FF},    // hiragana, katakana
    {0x3100, 0x312F},    // bopomofo
    {0x3190, 0x31FF},    // kanbun, bopomofo extended, CJK strokes, katakana extensions
    {0x3200, 0x33FF},    // enclosed CJK letters, CJK compatibility
    {0x3400, 0x4DBF},    // CJK ideographs extension A
    {0x4E00, 0x9FFF},    // CJK unified ideographs
    {0xF900, 0xFAFF},    // CJK compatibility ideographs
    {0xFE10, 0xFE1F},    // vertical forms
    {0xFE30, 0xFE4F},    // CJK compatibility forms
    {0xFF00, 0xFFEF},    // half-width and full-width forms
    {0x1B000, 0x1B16F},  // kana supplement and extensions
    {0x20000, 0x3FFFF},  // CJK ideographs extensions B and later, compatibility supplement
};

constexpr char32_t kSpaces[] = {0x0085, 0x00A0, 0x1680, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

char32_t Combine(wchar_t high, wchar_t low) {
    return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
}

// Neither side may be white space or of a script written without spaces.
bool Spaced(char32_t c) { return c != 0 && !LexoriaIsSpace(c) && !LexoriaIsUnspaced(c); }

constexpr wchar_t kSoftHyphen = 0x00AD;

bool IsHyphen(wchar_t c) { return c == L'-' || c == 0x2010 || c == 0x2011; }

// A hyphen right after the end of a word: the word goes on in the next line.
// A hyphen after white space, or alone, is a dash or a list's mark.
bool EndsInWordBreak(const std::wstring& text) {
    const size_t n = text.size();
    return n >= 2 && IsHyphen(text[n - 1]) && !LexoriaIsSpace(static_cast<char32_t>(text[n - 2]));
}

}  // namespace

bool LexoriaIsUnspaced(char32_t c) {
    for (const Range& r : kUnspaced) {
        if (c >= r.first && c <= r.last) return true;
    }
    return false;
}

bool LexoriaIsSpace(char32_t c) {
    if (c == U' ' || (c >= 0x09 && c <= 0x0D)) return true;
    if (c >= 0x2000 && c <= 0x200A) return true;
    for (char32_t s : kSpaces) {
        if (c == s) return true;
    }
    return false;
}

char32_t LexoriaFirstCodePoint(const std::wstring& text) {
    if (text.empty()) return 0;
    if (text.size() >= 2 && IsHighSurrogate(text[0]) && IsLowSurrogate(text[1])) return Combine(text[0], text[1]);
    return static_cast<char32_t>(text[0]);
}

char32_t LexoriaLastCodePoint(const std::wstring& text) {
    if (text.empty()) return 0;
    const size_t n = text.size();
    if (n >= 2 && IsHighSurrogate(text[n - 2]) && IsLowSurrogate(text[n - 1])) return Combine(text[n - 2], text[n - 1]);
    return static_cast<char32_t>(text[n - 1]);
}

void LexoriaAppendLine(std::wstring& text, const std::wstring& line) {
    if (!text.empty() && text.back() == kSoftHyphen) {
        // Invisible but where the word was broken: it goes, the word is joined.
        text.pop_back();
    } else if (!EndsInWordBreak(text) && Spaced(LexoriaLastCodePoint(text)) && Spaced(LexoriaFirstCodePoint(line))) {
        text += L' ';
    }
    text += line;
}
