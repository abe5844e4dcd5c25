/*
 * Maps the program's language index to each service's code through one table, whose row order
 * defines the index.
 */
#include "logic/lexoria_lang.h"

#include "logic/lexoria.h"

namespace {

struct LangCodes {
    const char* youdao;
    const char* baidu;
};

constexpr LangCodes kLangs[] = {
    {"zh-CHS", "CHN_ENG"}, {"zh-CHT", "CHN_ENG"}, {"en", "CHN_ENG"}, {"ja", "JAP"}, {"ko", "KOR"},
    {"pt", "POR"},         {"es", "SPA"},         {"fr", "FRE"},     {"ru", "RUS"},
};
constexpr int kLangCount = static_cast<int>(sizeof(kLangs) / sizeof(kLangs[0]));

bool InTable(int index) { return index >= 0 && index < kLangCount; }

}  // namespace

bool LexoriaYoudaoCode(int index, std::string& code) {
    if (!InTable(index)) return false;
    code = kLangs[index].youdao;
    return true;
}

bool LexoriaBaiduLanguageType(int index, std::string& type) {
    if (!InTable(index)) return false;
    type = kLangs[index].baidu;
    return true;
}

// Indexes 0 to 2 (zh-CHS, zh-CHT and en in the table) give "default"; any other, negative or past
// the table, gives "auto".
std::string LexoriaVolcEngineType(int index) { return index >= 0 && index <= 2 ? "default" : "auto"; }

int Lexoria::LangIndexOf(const std::string& code) {
    for (int i = 0; i < kLangCount; ++i) {
        if (code == kLangs[i].youdao) return i;
    }
    // An unknown code falls back to 0, so it cannot be told from "zh-CHS".
    return 0;
}
