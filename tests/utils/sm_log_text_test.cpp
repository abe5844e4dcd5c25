// Texts quoted in log lines: cut at a fixed length, on a UTF-8 character's
// boundary, with the full length stated.

#include "utils/sm_log_text.h"

#include <gtest/gtest.h>

#include <string>

#include "utils/sm_string.h"

namespace {

// Each case gives a text, a byte limit and the expected log text. A text within the limit passes
// unchanged; a longer one keeps only whole characters and ends with a tail stating its full
// length. For "ab" plus a three-byte character at limit 4, keeping the character would need 5
// bytes, so only "ab" stays and the tail states 5.
TEST(SmLogText, ALongTextIsCutBeforeACharacterThatWouldNotFitWhole) {
    const std::string han = "\xE6\xA3\xAE";              // 森, three bytes
    const std::string face = "\xF0\x9F\x98\x80";         // U+1F600, four bytes
    // With no lead byte these bytes form no character to keep whole, so the cut falls at the byte
    // limit itself, as the last two cases expect.
    const std::string stray = "ab\x80\x80\x80\x80\x80";  // not UTF-8: continuation bytes only
    const struct {
        std::string text;
        size_t limit;
        std::string logged;
    } cases[] = {
        {"", 4, ""},
        {"abcd", 4, "abcd"},
        {"abcde", 4, "abcd...(cut, 5 bytes in all)"},
        {"ab" + han, 4, "ab...(cut, 5 bytes in all)"},
        {"abc" + han, 4, "abc...(cut, 6 bytes in all)"},
        {"a" + han + "b", 4, "a" + han + "...(cut, 5 bytes in all)"},
        {"a" + face, 4, "a...(cut, 5 bytes in all)"},
        {face + "b", 4, face + "...(cut, 5 bytes in all)"},
        {stray, 4, "ab\x80\x80...(cut, 7 bytes in all)"},
        {"\x80\x80\x80\x80\x80", 2, "\x80\x80...(cut, 5 bytes in all)"},
        {"abc", 0, "...(cut, 3 bytes in all)"},
    };
    // The input is streamed on failure so the failing case can be told apart.
    for (const auto& c : cases) EXPECT_EQ(sm::LogText(c.text, c.limit), c.logged) << c.text;
}

// A 1 MiB reply with a three-byte sequence every 1000 bytes, starting at offset 0, so the default
// limit may land inside one and the cut must back off to its start.
TEST(SmLogText, AMegabyteReplyKeepsAFewKilobytes) {
    std::string reply(1 << 20, 'x');
    for (size_t i = 0; i + 3 <= reply.size(); i += 1000) reply.replace(i, 3, "\xE6\xB9\x84");
    const std::string logged = sm::LogText(reply);
    // The tail states the full 1 << 20 = 1048576 bytes, not the kept length.
    const std::string tail = "...(cut, 1048576 bytes in all)";
    ASSERT_GT(logged.size(), tail.size());
    EXPECT_LE(logged.size() - tail.size(), sm::kLogTextLimit);
    // Backing off to a character boundary may shorten the kept part, but by no more than 3 bytes.
    EXPECT_GE(logged.size() - tail.size(), sm::kLogTextLimit - 3);
    EXPECT_EQ(logged.substr(logged.size() - tail.size()), tail);
    EXPECT_EQ(logged.substr(0, 16), reply.substr(0, 16));
    // A text exactly at the limit gets no tail.
    EXPECT_EQ(sm::LogText(reply.substr(0, sm::kLogTextLimit)), reply.substr(0, sm::kLogTextLimit));
}

// Wide texts are measured by their UTF-8 bytes. With limit 6, "abc" plus a surrogate pair is 3 + 4
// = 7 bytes, so the pair is dropped whole. A lone surrogate counts as the three-byte replacement
// character: "a", a lone high surrogate, "bc" is 1 + 3 + 2 = 6 bytes, and at limit 4 it keeps "a"
// and the replacement.
TEST(SmLogText, AWideTextIsCutAsItsUtf8FormWouldBe) {
    const std::string han = "\xE6\xA3\xAE";       // 森, three bytes
    const std::string face = "\xF0\x9F\x98\x80";  // U+1F600, four bytes, a surrogate pair in UTF-16
    const std::string eAcute = "\xC3\xA9";        // é, two bytes
    const std::string replaced = "\xEF\xBF\xBD";  // U+FFFD, what a lone surrogate becomes
    // The literal after the lone \xD83D is split in two, so that the hex escape does not take the
    // letters b and c as further digits.
    const struct {
        std::wstring text;
        size_t limit;
        std::string logged;
    } cases[] = {
        {L"", 4, ""},
        {L"abcd", 4, "abcd"},
        {L"ab\u68EE", 5, "ab" + han},
        {L"abcde", 4, "abcd...(cut, 5 bytes in all)"},
        {L"ab\u68EE", 4, "ab...(cut, 5 bytes in all)"},
        {L"a\u00E9\u00E9", 4, "a" + eAcute + "...(cut, 5 bytes in all)"},
        {L"abc\xD83D\xDE00", 4, "abc...(cut, 7 bytes in all)"},
        {L"abc\xD83D\xDE00", 6, "abc...(cut, 7 bytes in all)"},
        {L"\xD83D\xDE00z", 4, face + "...(cut, 5 bytes in all)"},
        {L"a\xD83D"
         L"bc",
         4, "a" + replaced + "...(cut, 6 bytes in all)"},
        {L"ab\xDE00", 4, "ab...(cut, 5 bytes in all)"},
        {L"abc", 0, "...(cut, 3 bytes in all)"},
    };
    for (const auto& c : cases) {
        // The explicit wstring_view selects the wide overload.
        const std::string logged = sm::LogText(std::wstring_view(c.text), c.limit);
        EXPECT_EQ(logged, c.logged) << sm::ToUtf8(c.text) << " / " << c.limit;
        // The wide overload must give exactly what logging the converted UTF-8 text gives.
        EXPECT_EQ(logged, sm::LogText(sm::ToUtf8(c.text), c.limit)) << "as the converted text would be logged";
    }
}

TEST(SmLogText, AWideMegabyteStatesTheFullUtf8Length) {
    // Each round appends 11 UTF-16 units that are 17 UTF-8 bytes, so the text is a whole number of
    // pieces and its UTF-8 length is exactly size / 11 * 17.
    std::wstring text;
    while (text.size() < (1 << 20)) text += L"森湄 text \xD83D\xDE00 ";  // 17 bytes in 11 units
    const std::string logged = sm::LogText(text);
    EXPECT_EQ(logged, sm::LogText(sm::ToUtf8(text)));
    const std::string tail = "...(cut, " + std::to_string(text.size() / 11 * 17) + " bytes in all)";
    ASSERT_GT(logged.size(), tail.size());
    EXPECT_EQ(logged.substr(logged.size() - tail.size()), tail);
    EXPECT_LE(logged.size() - tail.size(), sm::kLogTextLimit);
    EXPECT_GE(logged.size() - tail.size(), sm::kLogTextLimit - 3);
}

}  // namespace
