/*
 * Tests merging of recognised lines into paragraph blocks. A table of line rectangles checks which
 * lines ParagraphParse folds together and the resulting text, rectangle, direction and language.
 * Further tests check how texts of different scripts are joined, and that MergeParagraph joins
 * Chinese text with no separator. Compact L records are turned into LexoriaResult lines by Make,
 * which fills only the fields the merge and the checks read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/lexoria.h"

namespace {

// One input or expected line: its text, rectangle edges and direction. vertical defaults to false,
// so horizontal rows can leave it out.
struct L {
    const char* text;
    LONG left, top, right, bottom;
    bool vertical = false;
};

// srcLang is 3 for vertical lines and 2 otherwise, and MergeTable expects the same rule on output,
// so the language must survive merging. Only corners 0 and 2 are set, from the top-left and
// bottom-right of the rectangle. MergeTable reads points[2].x to tell an untouched line, which
// keeps its right edge there, from a merged block, which has 0.
LexoriaResult Make(const L& l) {
    LexoriaResult r;
    r.src = l.text;
    r.rect = {l.left, l.top, l.right, l.bottom};
    r.vertical = l.vertical;
    r.srcLang = l.vertical ? 3 : 2;
    r.points[0] = {l.left, l.top};
    r.points[2] = {l.right, l.bottom};
    return r;
}

// A named table row: the lines given to ParagraphParse and the lines expected afterwards, in
// order.
struct Case {
    const char* name;
    std::vector<L> in;
    std::vector<L> out;
};

// Heights are 20 unless a case says otherwise; h is the first line's height.
const Case kCases[] = {
    {"empty", {}, {}},
    {"single line", {{"a", 5, 5, 50, 25}}, {{"a", 5, 5, 50, 25}}},
    {"three aligned lines",
     {{"a", 0, 0, 100, 20}, {"b", 0, 25, 100, 45}, {"c", 0, 50, 100, 70}},
     {{"a b c", 0, 0, 100, 70}}},
    // Among equal left edges the first in input order is taken first.
    {"lowest line first in input",
     {{"c", 0, 50, 100, 70}, {"a", 0, 0, 100, 20}, {"b", 0, 25, 100, 45}},
     {{"c", 0, 50, 100, 70}, {"a b", 0, 0, 100, 45}}},
    {"taller middle line",
     {{"a", 0, 0, 100, 20}, {"b", 0, 25, 100, 49}, {"c", 0, 50, 100, 70}},
     {{"a", 0, 0, 100, 20}, {"b", 0, 25, 100, 49}, {"c", 0, 50, 100, 70}}},
    {"height differs by 3", {{"a", 0, 0, 100, 20}, {"b", 0, 25, 100, 48}}, {{"a b", 0, 0, 100, 48}}},
    {"height differs by 4",
     {{"a", 0, 0, 100, 20}, {"b", 0, 25, 100, 49}},
     {{"a", 0, 0, 100, 20}, {"b", 0, 25, 100, 49}}},
    {"left edge differs by h", {{"a", 0, 0, 100, 20}, {"b", 20, 25, 100, 45}}, {{"a b", 0, 0, 100, 45}}},
    {"left edge differs by h + 1",
     {{"a", 0, 0, 100, 20}, {"b", 21, 25, 100, 45}},
     {{"a", 0, 0, 100, 20}, {"b", 21, 25, 100, 45}}},
    {"gap of h", {{"a", 0, 0, 100, 20}, {"b", 0, 40, 100, 60}}, {{"a b", 0, 0, 100, 60}}},
    {"gap of h + 1", {{"a", 0, 0, 100, 20}, {"b", 0, 41, 100, 61}}, {{"a", 0, 0, 100, 20}, {"b", 0, 41, 100, 61}}},
    {"short last line", {{"a", 0, 0, 100, 20}, {"b", 0, 25, 70, 45}}, {{"a b", 0, 0, 100, 45}}},
    {"last line 30 to the right",
     {{"a", 0, 0, 100, 20}, {"b", 0, 25, 130, 45}},
     {{"a", 0, 0, 100, 20}, {"b", 0, 25, 130, 45}}},
    {"inner line too wide",
     {{"a", 0, 0, 100, 20}, {"b", 0, 25, 130, 45}, {"c", 0, 50, 100, 70}},
     {{"a", 0, 0, 100, 20}, {"b c", 0, 25, 130, 70}}},
    {"line above the first",
     {{"a", 0, 100, 100, 120}, {"b", 5, 0, 100, 20}},
     {{"a", 0, 100, 100, 120}, {"b", 5, 0, 100, 20}}},
    {"two columns",
     {{"a", 0, 0, 100, 20}, {"x", 300, 0, 400, 20}, {"b", 0, 25, 100, 45}, {"y", 300, 25, 400, 45}},
     {{"a b", 0, 0, 100, 45}, {"x y", 300, 0, 400, 45}}},
    {"horizontal before vertical",
     {{"v1", 0, 0, 20, 100, true}, {"h1", 50, 0, 150, 20}, {"v2", 0, 250, 20, 350, true}, {"h2", 50, 25, 150, 45}},
     {{"h1 h2", 50, 0, 150, 45}, {"v1", 0, 0, 20, 100, true}, {"v2", 0, 250, 20, 350, true}}},
    // Vertical columns are read from the right: the block's text follows the
    // right edges, largest first; its rectangle is the same.
    {"three vertical columns",
     {{"c", 120, 0, 150, 300, true}, {"b", 160, 0, 190, 300, true}, {"a", 200, 0, 230, 300, true}},
     {{"a b c", 120, 0, 230, 300, true}}},
    {"vertical columns in reading order",
     {{"a", 200, 0, 230, 300, true}, {"b", 160, 0, 190, 300, true}, {"c", 120, 0, 150, 300, true}},
     {{"a b c", 120, 0, 230, 300, true}}},
    {"vertical lines with equal right edges keep their order",
     {{"a", 0, 0, 30, 300, true}, {"b", 0, 300, 30, 600, true}},
     {{"a b", 0, 0, 30, 600, true}}},
};

TEST(LexoriaParagraph, MergeTable) {
    for (const Case& c : kCases) {
        std::vector<LexoriaResult> lines;
        for (const L& l : c.in) lines.push_back(Make(l));
        // ParagraphParse replaces the vector's contents with the resulting blocks.
        Lexoria::ParagraphParse(lines);
        // ASSERT ends this case's checks on a count mismatch, since the loop below indexes c.out
        // by the positions of lines.
        ASSERT_EQ(lines.size(), c.out.size()) << c.name;
        for (size_t i = 0; i < lines.size(); ++i) {
            const L& want = c.out[i];
            const LexoriaResult& got = lines[i];
            EXPECT_EQ(got.src, want.text) << c.name << " #" << i;
            EXPECT_EQ(got.rect.left, want.left) << c.name << " #" << i;
            EXPECT_EQ(got.rect.top, want.top) << c.name << " #" << i;
            EXPECT_EQ(got.rect.right, want.right) << c.name << " #" << i;
            EXPECT_EQ(got.rect.bottom, want.bottom) << c.name << " #" << i;
            EXPECT_EQ(got.vertical, want.vertical) << c.name << " #" << i;
            // The expected language follows the expected direction, mirroring Make's rule.
            EXPECT_EQ(got.srcLang, want.vertical ? 3 : 2) << c.name << " #" << i;
            // A wanted text equal to some input text marks a line that passed through unmerged.
            // This holds because every merged text in kCases contains a space that no input text
            // has.
            bool single = false;
            for (const L& l : c.in) single = single || std::string(l.text) == want.text;
            // Single lines keep their corners; blocks have none.
            EXPECT_EQ(got.points[2].x, single ? want.right : 0) << c.name << " #" << i;
            // Every output line, merged or not, has an empty dst.
            EXPECT_TRUE(got.dst.empty());
        }
    }
}

// Lines of scripts written with spaces between words get one space between
// them; Chinese and Japanese lines are joined as they are.
TEST(LexoriaParagraph, JoinsLinesAsTheirScriptsAreWritten) {
    // Each case's texts become consecutive lines that are laid out to merge into one block, so
    // only the joining of the texts is under test.
    struct Case {
        const char* name;
        std::vector<const char*> texts;
        const char* joined;
        bool vertical;
    };
    const Case cases[] = {
        {"English",
         {"Yesterday my brother bought a big", "yellow dog in the park."},
         "Yesterday my brother bought a big yellow dog in the park.",
         false},
        {"Chinese",
         {"昨天我哥哥买了一只", "黄色的大狗。", "它很可爱"},
         "昨天我哥哥买了一只黄色的大狗。它很可爱",
         false},
        {"Japanese",
         {"昨日、兄は公園で", "黄色い犬を", "カメラで撮った。"},
         "昨日、兄は公園で黄色い犬をカメラで撮った。",
         false},
        {"Korean", {"어제 형이", "노란 개를 샀다."}, "어제 형이 노란 개를 샀다.", false},
        {"mixed", {"我买了一只big", "yellow狗，", "named Max", "。"}, "我买了一只big yellow狗，named Max。", false},
        {"a line ending in a space", {"a big ", "yellow dog"}, "a big yellow dog", false},
        // A word broken with a hyphen is joined again, the hyphen kept.
        {"a word broken with a hyphen", {"The infor-", "mation is here."}, "The infor-mation is here.", false},
        {"a compound broken at its hyphen", {"a well-", "known fact"}, "a well-known fact", false},
        {"a broken word with U+2010", {"self‐", "evident"}, "self‐evident", false},
        {"a broken word with U+2011", {"non‑", "stop"}, "non‑stop", false},
        // The invisible soft hyphen goes.
        {"a word broken at a soft hyphen", {"The infor\xC2\xAD", "mation"}, "The information", false},
        // A hyphen after a space is a dash, one alone a list's mark.
        {"a dash at a line's end", {"big -", "yellow dog"}, "big - yellow dog", false},
        {"a list's mark", {"-", "yellow dog"}, "- yellow dog", false},
        {"vertical Chinese from the right", {"今天天气很好", "我们去公园"}, "今天天气很好我们去公园", true},
    };
    for (const Case& c : cases) {
        std::vector<LexoriaResult> lines;
        const LONG n = static_cast<LONG>(c.texts.size());
        // Horizontal lines are 20 high at a 25 pitch with equal edges, and i = 1 gives
        // 0,25..100,45. Vertical columns are 30 wide at a 40 pitch moving left, so i = 0 is the
        // rightmost at 200..230 and i = 1 sits at 160..190.
        for (LONG i = 0; i < n; ++i) {
            // Horizontal: lines one under the other. Vertical: columns from the right.
            lines.push_back(c.vertical ? Make({"", 200 - 40 * i, 0, 230 - 40 * i, 300, true})
                                       : Make({"", 0, 25 * i, 100, 25 * i + 20}));
            // The rectangle is built with an empty text, and the case's text is then put into src.
            lines.back().src = c.texts[static_cast<size_t>(i)];
        }
        Lexoria::ParagraphParse(lines);
        // Every case must collapse into exactly one block.
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_EQ(lines[0].src, c.joined) << c.name;
    }
}

// Calls MergeParagraph directly on two lines at 0..20 and 22..42, and expects one line whose text
// is the two UTF-8 texts concatenated with nothing between them.
TEST(LexoriaParagraph, JoinsChineseTextWithoutSeparator) {
    std::vector<LexoriaResult> lines = {Make({"", 0, 0, 100, 20}), Make({"", 0, 22, 100, 42})};
    lines[0].src = "\xE6\xA3\xAE\xE6\xB9\x84";  // two characters, UTF-8
    lines[1].src = "\xE7\xBF\xBB\xE8\xAF\x91";
    Lexoria::MergeParagraph(lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].src, "\xE6\xA3\xAE\xE6\xB9\x84\xE7\xBF\xBB\xE8\xAF\x91");
}

}  // namespace
