/*
 * Pins the default values of the task and line records, checks that copying a line keeps its
 * corners, direction and texts, and checks the tables that map language indexes 0..8 to the codes
 * of the Youdao, Baidu and VolcEngine services.
 */
#include <gtest/gtest.h>

#include "logic/lexoria.h"
#include "logic/lexoria_lang.h"

namespace {

// A default task has srcLang 3, dstLang 0, Baidu as OCR vendor and Youdao as translation vendor,
// zero for every counter and time, and empty strings.
TEST(LexoriaSource, Defaults) {
    const LexoriaSource task;
    EXPECT_EQ(task.id, 0);
    EXPECT_EQ(task.srcLang, 3);
    EXPECT_EQ(task.dstLang, 0);
    EXPECT_EQ(task.ocrVendor, "baidu");
    EXPECT_EQ(task.transVendor, "youdao");
    EXPECT_EQ(task.ocrTime, 0);
    EXPECT_EQ(task.transTime, 0);
    EXPECT_EQ(task.totalLines, 0);
    EXPECT_EQ(task.cacheLines, 0);
    // The OR of the four edges is zero only if each edge is zero.
    EXPECT_EQ(task.region.left | task.region.top | task.region.right | task.region.bottom, 0);
    EXPECT_TRUE(task.image.empty() && task.logId.empty() && task.ocrErrInfo.empty() && task.transErrInfo.empty());
}

TEST(LexoriaResult, CopyKeepsPointsAndDirection) {
    LexoriaResult line;
    EXPECT_EQ(line.srcLang, 3);
    EXPECT_EQ(line.dstLang, 0);
    line.vertical = true;
    line.src = "text";
    line.dst = L"wide";
    line.rect = {1, 2, 3, 4};
    // Each corner gets distinct values, so a swapped or dropped corner in the copy shows up.
    for (int k = 0; k < 4; ++k) line.points[k] = {10 * k + 1, 10 * k + 2};
    const LexoriaResult copy = line;
    EXPECT_TRUE(copy.vertical);
    EXPECT_EQ(copy.src, "text");
    EXPECT_EQ(copy.dst, L"wide");
    EXPECT_EQ(copy.rect.bottom, 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(copy.points[k].x, 10 * k + 1);
        EXPECT_EQ(copy.points[k].y, 10 * k + 2);
    }
}

// Lookup is an exact, case-sensitive match: empty, differently cased and unlisted codes all give
// 0, the same index as "zh-CHS".
TEST(LexoriaLang, IndexOfYoudaoCode) {
    const std::pair<const char*, int> cases[] = {
        {"zh-CHT", 1}, {"ru", 8}, {"ja", 3}, {"zh-CHS", 0}, {"", 0}, {"EN", 0}, {"Ja", 0}, {"de", 0},
    };
    for (const auto& [code, index] : cases) EXPECT_EQ(Lexoria::LangIndexOf(code), index) << code;
}

TEST(LexoriaLang, CodeTables) {
    const char* const youdao[] = {"zh-CHS", "zh-CHT", "en", "ja", "ko", "pt", "es", "fr", "ru"};
    const char* const baidu[] = {"CHN_ENG", "CHN_ENG", "CHN_ENG", "JAP", "KOR", "POR", "SPA", "FRE", "RUS"};
    // Each index round-trips through LangIndexOf. The first three indexes share Baidu's CHN_ENG
    // type, and VolcEngine's type is "default" for 0..2 and "auto" from 3 on.
    for (int i = 0; i < 9; ++i) {
        std::string code;
        std::string type;
        ASSERT_TRUE(LexoriaYoudaoCode(i, code));
        ASSERT_TRUE(LexoriaBaiduLanguageType(i, type));
        EXPECT_EQ(code, youdao[i]);
        EXPECT_EQ(type, baidu[i]);
        EXPECT_EQ(Lexoria::LangIndexOf(code), i);
        EXPECT_EQ(LexoriaVolcEngineType(i), i <= 2 ? "default" : "auto");
    }
    // Out-of-range indexes return false and leave the output string as it was.
    for (const int outside : {-1, 9, 100}) {
        std::string code = "unchanged";
        EXPECT_FALSE(LexoriaYoudaoCode(outside, code));
        EXPECT_FALSE(LexoriaBaiduLanguageType(outside, code));
        EXPECT_EQ(code, "unchanged");
    }
}

}  // namespace
