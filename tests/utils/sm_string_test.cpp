/*
 * Tests conversions between wide strings, UTF-8 and the process's ANSI code page, along with ASCII
 * case changes, splitting, URL encoding, decimal parsing, Base64 and the language-code table.
 * Results that depend on the code page are chosen at run time from GetACP, so the same tests hold
 * under 936, 1252 and 65001. A first test checks that the code page matches the locale named in
 * the environment. Tests share only constants.
 */
#include "utils/sm_string.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Runs under code page 936 (Chinese) and, as further CTest entries, under 1252
// (Western European) and 65001 (UTF-8, Windows' "Use Unicode UTF-8" option).
bool Utf8() { return GetACP() == CP_UTF8; }
// Under code page 65001 every Chinese character can be represented, so it takes the Chinese cases
// too.
bool Chinese() { return GetACP() == 936 || Utf8(); }

const std::wstring kChinese = L"森湄翻译";  // in 936 and 65001, not in 1252
// The same four characters: 3 bytes each in UTF-8 (12 bytes) and 2 bytes each in code page 936 (8
// bytes).
const std::string kChineseUtf8 = "\xE6\xA3\xAE\xE6\xB9\x84\xE7\xBF\xBB\xE8\xAF\x91";
const std::string kChineseGbk = "\xC9\xAD\xE4\xD8\xB7\xAD\xD2\xEB";

TEST(SmStringConversion, RunsUnderTheCodePageTheLocaleGives) {
    const char* set = getenv("SUNMERE_TEST_LC");
    const std::string lc = set ? set : "";
    // The prefix decides the expected page: "en_" gives 1252, "hi_" gives 65001, and anything
    // else, including an unset variable, gives 936. rfind(x, 0) == 0 is a starts-with test.
    const UINT expected = lc.rfind("en_", 0) == 0 ? 1252u : lc.rfind("hi_", 0) == 0 ? 65001u : 936u;
    EXPECT_EQ(GetACP(), expected);
}

TEST(SmStringConversion, EmptyInputGivesEmptyOutput) {
    EXPECT_EQ(sm::ToString(L""), "");
    EXPECT_EQ(sm::ToWString(""), L"");
    EXPECT_EQ(sm::ToUnicodeW(""), L"");
    EXPECT_EQ(sm::ToUnicode(""), "");
    EXPECT_EQ(sm::ToUtf8(std::string()), "");
    EXPECT_EQ(sm::ToUtf8(std::wstring()), "");
}

TEST(SmStringConversion, Utf8AndUtf16RoundTrip) {
    EXPECT_EQ(sm::ToUnicodeW(kChineseUtf8), kChinese);
    EXPECT_EQ(sm::ToUtf8(kChinese), kChineseUtf8);
    const std::wstring astral = L"a\U0001F600b";  // a surrogate pair
    EXPECT_EQ(sm::ToUnicodeW(sm::ToUtf8(astral)), astral);
    // 'a' and 'b' take one byte each and the pair takes four, so the UTF-8 form is 6 bytes.
    EXPECT_EQ(sm::ToUtf8(astral).size(), 6u);
}

