// Youdao OCR: request with its v3 signature, and reply reading.

#include <cctype>
#include <chrono>
#include <climits>
#include <map>

#include "logic/lexoria.h"
#include "logic/lexoria_lang.h"
#include "logic/lexoria_services.h"
#include "utils/sm_uuid.h"
#include "utils/sm_http.h"
#include "utils/sm_singleton.h"
#include "utils/sm_log.h"
#include "utils/sm_string.h"
#include "utils/sm_uuid.h"

namespace {

// Leading white space, an optional sign, then decimal digits up to the first
// other character; 0 without digits. Clamped to the 32-bit range.
LONG LenientInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<LONG>(value);
}

LONG Inset(LONG value, int by) {
    const long long moved = static_cast<long long>(value) + by;
    return static_cast<LONG>(moved > INT_MAX ? INT_MAX : moved < INT_MIN ? INT_MIN : moved);
}

std::string NowSecondsText() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

std::string YoudaoOcrBody(const std::string& img, const std::string& langType, const std::string& salt,
                          const std::string& sign, const std::string& curtime) {
    return "img=" + sm::UrlEncode(img) + "&langType=" + langType + "&detectType=10012" + "&imageType=1" +
           "&appKey=" + kYoudaoOcrAppKey + "&salt=" + salt + "&signType=" + "v3" + "&sign=" + sign + "&docType=json" +
           "&curtime=" + curtime;
}

}  // namespace

std::string Lexoria::MakeYoudaoSign(const std::string& appKey, const std::string& appSecret, const std::string& input,
                                    const std::string& salt, const std::string& curtime) {
    return sm::ToHex(sm::Sha256(appKey + input + salt + curtime + appSecret));
}

std::string Lexoria::YoudaoOcrSignInput(const std::string& img) {
    if (img.size() <= 20) return img;
    return img.substr(0, 10) + std::to_string(img.size()) + img.substr(img.size() - 10);
}

bool Lexoria::OCRYoudao(bool, LexoriaSource& task, std::vector<LexoriaResult>& lines) {
    std::string langType;
    if (!LexoriaYoudaoCode(task.srcLang, langType)) {
        SM_LOG_WARN("src lang {} is not supported", task.srcLang);
        return false;
    }
    const std::string img = sm::ToBase64(task.image);
    std::string salt;
    if (!sm::UuidGenWithoutDash(salt)) {
        SM_LOG_WARN("UuidGenWithoutDash failed");
        return false;
    }
    const std::string curtime = NowSecondsText();
    const std::string sign =
        MakeYoudaoSign(kYoudaoOcrAppKey, kYoudaoOcrAppSecret, YoudaoOcrSignInput(img), salt, curtime);
    const std::map<std::string, std::string> headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    std::string error;
    int status = 0;
    std::string response;
    if (!sm::Singleton<sm::Http>::Instance()->PostSync(error, status, response, YoudaoBase() + "/ocrapi", headers,
                                                       YoudaoOcrBody(img, langType, salt, sign, curtime), -1, false)) {
        SM_LOG_WARN("request ocr youdao failed, msg {}, code {}, resp {}", error, status, response);
        return false;
    }
    return ReadYoudaoOcrReply(response, task, lines);
}

bool Lexoria::ReadYoudaoOcrReply(const std::string& body, LexoriaSource& task, std::vector<LexoriaResult>& lines) {
    using nlohmann::json;
    try {
        const json reply = json::parse(body);
        const auto code = reply.find("errorCode");
        if (code == reply.end() || *code != "0") {
            SM_LOG_WARN("request ocr youdao failed, code {}",
                        code == reply.end() ? "null" : (code->is_string() ? code->get<std::string>() : code->dump()));
            return false;
        }
        const auto result = reply.find("Result");
        if (result == reply.end() || !result->is_object()) return true;
        const auto regions = result->find("regions");
        if (regions == result->end()) return true;
        for (const json& region : *regions) {
            const bool vertical = region.value("dir", std::string()) == "v";
            const int srcLang = LangIndexOf(region.value("lang", std::string()));
            const auto regionLines = region.find("lines");
            if (regionLines == region.end()) continue;
            for (const json& entry : *regionLines) {
                LexoriaResult line;
                if (!ParseOCROnceYoudao(entry, line)) {
                    const std::string text = entry.dump();
                    SM_LOG_WARN("ParseOCROnceYoudao failed, \r\n{}", text);
                    task.ocrErrInfo = "parse line failed, " + text;
                    continue;
                }
                line.vertical = vertical;
                line.srcLang = srcLang;
                line.dstLang = task.dstLang;
                lines.push_back(line);
            }
        }
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        SM_LOG_ERROR("parse json failed with exception, byte {}, id {}, {}, json is \r\n {}", e.byte, e.id, e.what(),
                     body);
    } catch (const std::exception&) {
        SM_LOG_ERROR("parse json failed with exception, json is \r\n{}", body);
    }
    return false;
}

// A "text" or "boundingBox" of another type than string makes the JSON
// library throw; the reply reader catches it.
bool Lexoria::ParseOCROnceYoudao(const nlohmann::json& line, LexoriaResult& result) {
    if (!line.is_object() || !line.contains("text") || !line.contains("boundingBox")) return false;
    result.src = line["text"].get<std::string>();
    std::vector<std::string> pieces;
    sm::Split(line["boundingBox"].get<std::string>(), ",", pieces);
    if (pieces.size() < 8) return false;
    LONG v[8];
    for (int i = 0; i < 8; ++i) v[i] = LenientInt(pieces[i]);
    result.rect = {Inset(v[0], 2), Inset(v[1], 2), Inset(v[4], -2), Inset(v[5], -2)};
    for (int k = 0; k < 4; ++k) result.points[k] = {v[2 * k], v[2 * k + 1]};
    return true;
}
