// The OCR step: choosing the service, falling back to Baidu, and Baidu's side
// of the engine (request options and reply reading).

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include "config/config_manager.h"
#include "logic/baidu_ocr_client.h"
#include "logic/lexoria.h"
#include "logic/lexoria_lang.h"
#include "logic/lexoria_services.h"
#include "utils/sm_log.h"
#include "utils/sm_log_text.h"

namespace {

// False for a non-object, so the checks after it can treat the value as an object.
bool Has(const Json::Value& object, const char* key) { return object.isObject() && object.isMember(key); }

// A number within the 32-bit range; false for anything else.
bool ReadInt(const Json::Value& value, LONG& out) {
    // Whole numbers that fit an int pass as they are; other numbers within the 32-bit range are
    // truncated toward zero, so 12.9 gives 12 and -12.9 gives -12.
    if (value.isInt()) {
        out = value.asInt();
        return true;
    }
    if (value.isDouble() && value.asDouble() >= INT32_MIN && value.asDouble() <= INT32_MAX) {
        out = static_cast<LONG>(value.asDouble());
        return true;
    }
    return false;
}

// The sum is taken in 64 bits and pinned to the 32-bit range: left 2147483000 with width 1000
// gives 2147483647, not a wrapped negative edge.
LONG AddClamped(LONG a, LONG b) {
    return static_cast<LONG>(std::clamp<int64_t>(static_cast<int64_t>(a) + b, INT32_MIN, INT32_MAX));
}

// Width and height become right and bottom: left 10, top 20, width 50, height 8 give 10,20,60,28.
// rect is written only when all four fields are read.
bool ReadLocation(const Json::Value& location, RECT& rect) {
    static const char* const kNames[] = {"left", "top", "width", "height"};
    LONG v[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (!location.isMember(kNames[i])) {
            SM_LOG_WARN("no \"{}\"", kNames[i]);
            return false;
        }
        if (!ReadInt(location[kNames[i]], v[i])) return false;
    }
    rect = {v[0], v[1], AddClamped(v[0], v[2]), AddClamped(v[1], v[3])};
    return true;
}

// Points are written as they are read, so a failure can leave the earlier ones changed.
bool ReadVertexes(const Json::Value& vertexes, POINT (&points)[4]) {
    if (vertexes.size() != 4) {
        SM_LOG_WARN("\"vertexex_location\" size not equal 4");
        return false;
    }
    for (Json::ArrayIndex k = 0; k < 4; ++k) {
        const Json::Value& vertex = vertexes[k];
        if (!vertex.isObject()) {
            SM_LOG_WARN("index {} is not an object", k);
            return false;
        }
        if (!vertex.isMember("x")) {
            SM_LOG_WARN("index {} has no member \"x\"", k);
            return false;
        }
        if (!vertex.isMember("y")) {
            SM_LOG_WARN("index {} has no member \"y\"", k);
            return false;
        }
        if (!ReadInt(vertex["x"], points[k].x) || !ReadInt(vertex["y"], points[k].y)) return false;
    }
    return true;
}

// Only the paragraph switch and language type vary; vertexes_location must stay "true" because
// ParseOCROnceBaidu rejects lines without vertices.
std::map<std::string, std::string> BaiduOptions(bool paragraph, const std::string& languageType) {
    return {
        {"recognize_granularity", "big"},
        {"language_type", languageType},
        {"detect_direction", "true"},
        {"detect_language", "false"},
        {"vertexes_location", "true"},
        {"probability", "true"},
        {"paragraph", paragraph ? "true" : "false"},
    };
}

// Logs a failed check of the reply and makes it the task's error text.
bool ReplyInvalid(LexoriaSource& task, const char* log, const char* prefix, const std::string& styled) {
    // Always false, so a caller can return it directly; the error text is the prefix followed by
    // the whole reply.
    SM_LOG_WARN("{}", log);
    SM_LOG_WARN("{}", sm::LogText(styled));
    task.ocrErrInfo = prefix + styled;
    return false;
}

}  // namespace

bool Lexoria::OCR(bool paragraph, LexoriaSource& task, std::vector<LexoriaResult>& lines) {
    // The engine is read from the settings on each call, and lines is emptied before each attempt
    // so a failed engine's partial lines never reach the Baidu retry.
    lines.clear();
    const std::string engine = sm::Singleton<ConfigManager>::Instance()->GetOcrEngine();
    task.ocrVendor = engine;
    bool ok = false;
    if (engine == "baidu") {
        ok = OCRBaidu(paragraph, task, lines);
    } else if (engine == "youdao") {
        ok = OCRYoudao(paragraph, task, lines);
    } else if (engine == "huoshan") {
        ok = OCRVolcEngine(paragraph, task, lines);
    } else {
        SM_LOG_WARN("unsupported ocr type {}, default use youdao", engine);
        task.ocrVendor = "youdao";
        ok = OCRYoudao(paragraph, task, lines);
    }
    // Any failure, Baidu's own included, gets one more Baidu attempt; task.ocrVendor keeps the
    // first engine's name.
    if (ok) return true;
    SM_LOG_WARN("first time ocr failed with engine {}, now try baidu", engine);
    lines.clear();
    return OCRBaidu(paragraph, task, lines);
}