// Repeats `piece` `times` times.
template <class S>
S Repeat(const S& piece, int times) {
    S out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(SmStringConversion, AnsiRoundTripOfCharactersTheCodePageHas) {
    // Each text with its bytes in the code page: Chinese alone takes three
    // bytes a character in UTF-8, more than a UTF-16 unit's two.
    struct Case {
        std::wstring text;
        std::string ansi;
    };
    std::vector<Case> cases;
    if (Chinese()) {
        const std::string chinese = Utf8() ? kChineseUtf8 : kChineseGbk;
        cases.push_back({kChinese + L" abc", chinese + " abc"});
        cases.push_back({kChinese, chinese});
        // 400 UTF-16 units become 800 bytes under 936 and 1200 under 65001, which is more than two
        // bytes per unit.
        cases.push_back({Repeat(kChinese, 100), Repeat(chinese, 100)});
    } else {
        cases.push_back({L"caf\u00e9 \u00fc\u00df abc", "caf\xE9 \xFC\xDF abc"});
        cases.push_back({Repeat(std::wstring(L"\u00e9"), 400), Repeat(std::string("\xE9"), 400)});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text.size() << " units");
        const std::string ansi = sm::ToString(c.text);
        EXPECT_EQ(ansi.size(), c.ansi.size());
        // Compared with == so that a mismatch in long binary-looking text is not printed in full.
        EXPECT_TRUE(ansi == c.ansi);
        EXPECT_EQ(ansi.find('\0'), std::string::npos) << "the buffer's terminating zero leaked into the output";
        EXPECT_EQ(sm::ToWString(ansi), c.text);
        EXPECT_EQ(sm::ToUtf8(ansi), sm::ToUtf8(c.text));
        // UTF-8 converted into the code page must give the same bytes as converting from UTF-16.
        EXPECT_EQ(sm::ToUnicode(sm::ToUtf8(c.text)), ansi);
    }
}

TEST(SmStringConversion, CharactersTheCodePageLacksBecomeTheDefaultCharacter) {
    // Hangul is in neither 936 nor 1252; Chinese is not in 1252. UTF-8 has
    // every character.
    const std::wstring text = Chinese() ? L"x\uD55Cy" : L"x\u68EEy";
    // Under UTF-8 the Hangul syllable keeps its three bytes; other pages substitute '?'.
    const std::string expected = Utf8() ? "x\xED\x95\x9Cy" : "x?y";
    EXPECT_EQ(sm::ToString(text), expected);
    EXPECT_EQ(sm::ToUnicode(sm::ToUtf8(text)), expected);
}

// 0xFF can never appear in UTF-8, so it becomes U+FFFD and the characters around it survive. The
// length stays at 3.
TEST(SmStringConversion, InvalidUtf8IsReplacedNotFailed) {
    const std::wstring wide =
        sm::ToUnicodeW(std::string("a\xFF"
                                   "b"));
    ASSERT_EQ(wide.size(), 3u);
    EXPECT_EQ(wide[0], L'a');
    EXPECT_EQ(wide[1], 0xFFFD);
    EXPECT_EQ(wide[2], L'b');
}

TEST(SmStringCase, OnlyAsciiLettersChange) {
    EXPECT_EQ(sm::ToLower("CTRL+Alt+T"), "ctrl+alt+t");
    EXPECT_EQ(sm::ToUpper("ctrl+alt+t"), "CTRL+ALT+T");
    // Bytes at 0x80 and above, including code page 936 lead bytes, are left as they are.
    const std::string high = "\x80\xC9\xAD\xFF";
    EXPECT_EQ(sm::ToLower(high), high);
    EXPECT_EQ(sm::ToUpper(high), high);
}

