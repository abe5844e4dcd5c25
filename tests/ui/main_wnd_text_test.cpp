// The main window's parts that need no window: the server's texts as shown,
// the nickname width, the engine label, the notice's mark-up and the language
// search.

#include "ui/main_wnd_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "duilib/ui_markup.h"
#include "utils/sm_string.h"

namespace {

TEST(MainWndText, ControlCharactersOfTheServersTextsAreNotShown) {
    const struct {
        std::wstring text;
        std::wstring shown;
    } cases[] = {
        {L"森湄用户", L"森湄用户"},
        {L"", L""},
        {L"\x1b[31m红色\x1b[0m名字", L"红色名字"},  // a terminal's colours go whole
        {L"\x1b[1;38;5;196mA", L"A"},
        {L"\x1b[", L""},
        {L"a\x1b[12", L"a"},
        {L"a\x1b"
         L"b",
         L"ab"},  // a lone escape goes, what follows it stays
        {L"a\x07"
         L"b\x7f"
         L"\x85"
         L"c",
         L"abc"},
        {std::wstring(L"a\0b", 3), L"ab"},
        {L"first\r\nsecond\tthird", L"first second third"},
        {L"\r\n name \n", L" name "},  // spaces stay; breaks at the ends go
        {L"a\n\x01\nb", L"a b"},
        {L"\U0001F600 ok", L"\U0001F600 ok"},
        // Bidirectional embeddings, overrides and isolates go: a name shown
        // reversed, or a title hiding its end.
        {L"\x202E"
         L"resU",
         L"resU"},
        {L"a\x202A"
         L"b\x202B"
         L"c\x202C"
         L"d\x202D"
         L"e",
         L"abcde"},
        {L"\x2066"
         L"a\x2067"
         L"b\x2068"
         L"c\x2069",
         L"abc"},
        {L"\x2065"
         L"a\x206A",
         L"\x2065"
         L"a\x206A"},                                                // their neighbours stay
        {L"\x05E9\x05DC\x05D5\x05DD", L"\x05E9\x05DC\x05D5\x05DD"},  // right-to-left letters stay
    };
    for (const auto& c : cases) EXPECT_EQ(VisibleText(c.text), c.shown) << sm::ToUtf8(c.text);
}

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

TEST(MainWndText, HomeNoticeTitleShowsNoControlCharacters) {
    EXPECT_EQ(HomeNoticeMarkup("\x1b[31mNew\x07\r\nversion{1}\x1b[0m", "https://example.com/"),
              L"{a https://example.com/}{f 微软雅黑 12}{c #FFFFFFFF}New version{{1}{/c}{/f}{/a}");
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
