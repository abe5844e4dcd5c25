#pragma once
// A paragraph's text broken into lines that fit a width, as the horizontal
// paragraph label draws it. A line breaks after spaces, between characters of
// the scripts written without spaces between words (CJK ideographs, kana,
// full-width forms, CJK punctuation) but never before closing or after
// opening punctuation, and at every line feed; the spaces at a break are not
// drawn. A word that no line can hold is broken where its line is full.
// Only the lines asked for are laid out, and each line measures no more of the
// text than one line can hold: the work follows the lines, not the length of
// the text.

#include <cstddef>
#include <string>
#include <vector>

struct LineMeasure {
    virtual ~LineMeasure() = default;
    // The widths of the leading code units of text[0, length) that fit in
    // `width` pixels drawn on one line: extents[i] is the width of the first
    // i + 1 units, one entry for each unit that fits.
    virtual void FitExtents(const wchar_t* text, size_t length, int width, std::vector<int>& extents) const = 0;
};

struct WrappedLine {
    size_t start = 0;   // first code unit of the line
    size_t length = 0;  // code units drawn (spaces at a break left out)
    int width = 0;      // pixels
};

struct WrappedText {
    std::vector<WrappedLine> lines;
    size_t end = 0;           // where the text goes on after the last line; its length when all of it is laid out
    bool brokenWord = false;  // a word was broken because no line could hold it
};

// The first `maxLines` lines of `text` wrapped at `width` pixels.
WrappedText WrapText(const std::wstring& text, int width, size_t maxLines, const LineMeasure& measure);
