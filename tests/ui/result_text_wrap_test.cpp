/*
 * Checks WrapText against a fixed-width measure. A table of texts, widths and line limits compares
 * each returned line, as a span of the source with its drawn width, plus where layout stopped and
 * whether a word was split. A second test bounds how many code units get measured when only ten
 * lines are asked of a million-unit text.
 */
#include "ui/result_text_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Ideographs (and the halves of pairs beyond the basic plane) 10 pixels wide,
// spaces 3, a zero-width space 0, everything else 5. Counts the code units it
// is handed.
struct FixedAdvances : LineMeasure {
    // Every code unit at or above 0x2E80 costs 10, so each half of a surrogate pair counts 10 and
    // a pair beyond the basic plane 20. Three such pairs at width 50 therefore fit two to a line
    // (40).
    static int Advance(wchar_t c) { return c == L'\u200B' ? 0 : c == L' ' ? 3 : c >= 0x2E80 ? 10 : 5; }
    void FitExtents(const wchar_t* text, size_t length, int width, std::vector<int>& extents) const override {
        // Counts every unit offered, including those past the width, so the second test sees how
        // much text WrapText asks about, not how much fits.
        measured += length;
        extents.clear();
        int x = 0;
        for (size_t i = 0; i < length; ++i) {
            x += Advance(text[i]);
            // Stops at the first unit that overflows, so extents holds the running width of each
            // unit that fits: width 50 over "abcdefghijklmn" gives 5, 10, … 50, ten entries.
            if (x > width) break;
            extents.push_back(x);
        }
    }
    // Mutable because FitExtents is const and WrapText is handed a const measure.
    mutable size_t measured = 0;
};

struct Line {
    std::wstring text;
    int width;
};

TEST(ResultTextWrap, Table) {
    struct Case {
        std::string what;
        std::wstring text;
        int width;
        size_t maxLines;
        std::vector<Line> lines;
        // Index just past the last code unit laid out; with one line of "hello world foo" it is 6,
        // after the space the break consumed.
        size_t end;
        // True when a word, or a lone character, had to be cut because it could not fit the width.
        bool brokenWord;
    };
    const std::vector<Case> cases = {
        {"words break at spaces", L"hello world foo", 50, 9, {{L"hello", 25}, {L"world foo", 43}}, 15, false},
        {"the space at a break is not drawn", L"hello world", 40, 9, {{L"hello", 25}, {L"world", 25}}, 11, false},
        {"only the lines asked for", L"hello world foo", 50, 1, {{L"hello", 25}}, 6, false},
        {"ideographs break anywhere", L"今天天氣很好我們", 50, 9, {{L"今天天氣很", 50}, {L"好我們", 30}}, 8, false},
        {"closing punctuation stays with the word before",
         L"今天天氣很，好",
         50,
         9,
         {{L"今天天氣", 40}, {L"很，好", 30}},
         7,
         false},
        {"opening punctuation stays with the word after",
         L"今天天氣「好」",
         50,
         9,
         {{L"今天天氣", 40}, {L"「好」", 30}},
         7,
         false},
        {"a Latin word after an ideograph may begin the next line",
         L"今天天氣很fine",
         50,
         9,
         {{L"今天天氣很", 50}, {L"fine", 20}},
         9,
         false},
        {"a word wider than the line is broken where it is full",
         L"abcdefghijklmn xy",
         50,
         9,
         {{L"abcdefghij", 50}, {L"klmn xy", 33}},
         17,
         true},
        {"a character wider than the line stands alone", L"今a", 8, 9, {{L"今", 10}, {L"a", 5}}, 2, true},
        {"line feeds end lines",
         L"ab\ncd\r\n\nef",
         50,
         9,
         {{L"ab", 10}, {L"cd", 10}, {L"", 0}, {L"ef", 10}},
         10,
         false},
        {"pairs beyond the basic plane are never split",
         L"\U00020000\U00020000\U00020000",
         50,
         9,
         {{L"\U00020000\U00020000", 40}, {L"\U00020000", 20}},
         6,
         false},
        {"a run without width is measured on",
         std::wstring(100, L'\u200B') + L"ab",
         10,
         9,
         {{std::wstring(100, L'\u200B') + L"ab", 10}},
         102,
         false},
        {"no text, no line", L"", 50, 9, {}, 0, false},
    };
    for (const Case& c : cases) {
        const WrappedText wrapped = WrapText(c.text, c.width, c.maxLines, FixedAdvances());
        ASSERT_EQ(wrapped.lines.size(), c.lines.size()) << c.what;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            const WrappedLine& line = wrapped.lines[i];
            // Lines are spans of the source, so their text is compared through start and length.
            EXPECT_EQ(c.text.substr(line.start, line.length), c.lines[i].text) << c.what << ", line " << i;
            EXPECT_EQ(line.width, c.lines[i].width) << c.what << ", line " << i;
        }
        EXPECT_EQ(wrapped.end, c.end) << c.what;
        EXPECT_EQ(wrapped.brokenWord, c.brokenWord) << c.what;
    }
}

// However long the text, laying out a few lines measures a few lines' worth.
TEST(ResultTextWrap, WorkFollowsTheLinesNotTheText) {
    std::wstring sentences;
    while (sentences.size() < 1000000) sentences += L"今天天氣很好，我們一起去公園散步。The weather is fine. ";
    const std::vector<std::wstring> texts = {sentences, std::wstring(1000000, L'a')};
    for (const std::wstring& text : texts) {
        const FixedAdvances measure;
        const WrappedText wrapped = WrapText(text, 100, 10, measure);
        EXPECT_EQ(wrapped.lines.size(), 10u);
        // Ten lines of width 100 hold at most 20 units of 'a' (5 pixels each), 200 units in all;
        // 300 leaves margin.
        EXPECT_LT(wrapped.end, 300u);
        // About 102 units a line may be measured, far below the million units of text.
        EXPECT_LE(measure.measured, 10u * 102u) << "code units measured";
    }
}

}  // namespace
