/*
 * Supplies the service base URLs and an extra CA file, each taken from an environment variable
 * when one is set and a built-in value otherwise, plus the service keys fixed at build time.
 */
#include "logic/lexoria_services.h"

#include <windows.h>

namespace {

std::string FromEnvironment(const char* name, const char* fallback) {
    char value[1024];
    const DWORD n = GetEnvironmentVariableA(name, value, sizeof(value));
    // Unset or empty (0), or too long for the buffer (the call then returns the size needed),
    // gives the fallback; trailing slashes are stripped so paths can be appended.
    if (n == 0 || n >= sizeof(value)) return fallback;
    std::string text(value, n);
    while (!text.empty() && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace

const char kBaiduPublicBase[] = "https://aip.baidubce.com";

std::string BaiduBase() { return FromEnvironment("SUNMERE_BAIDU_BASE", kBaiduPublicBase); }

// A URL on the public Baidu base moves to the configured base with its path kept; any other URL
// comes back unchanged.
std::string OnBaiduBase(const std::string& publicUrl) {
    const std::string publicBase = kBaiduPublicBase;
    if (publicUrl.compare(0, publicBase.size(), publicBase) != 0) return publicUrl;
    return BaiduBase() + publicUrl.substr(publicBase.size());
}
std::string YoudaoBase() { return FromEnvironment("SUNMERE_YOUDAO_BASE", "https://openapi.youdao.com"); }
std::string VolcEngineBase() { return FromEnvironment("SUNMERE_VOLC_BASE", "https://visual.volcengineapi.com"); }

std::string ExtraCaFile() { return FromEnvironment("SUNMERE_CA_FILE", ""); }

// The text between "://" (or the start) and the next "/": "a.b/x?y" gives "a.b".
std::string HostOf(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t end = url.find('/', start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

const char kBaiduAppId[] = SUNMERE_BAIDU_APP_ID;
const char kBaiduApiKey[] = SUNMERE_BAIDU_API_KEY;
const char kBaiduSecretKey[] = SUNMERE_BAIDU_SECRET_KEY;
const char kYoudaoOcrAppKey[] = SUNMERE_YOUDAO_OCR_APP_KEY;
const char kYoudaoOcrAppSecret[] = SUNMERE_YOUDAO_OCR_APP_SECRET;
const char kYoudaoTransAppKey[] = SUNMERE_YOUDAO_TRANS_APP_KEY;
const char kYoudaoTransAppSecret[] = SUNMERE_YOUDAO_TRANS_APP_SECRET;
const char kVolcEngineAccessKeyId[] = SUNMERE_VOLC_ACCESS_KEY_ID;
const char kVolcEngineSecretAccessKey[] = SUNMERE_VOLC_SECRET_ACCESS_KEY;
