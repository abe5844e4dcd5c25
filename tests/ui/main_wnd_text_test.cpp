// The main window's parts that need no window: the nickname width, the engine
// label, the notice's mark-up and the language search.

#include "ui/main_wnd_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "duilib/ui_markup.h"

namespace {

TEST(MainWndText, NickLabelWidthIsOneFontSizePerUnitPlusTwelve) {
    const struct {
        std::wstring nickname;
        int fontSize;
        int width;
    } cases[] = {{L"森湄用户", 12, 60},
                 {L"", 12, 12},
                 {L"a", 14, 26},
                 {L"abcdefghij", 12, 132},
                 {L"\U0001F600", 12, 36}};  // a surrogate pair counts twice
    for (const auto& c : cases) EXPECT_EQ(NickLabelWidth(c.nickname, c.fontSize), c.width);
}

TEST(MainWndText, EngineLabelIsVerticalOnlyForVertical) {
    const struct {
        const char* engine;
        const wchar_t* label;
    } cases[] = {{"horizontal", L"横排翻译引擎"},
                 {"vertical", L"竖排翻译引擎"},
                 {"", L"横排翻译引擎"},
                 {"Vertical", L"横排翻译引擎"},
                 {"vertical ", L"横排翻译引擎"}};
    for (const auto& c : cases) EXPECT_EQ(EngineLabelText(c.engine), c.label) << c.engine;
}

TEST(MainWndText, HomeNoticeIsAWhiteLinkInTheNoticeFont) {
    EXPECT_EQ(HomeNoticeMarkup("Hello", "https://example.com/n?a=1"),
              L"{a https://example.com/n?a=1}{f 微软雅黑 12}{c #FFFFFFFF}Hello{/c}{/f}{/a}");
    EXPECT_EQ(HomeNoticeMarkup("", ""), L"{a }{f 微软雅黑 12}{c #FFFFFFFF}{/c}{/f}{/a}");
}

// The server's texts stay text: a title cannot open a link of its own and an
// address cannot end its tag early.
TEST(MainWndText, HomeNoticeBracesAreNeverMarkUp) {
    const struct {
        const char* title;
        const char* url;
        const wchar_t* markup;
    } cases[] = {
        {"{a https://evil.example/}x{/a}", "https://example.com/",
         L"{a https://example.com/}{f 微软雅黑 12}{c #FFFFFFFF}{{a https://evil.example/}x{{/a}{/c}{/f}{/a}"},
        {"A {{b}} C", "https://example.com/q?x={1}",
         L"{a https://example.com/q?x=%7B1%7D}{f 微软雅黑 12}{c #FFFFFFFF}A {{{{b}} C{/c}{/f}{/a}"},
        {"}", "}{c #FF0000}", L"{a %7D%7Bc #FF0000%7D}{f 微软雅黑 12}{c #FFFFFFFF}}{/c}{/f}{/a}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const std::wstring markup = HomeNoticeMarkup(c.title, c.url);
        EXPECT_EQ(markup, c.markup);
        // What the window's text control makes of it: one link around the whole title.
        DuiLib::Markup parsed = DuiLib::ParseMarkup(markup.c_str());
        ASSERT_EQ(parsed.links.size(), 1u);
        std::wstring shown;
        for (const DuiLib::MarkupRun& run : parsed.runs) {
            shown += run.text;
            EXPECT_EQ(run.link, 0);
            EXPECT_EQ(run.color, 0xFFFFFFFFu);
        }
        EXPECT_EQ(shown, std::wstring(c.title, c.title + strlen(c.title)));
    }
}

TEST(MainWndText, LanguageSearchFindsTheCodeOrGivesTheFirstItem) {
    const std::vector<const wchar_t*> all = {L"chs", L"cht", L"eng", L"jap", L"kor", L"por", L"spa", L"fre", L"rus"};
    const struct {
        std::vector<const wchar_t*> codes;
        std::wstring code;
        int index;
    } cases[] = {
        {all, L"chs", 0},
        {all, L"jap", 3},
        {all, L"rus", 8},
        {all, L"xyz", 0},
        {all, L"", 0},
        {all, L"JAP", 0},                        // codes compare exactly
        {{nullptr, L"eng", L"jap"}, L"jap", 2},  // an item that is no language item is skipped
        {{L"eng", nullptr}, L"fre", 0},
        {{}, L"chs", 0},
        {{L"eng", L"eng"}, L"eng", 0},  // the first match wins
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindLanguageItem(c.codes, c.code), c.index) << std::string(c.code.begin(), c.code.end());
}

}  // namespace