// Empty pieces are dropped, so "a++b+" gives two pieces and "+" gives none. An empty delimiter
// returns the whole source. Pieces are appended after what out already holds, and the call returns
// true in every case here.
TEST(SmStringSplit, Table) {
    struct Case {
        std::string source, delimiter;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"ctrl+alt+t", "+", {"ctrl", "alt", "t"}},
        {"a++b+", "+", {"a", "b"}},
        {"+a", "+", {"a"}},
        {"+", "+", {}},
        {"", "+", {}},
        {"abc", "+", {"abc"}},
        {"abc", "", {"abc"}},
        {"1,2,3,4", ",", {"1", "2", "3", "4"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> out = {"kept"};
        EXPECT_TRUE(sm::Split(c.source, c.delimiter, out));
        std::vector<std::string> want = {"kept"};
        want.insert(want.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(out, want) << "source '" << c.source << "' delimiter '" << c.delimiter << "'";
    }
}

TEST(SmStringUrlEncode, Table) {
    EXPECT_EQ(sm::UrlEncode("A-z_0.9~"), "A-z_0.9~");
    // Only letters, digits and "-_.~" pass through. Every other byte becomes % and two upper-case
    // hex digits, and each byte of a multi-byte character is encoded on its own.
    EXPECT_EQ(sm::UrlEncode("a b+c/"), "a%20b%2Bc%2F");
    EXPECT_EQ(sm::UrlEncode("=%"), "%3D%25");
    EXPECT_EQ(sm::UrlEncode("\xE6\xA3\xAE"), "%E6%A3%AE");
    EXPECT_EQ(sm::UrlEncode(std::string("\0\x7F", 2)), "%00%7F");
    EXPECT_EQ(sm::UrlEncode(""), "");
}

// Leading spaces and tabs and one sign are skipped, and reading stops at the first non-digit. With
// no digits the call returns false and sets value to 0; the -1 preset proves value is written
// either way. Overflow saturates at INT64_MAX or INT64_MIN instead of wrapping, so 2^64 + 10505
// gives INT64_MAX, not 10505.
TEST(SmStringReadLeadingDecimal, Table) {
    const struct {
        const char* text;
        bool digits;
        int64_t value;
    } cases[] = {
        {"10505", true, 10505},
        {"  \t+42abc", true, 42},
        {"-7,8", true, -7},
        {"007", true, 7},
        {"", false, 0},
        {"abc", false, 0},
        {"-", false, 0},
        {" +x1", false, 0},
        {"1 2", true, 1},
        {"9223372036854775807", true, INT64_MAX},
        {"9223372036854775808", true, INT64_MAX},
        {"-9223372036854775808", true, INT64_MIN},
        {"-9223372036854775809", true, INT64_MIN},
        {"18446744073709562121", true, INT64_MAX},  // 2^64 + 10505 does not fold to 10505
        {"99999999999999999999999999", true, INT64_MAX},
    };
    for (const auto& c : cases) {
        int64_t value = -1;
        EXPECT_EQ(sm::ReadLeadingDecimal(c.text, value), c.digits) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(SmStringBase64, Rfc4648Vectors) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    // One input byte gives two characters and "==", two bytes give three characters and "=".
    for (const auto& [in, out] : vectors) EXPECT_EQ(sm::ToBase64(in), out) << in;
}

TEST(SmStringBase64, BinaryInputWithZeroBytes) {
    EXPECT_EQ(sm::ToBase64(std::string("\0", 1)), "AA==");
    EXPECT_EQ(sm::ToBase64(std::string("\0\0\0", 3)), "AAAA");
    EXPECT_EQ(sm::ToBase64(std::string("\xFF\xFE\x00\x01", 4)), "//4AAQ==");
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    const std::string b64 = sm::ToBase64(all);
    // 256 bytes are 85 full groups of three plus one byte, so the output is 86 * 4 = 344
    // characters and ends in "==".
    EXPECT_EQ(b64.size(), 344u);
    EXPECT_EQ(b64.substr(0, 12), "AAECAwQFBgcI");
    EXPECT_EQ(b64.substr(b64.size() - 8), "/P3+/w==");
    EXPECT_EQ(b64.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
}

// The order is fixed: index i maps to codes[i] and back.
TEST(SmStringLanguages, TableAndLookups) {
    const char* codes[] = {"chs", "cht", "eng", "jap", "kor", "por", "spa", "fre", "rus"};
    ASSERT_EQ(sm::kLangCodes.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(sm::LangIndexToCode(i), codes[i]);
        EXPECT_EQ(sm::LangCodeToIndex(codes[i]), i);
    }
    // Unknown, empty and differently cased codes all map to index 0, the same index as "chs".
    // Indexes out of range give an empty code.
    EXPECT_EQ(sm::LangCodeToIndex(""), 0);
    EXPECT_EQ(sm::LangCodeToIndex("CHS"), 0);
    EXPECT_EQ(sm::LangCodeToIndex("deu"), 0);
    EXPECT_EQ(sm::LangCodeToIndex("rus"), 8);
    EXPECT_EQ(sm::LangIndexToCode(9), "");
    EXPECT_EQ(sm::LangIndexToCode(-1), "");
}

}  // namespace
