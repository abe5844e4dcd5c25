// Youdao OCR: request with its v3 signature, and reply reading.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>

#include "logic/lexoria.h"
#include "logic/lexoria_lang.h"
#include "logic/lexoria_services.h"
#include "utils/sm_http.h"
#include "utils/sm_singleton.h"
#include "utils/sm_log.h"
#include "utils/sm_log_text.h"
#include "utils/sm_string.h"
#include "utils/sm_time.h"
#include "utils/sm_uuid.h"

namespace {

// The decimal number a piece begins with, 0 without digits, clamped to the
// 32-bit range.
LONG LenientInt(const std::string& text) {
    // The success flag of ReadLeadingDecimal is ignored, so "12px" gives 12, and a value beyond 32
    // bits saturates at the limit.
    int64_t value = 0;
    sm::ReadLeadingDecimal(text, value);
    return static_cast<LONG>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// Moves a coordinate by `by` in 64 bits and saturates at the 32-bit limits: INT_MAX moved by 2
// stays INT_MAX.
LONG Inset(LONG value, int by) {
    const long long moved = static_cast<long long>(value) + by;
    return static_cast<LONG>(moved > INT_MAX ? INT_MAX : moved < INT_MIN ? INT_MIN : moved);
}

std::string YoudaoOcrBody(const std::string& img, const std::string& langType, const std::string& salt,
                          const std::string& sign, const std::string& curtime) {
    // img is already base64 and is URL-encoded here because base64 can hold '+', '/' and '='. salt
    // and curtime must be the values that sign was computed from.
    return "img=" + sm::UrlEncode(img) + "&langType=" + langType + "&detectType=10012" + "&imageType=1" +
           "&appKey=" + kYoudaoOcrAppKey + "&salt=" + salt + "&signType=" + "v3" + "&sign=" + sign + "&docType=json" +
           "&curtime=" + curtime;
}

}  // namespace

// Used by both translation and OCR: the hex SHA-256 of appKey, input, salt, curtime and appSecret
// joined in that order with no separators.
std::string Lexoria::MakeYoudaoSign(const std::string& appKey, const std::string& appSecret, const std::string& input,
                                    const std::string& salt, const std::string& curtime) {
    return sm::ToHex(sm::Sha256(appKey + input + salt + curtime + appSecret));
}

// Counts bytes of the base64 text, which is all ASCII: a 1000-byte string signs as its first 10
// bytes + "1000" + its last 10 bytes, and 20 bytes or fewer sign whole.
std::string Lexoria::YoudaoOcrSignInput(const std::string& img) {
    if (img.size() <= 20) return img;
    return img.substr(0, 10) + std::to_string(img.size()) + img.substr(img.size() - 10);
}

// The paragraph flag is ignored. An unsupported source language fails before anything is sent, and
// failures in this method leave ocrErrInfo unset.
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
    const std::string curtime = std::to_string(sm::SystemSeconds());
    const std::string sign =
        MakeYoudaoSign(kYoudaoOcrAppKey, kYoudaoOcrAppSecret, YoudaoOcrSignInput(img), salt, curtime);
    const std::map<std::string, std::string> headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    std::string error;
    int status = 0;
    std::string response;
    if (!sm::Singleton<sm::Http>::Instance()->PostSync(error, status, response, YoudaoBase() + "/ocrapi", headers,
                                                       YoudaoOcrBody(img, langType, salt, sign, curtime), -1, false)) {
        SM_LOG_WARN("request ocr youdao failed, msg {}, code {}, resp {}", error, status, sm::LogText(response));
        return false;
    }
    return ReadYoudaoOcrReply(response, task, lines);
}

bool Lexoria::ReadYoudaoOcrReply(const std::string& body, LexoriaSource& task, std::vector<LexoriaResult>& lines) {
    using nlohmann::json;
    try {
        const json reply = json::parse(body);
        const auto code = reply.find("errorCode");
        // Success needs errorCode to be the string "0", so a numeric 0 fails; a missing errorCode
        // is logged as "null".
        if (code == reply.end() || *code != "0") {
            SM_LOG_WARN("request ocr youdao failed, code {}", sm::LogText(code == reply.end() ? "null"
                                                                          : code->is_string() ? code->get<std::string>()
                                                                                              : code->dump()));
            return false;
        }
        const auto result = reply.find("Result");
        // A missing Result, regions or region lines adds nothing and still succeeds.
        if (result == reply.end()) return true;
        // get_ref raises the library's type_error for a member of another
        // type, which fails the whole reply.
        const json::object_t& resultMembers = result->get_ref<const json::object_t&>();
        const auto regions = resultMembers.find("regions");
        if (regions == resultMembers.end()) return true;
        for (const json& region : regions->second.get_ref<const json::array_t&>()) {
            // value() throws type_error for a region that is not an object, which fails the whole
            // reply; a missing dir or lang falls back to an empty string. Each line takes its
            // region's language, not task.srcLang.
            const bool vertical = region.value("dir", std::string()) == "v";
            const int srcLang = LangIndexOf(region.value("lang", std::string()));
            const auto regionLines = region.find("lines");
            if (regionLines == region.end()) continue;
            for (const json& entry : regionLines->get_ref<const json::array_t&>()) {
                LexoriaResult line;
                // A failed line is skipped, and ocrErrInfo keeps only the latest failure.
                if (!ParseOCROnceYoudao(entry, line)) {
                    const std::string text = entry.dump();
                    SM_LOG_WARN("ParseOCROnceYoudao failed, \r\n{}", sm::LogText(text));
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
        SM_LOG_ERROR("parse json failed with exception, byte {}, id {}, {}, json is \r\n {}", e.byte, e.id,
                     sm::LogText(e.what()), sm::LogText(body));
    } catch (const std::exception&) {
        SM_LOG_ERROR("parse json failed with exception, json is \r\n{}", sm::LogText(body));
    }
    return false;
}

// A line that is not an object, or whose "text" or "boundingBox" is present
// with another type than string, makes the JSON library throw: the reply
// reader catches it and fails the whole reply. A missing member fails the line.
bool Lexoria::ParseOCROnceYoudao(const nlohmann::json& line, LexoriaResult& result) {
    const nlohmann::json::object_t& members = line.get_ref<const nlohmann::json::object_t&>();
    const auto text = members.find("text");
    const auto box = members.find("boundingBox");
    const std::string src = text == members.end() ? std::string() : text->second.get<std::string>();
    const std::string corners = box == members.end() ? std::string() : box->second.get<std::string>();
    if (text == members.end() || box == members.end()) return false;
    std::vector<std::string> pieces;
    // boundingBox holds four x,y corners as eight comma-separated numbers; fewer than eight pieces
    // fails the line, and extra pieces are ignored.
    sm::Split(corners, ",", pieces);
    if (pieces.size() < 8) return false;
    result.src = src;
    LONG v[8];
    for (int i = 0; i < 8; ++i) v[i] = LenientInt(pieces[i]);
    // The rect spans the first and third corners, moved 2 pixels inward on each side:
    // "10,20,110,20,110,50,10,50" gives rect {12,22,108,48} and points (10,20), (110,20),
    // (110,50), (10,50).
    result.rect = {Inset(v[0], 2), Inset(v[1], 2), Inset(v[4], -2), Inset(v[5], -2)};
    for (int k = 0; k < 4; ++k) result.points[k] = {v[2 * k], v[2 * k + 1]};
    return true;
}