bool Lexoria::OCRBaidu(bool paragraph, LexoriaSource& task, std::vector<LexoriaResult>& lines) {
    // Indexes outside 0..8 fail before any request is sent; 0, 1 and 2 all send CHN_ENG.
    std::string languageType;
    if (!LexoriaBaiduLanguageType(task.srcLang, languageType)) {
        SM_LOG_WARN("src lang {} is not supported", task.srcLang);
        return false;
    }
    BaiduOcrClient client(kBaiduAppId, kBaiduApiKey, kBaiduSecretKey);
    const Json::Value reply = client.General(task.image, BaiduOptions(paragraph, languageType));
    return ReadBaiduReply(reply, task, lines);
}

bool Lexoria::ReadBaiduReply(const Json::Value& reply, LexoriaSource& task, std::vector<LexoriaResult>& lines) {
    // Rendered once so every failure path can log and quote the whole reply.
    const std::string styled = reply.toStyledString();
    if (!Has(reply, "log_id")) {
        return ReplyInvalid(task, "result json is invalid, no \"log_id\"",
                            "ocr : result json is invalid, no \"log_id\", ", styled);
    }
    // Copied when a string or an integer fitting 64 bits, signed or unsigned; any other type
    // leaves task.logId as it was.
    const Json::Value& logId = reply["log_id"];
    if (logId.isString()) {
        task.logId = logId.asString();
    } else if (logId.isInt64()) {
        task.logId = std::to_string(logId.asInt64());
    } else if (logId.isUInt64()) {
        task.logId = std::to_string(logId.asUInt64());
    }
    if (!reply.isMember("words_result")) {
        return ReplyInvalid(task, "result json is invalid, no \"words_result\"",
                            "ocr : result json is invalid, no \"words_result\", ", styled);
    }
    const Json::Value& words = reply["words_result"];
    if (!words.isArray()) {
        return ReplyInvalid(task, "result json is invalid, \"words_result\" is not an array, ",
                            "ocr : result json is invalid, \"words_result\" is not an array, ", styled);
    }
    bool failed = false;
    // A non-object entry ends the loop; a line that fails to parse is skipped while later lines
    // are still read, and only the first failure's index is recorded. Parsed lines take the task's
    // languages.
    for (Json::ArrayIndex i = 0; i < words.size(); ++i) {
        const Json::Value& entry = words[i];
        if (!entry.isObject()) {
            SM_LOG_WARN("index {} is not an object", i);
            task.ocrErrInfo = "ocr : index " + std::to_string(i) + " is not an object";
            failed = true;
            break;
        }
        LexoriaResult line;
        if (ParseOCROnceBaidu(entry, line)) {
            line.srcLang = task.srcLang;
            line.dstLang = task.dstLang;
            lines.push_back(line);
            continue;
        }
        SM_LOG_WARN("parse result with index {} failed, json is {}", i, sm::LogText(entry.toStyledString()));
        if (task.ocrErrInfo.empty()) task.ocrErrInfo = "ocr : parse result with index " + std::to_string(i) + " failed";
        failed = true;
    }
    // An empty array is a success with no lines; after a failure the lines parsed so far stay in
    // lines.
    if (!failed) return true;
    SM_LOG_WARN("{}", sm::LogText(styled));
    task.ocrErrInfo += ", " + styled;
    return false;
}

bool Lexoria::ParseOCROnceBaidu(const Json::Value& element, LexoriaResult& result) {
    if (!Has(element, "words")) {
        SM_LOG_WARN("no \"words\"");
        return false;
    }
    if (!element.isMember("location")) {
        SM_LOG_WARN("no \"location\"");
        return false;
    }
    if (!element.isMember("vertexes_location")) {
        SM_LOG_WARN("no \"vertexes_location\"");
        return false;
    }
    if (!element["words"].isString()) {
        SM_LOG_WARN("\"words\" is not a string");
        return false;
    }
    if (!element["location"].isObject()) {
        SM_LOG_WARN("\"location\" is not an object");
        return false;
    }
    if (!element["vertexes_location"].isArray()) {
        SM_LOG_WARN("\"vertexes_location\" is not an array");
        return false;
    }
    // src is filled before the geometry is read, so a later failure leaves it set. Baidu lines are
    // never vertical, so ParagraphParse merges them with the horizontal group.
    result.src = element["words"].asString();
    if (!ReadLocation(element["location"], result.rect)) return false;
    if (!ReadVertexes(element["vertexes_location"], result.points)) return false;
    result.vertical = false;
    return true;
}
