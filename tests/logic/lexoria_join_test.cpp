/*
 * Tests the text helpers used to join lines: reading the first and last code point of a wide
 * string, telling whether a code point belongs to a script written without spaces between words,
 * and appending a line to text with or without a separator. Each test walks a table of cases and
 * prints the failing input, so a broken row can be found directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "logic/lexoria_join.h"

namespace {

// Empty text gives 0 at both ends. A surrogate pair at either end combines into one code point,
// while an unpaired surrogate comes back as its own code unit value, as with the leading \xDC00
// and trailing \xD840 in the last row.
TEST(LexoriaJoin, CodePointsAtTheEnds) {
    struct Case {
        const wchar_t* text;
        char32_t first, last;
    };
    const Case cases[] = {
        {L"", 0, 0},
        {L"ab", U'a', U'b'},
        {L"森湄", U'森', U'湄'},
        {L"\xD840\xDC00x\xD83D\xDC4D", 0x20000, 0x1F44D},  // pairs of surrogates at both ends
        {L"\xDC00x\xD840", 0xDC00, 0xD840},                // lone surrogates count as themselves
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LexoriaFirstCodePoint(c.text), c.first) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(LexoriaLastCodePoint(c.text), c.last) << testing::PrintToString(std::wstring(c.text));
    }
}

// Latin letters, digits, ASCII punctuation, accented Latin, Cyrillic, Korean Hangul and an emoji
// count as spaced. Han ideographs (including supplementary-plane ones), kana, full-width forms and
// CJK punctuation and spaces count as unspaced.
TEST(LexoriaJoin, ScriptsWrittenWithoutSpaces) {
    struct Case {
        char32_t c;
        bool unspaced;
    };
    const Case cases[] = {
        {U'a', false}, {U'5', false}, {U'.', false},   {U'é', false},   {U'я', false}, {U'한', false}, {0x1F44D, false},
        {U'森', true}, {U'㐀', true}, {0x20000, true}, {0x2A6DF, true}, {U'豈', true}, {U'の', true},  {U'カ', true},
        {U'ㇰ', true}, {U'ｶ', true},  {U'Ａ', true},   {U'，', true},   {U'。', true}, {U'「', true},  {U'　', true},
        {U'⺀', true}, {U'︐', true}, {U'﹁', true},   {U'ㄅ', true},
    };
    for (const Case& c : cases) EXPECT_EQ(LexoriaIsUnspaced(c.c), c.unspaced) << std::hex << c.c;
}

// A space goes in only when neither side already ends or starts with whitespace and both touching
// code points are from spaced scripts. A hyphen glued to a word keeps the word together, while a
// hyphen after whitespace or alone gets a space. A trailing soft hyphen is dropped with no space,
// and an empty side adds nothing.
TEST(LexoriaJoin, AppendsALineWithASpaceOnlyBetweenSpacedScripts) {
    struct Case {
        const wchar_t* text;
        const wchar_t* line;
        const wchar_t* joined;
    };
    const Case cases[] = {
        {L"a big", L"yellow dog", L"a big yellow dog"},
        {L"a big ", L"yellow", L"a big yellow"},
        {L"a big", L" yellow", L"a big yellow"},
        {L"a big\t", L"yellow", L"a big\tyellow"},
        {L"a big\x00A0", L"yellow", L"a big\x00A0yellow"},
        {L"森湄", L"翻译", L"森湄翻译"},
        {L"森湄", L"app", L"森湄app"},
        {L"app", L"翻译", L"app翻译"},
        {L"Hello，", L"world", L"Hello，world"},
        {L"\xD840\xDC00", L"a",
         L"\xD840\xDC00"
         L"a"},
        {L"\xD83D\xDC4D", L"ok", L"\xD83D\xDC4D ok"},
        {L"infor-", L"mation", L"infor-mation"},
        {L"well\x2010", L"known", L"well\x2010known"},
        {L"non\x2011", L"stop", L"non\x2011stop"},
        {L"infor\x00AD", L"mation", L"information"},
        {L"\x00AD", L"a", L"a"},
        {L"森湄\x00AD", L"翻译", L"森湄翻译"},
        {L"a -", L"b", L"a - b"},
        {L"a\t-", L"b", L"a\t- b"},
        {L"-", L"b", L"- b"},
        {L"森-", L"b", L"森-b"},
        {L"", L"first", L"first"},
        {L"last", L"", L"last"},
    };
    for (const Case& c : cases) {
        // LexoriaAppendLine changes its first argument in place, so each case works on its own
        // copy.
        std::wstring text = c.text;
        LexoriaAppendLine(text, c.line);
        EXPECT_EQ(text, c.joined) << testing::PrintToString(std::wstring(c.text)) << " + "
                                  << testing::PrintToString(std::wstring(c.line));
    }
}

}  // namespace
