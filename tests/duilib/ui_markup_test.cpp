// The inline text mark-up parsed into runs and link targets.

#include "duilib/ui_markup.h"

#include <gtest/gtest.h>

#include "utils/sm_string.h"

namespace {

using namespace DuiLib;

// The a, f and c tags nest around one piece of text, so a single run carries the face, size,
// colour and link index 0 into links.
TEST(MarkupTest, TheNoticeOfTheMainWindow) {
    Markup m = ParseMarkup(L"{a https://x.example/n?id=1}{f 微软雅黑 12}{c #FFFFFFFF}新版本{/c}{/f}{/a}");
    ASSERT_EQ(m.links.size(), 1u);
    EXPECT_EQ(m.links[0], L"https://x.example/n?id=1");
    ASSERT_EQ(m.runs.size(), 1u);
    const MarkupRun& run = m.runs[0];
    EXPECT_EQ(run.text, L"新版本");
    EXPECT_EQ(run.face, L"微软雅黑");
    EXPECT_EQ(run.size, 12);
    EXPECT_EQ(run.color, 0xFFFFFFFFu);
    EXPECT_EQ(run.link, 0);
}

// A new run starts at each tag boundary; link is -1 outside any link. {n} gives an empty run with
// lineBreak set, {f 2} with a single number sets fontId instead of face, and {u} is never closed
// yet still applies to z.
TEST(MarkupTest, RunsCarryTheirStyleAndLinksAreNumberedInOrder) {
    Markup m =
        ParseMarkup(L"我已阅读{a https://a/}《用户协议》{/a}和{a https://b/}{b}《隐私政策》{/b}{/a}{n}x{f 2}y{/f}{u}z");
    ASSERT_EQ(m.links.size(), 2u);
    EXPECT_EQ(m.links[1], L"https://b/");
    struct Want {
        const wchar_t* text;
        int link;
        bool bold;
        bool lineBreak;
        int fontId;
        bool underline;
    };
    const Want wants[] = {{L"我已阅读", -1, false, false, -1, false}, {L"《用户协议》", 0, false, false, -1, false},
                          {L"和", -1, false, false, -1, false},       {L"《隐私政策》", 1, true, false, -1, false},
                          {L"", -1, false, true, -1, false},          {L"x", -1, false, false, -1, false},
                          {L"y", -1, false, false, 2, false},         {L"z", -1, false, false, -1, true}};
    ASSERT_EQ(m.runs.size(), sizeof(wants) / sizeof(wants[0]));
    for (size_t i = 0; i < m.runs.size(); ++i) {
        EXPECT_EQ(m.runs[i].text, wants[i].text) << i;
        EXPECT_EQ(m.runs[i].link, wants[i].link) << i;
        EXPECT_EQ(m.runs[i].bold, wants[i].bold) << i;
        EXPECT_EQ(m.runs[i].lineBreak, wants[i].lineBreak) << i;
        EXPECT_EQ(m.runs[i].fontId, wants[i].fontId) << i;
        EXPECT_EQ(m.runs[i].underline, wants[i].underline) << i;
    }
}

// Text that forms no tag stays literal: an unknown name, a closing tag with nothing open, or f
// whose argument is not a number. "{{" yields one literal brace.
TEST(MarkupTest, BracesThatStartNoTagAreText) {
    const struct {
        const wchar_t* in;
        const wchar_t* text;
    } cases[] = {
        {L"a{b", L"a{b"},
        {L"{{x}", L"{x}"},
        {L"{zz}q", L"{zz}q"},
        {L"x{/c}y", L"x{/c}y"},
        {L"{f nosize}t", L"{f nosize}t"},
        {L"plain", L"plain"},
    };
    for (const auto& c : cases) {
        Markup m = ParseMarkup(c.in);
        std::wstring all;
        // Only the joined text is compared, so how the parser splits it into runs does not matter
        // here.
        for (const MarkupRun& run : m.runs) all += run.text;
        EXPECT_EQ(all, c.text) << sm::ToUtf8(std::wstring(c.in));
        EXPECT_TRUE(m.links.empty());
    }
}

// With no target after a, the text up to {/a} becomes the link target.
TEST(MarkupTest, ALinkWithoutTargetTakesItsText) {
    Markup m = ParseMarkup(L"see {a}https://t.example/{/a}");
    ASSERT_EQ(m.links.size(), 1u);
    EXPECT_EQ(m.links[0], L"https://t.example/");
}

TEST(MarkupTest, UnclosedTagsLastToTheEndAndNullIsEmpty) {
    Markup m = ParseMarkup(L"{c #FF0000}red");
    ASSERT_EQ(m.runs.size(), 1u);
    // A six-digit colour comes out with alpha FF.
    EXPECT_EQ(m.runs[0].color, 0xFFFF0000u);
    EXPECT_TRUE(ParseMarkup(nullptr).runs.empty());
}

}  // namespace
