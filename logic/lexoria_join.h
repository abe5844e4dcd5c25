#pragma once
// Joining the recognised lines of one paragraph into one text: scripts that
// separate words with spaces get one space between two lines, Chinese and
// Japanese are joined as they are, and a word broken at a line's end with a
// hyphen is joined again.

#include <string>

// Whether `c` belongs to the scripts written without spaces between words:
// CJK ideographs (with radicals, strokes and compatibility forms), kana,
// bopomofo, full-width and half-width forms, CJK symbols and punctuation.
bool LexoriaIsUnspaced(char32_t c);
// Whether `c` is white space (ASCII or Unicode).
bool LexoriaIsSpace(char32_t c);
// The first and the last code point of UTF-16 text; a surrogate that is not
// part of a pair stands for itself; 0 for an empty text.
char32_t LexoriaFirstCodePoint(const std::wstring& text);
char32_t LexoriaLastCodePoint(const std::wstring& text);
// Appends `line` to the paragraph text so far, with one ASCII space between
// them when the text ends and the line begins with characters that are
// neither white space nor of a script written without spaces. A text that
// ends in a word broken with a hyphen (U+002D, U+2010, U+2011 after a
// character that is not white space) takes the line with no space, its hyphen
// kept ("well-" + "known" gives "well-known"); a final soft hyphen (U+00AD)
// is dropped and the line joined with no space.
void LexoriaAppendLine(std::wstring& text, const std::wstring& line);
