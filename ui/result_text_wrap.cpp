#include "ui/result_text_wrap.h"

#include <algorithm>
#include <climits>
#include <cwchar>

namespace {

bool IsBreakingSpace(wchar_t c) { return c == L' ' || c == L'\t'; }
bool IsLineFeed(wchar_t c) { return c == L'\n' || c == L'\r'; }
bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Scripts written without spaces between words: a line may break between any
// two of their characters.
bool IsUnspaced(wchar_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF)      // CJK radicals and punctuation, kana, bopomofo, ideographs
           || (c >= 0xF900 && c <= 0xFAFF)   // compatibility ideographs
           || (c >= 0xFE30 && c <= 0xFE4F)   // CJK compatibility forms
           || (c >= 0xFF00 && c <= 0xFFEF)   // full-width and half-width forms
           || (c >= 0xD840 && c <= 0xD87F);  // first half of the ideographs beyond the basic plane
}

bool IsOneOf(wchar_t c, const wchar_t* set) { return c != 0 && std::wcschr(set, c) != nullptr; }

// Closing punctuation stays on the line of the word before it.
bool NoBreakBefore(wchar_t c) {
    return IsOneOf(c,
                   L"!),.:;?]}%\u2019\u201D\u2025\u2026\u3001\u3002\u3009\u300B\u300D\u300F\u3011\u3015\u3017"
                   L"\u3019\u301B\u30FB\u30FC\uFF01\uFF05\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D");
}

// Opening punctuation stays on the line of the word after it.
bool NoBreakAfter(wchar_t c) {
    return IsOneOf(c, L"([{\u2018\u201C\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u3018\u301A\uFF08\uFF3B\uFF5B");
}

// The code unit that stands for the character ending at i: the first half of
// a surrogate pair.
wchar_t CharEndingAt(const std::wstring& text, size_t i) {
    const wchar_t c = text[i - 1];
    return IsLowSurrogate(c) && i >= 2 && IsHighSurrogate(text[i - 2]) ? text[i - 2] : c;
}

// Whether a line may end before text[i] (0 < i < text.size()); spaces are
// broken after, not before.
bool CanBreakBefore(const std::wstring& text, size_t i) {
    const wchar_t next = text[i];
    if (IsLowSurrogate(next) || IsBreakingSpace(next)) return false;
    const wchar_t prev = CharEndingAt(text, i);
    if (IsBreakingSpace(prev)) return true;
    if (NoBreakBefore(next) || NoBreakAfter(prev)) return false;
    return IsUnspaced(prev) || IsUnspaced(next);
}

struct Fitted {
    size_t stop;  // the line's text ends here at the latest: a line feed, the text's end or the part measured
    size_t fit;   // code units from the line's start that fit
};

// How much of the text from `start` fits one line. Measures at most one unit
// per pixel and one more; only a run of units without width makes it look
// further.
Fitted FitLine(const std::wstring& text, size_t start, int width, const LineMeasure& measure,
               std::vector<int>& extents) {
    size_t reach = static_cast<size_t>(std::max(width, 0)) + 1;
    for (;;) {
        const size_t limit = text.size() - start > reach ? start + reach : text.size();
        size_t stop = start;
        while (stop < limit && !IsLineFeed(text[stop])) ++stop;
        measure.FitExtents(text.data() + start, stop - start, width, extents);
        const size_t fit = std::min(extents.size(), stop - start);
        const bool measuredAll = fit == stop - start && stop == limit && limit < text.size();
        if (!measuredAll) return Fitted{stop, fit};
        reach *= 2;
    }
}

// Where a line that does not hold the rest of its text ends: at a space that
// does not fit, else at the last place a break is allowed; 0 for none.
size_t BreakBefore(const std::wstring& text, size_t start, size_t overflow) {
    if (IsBreakingSpace(text[overflow])) return overflow;
    for (size_t i = overflow; i > start; --i) {
        if (CanBreakBefore(text, i)) return i;
    }
    return 0;
}

// A broken word keeps at least one character on its line, and never half of
// a surrogate pair.
size_t BreakInWord(const std::wstring& text, size_t start, size_t fit) {
    size_t end = start + std::max<size_t>(fit, 1);
    if (end < text.size() && IsLowSurrogate(text[end])) end = end - 1 > start ? end - 1 : end + 1;
    return std::min(end, text.size());
}

int LineWidth(const std::wstring& text, const WrappedLine& line, const LineMeasure& measure,
              std::vector<int>& extents) {
    if (line.length == 0) return 0;
    if (line.length > extents.size()) measure.FitExtents(text.data() + line.start, line.length, INT_MAX, extents);
    return line.length <= extents.size() ? extents[line.length - 1] : 0;
}

}  // namespace

WrappedText WrapText(const std::wstring& text, int width, size_t maxLines, const LineMeasure& measure) {
    WrappedText out;
    std::vector<int> extents;
    size_t pos = 0;
    while (pos < text.size() && out.lines.size() < maxLines) {
        const Fitted fitted = FitLine(text, pos, width, measure, extents);
        size_t end = fitted.stop;
        size_t next = fitted.stop;
        if (pos + fitted.fit == fitted.stop) {
            if (next < text.size()) next += text.compare(next, 2, L"\r\n") == 0 ? 2 : 1;
        } else {
            end = BreakBefore(text, pos, pos + fitted.fit);
            if (end == 0) {
                out.brokenWord = true;
                end = BreakInWord(text, pos, fitted.fit);
            }
            next = end;
            while (next < text.size() && IsBreakingSpace(text[next])) ++next;
        }
        while (end > pos && IsBreakingSpace(text[end - 1])) --end;
        WrappedLine line{pos, end - pos, 0};
        line.width = LineWidth(text, line, measure, extents);
        out.lines.push_back(line);
        pos = next;
    }
    out.end = pos;
    return out;
}
