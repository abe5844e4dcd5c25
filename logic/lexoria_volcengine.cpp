// VolcEngine general text recognition ("OCRNormal"): request, its HMAC-SHA256
// signature and reply reading.

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>

#include "logic/lexoria.h"
#include "logic/lexoria_lang.h"
#include "logic/lexoria_services.h"
#include "utils/sm_uuid.h"
#include "utils/sm_http.h"
#include "utils/sm_singleton.h"
#include "utils/sm_log.h"
#include "utils/sm_string.h"
#include "utils/sm_time.h"

namespace {

const char kQuery[] = "Action=OCRNormal&Version=2020-08-26";
const char kAlgorithm[] = "HMAC-SHA256";
const char kService[] = "cv";
const char kRegion[] = "cn-north-1";
const char kSignedHeaders[] = "content-type;host;x-date";
const char kContentType[] = "application/x-www-form-urlencoded; charset=utf-8";

std::string HmacSha256(const std::string& key, const std::string& data) { return sm::Hmac("sha256", key, data); }

std::string VolcEngineBody(const LexoriaSource& task, bool paragraph) {
    return "image_base64=" + sm::UrlEncode(sm::ToBase64(task.image)) + "&type=" + LexoriaVolcEngineType(task.srcLang) +
           "&approximate_pixel=" + "0" + "&mode=" + (paragraph ? "text_block" : "default");
}

LONG ToLong(const nlohmann::json& number) {
    const double value = number.get<double>();  // throws for a non-number
    return static_cast<LONG>(std::clamp<double>(value, INT_MIN, INT_MAX));
}

}  // namespace

VolcEngineSignature Lexoria::SignVolcEngine(const std::string& host, int64_t seconds, const std::string& body,
                                            const std::string& accessKeyId, const std::string& secretAccessKey) {
    const sm::DateTime t = sm::SecondsToDateTime(seconds);
    char date[16];
    char time[16];
    std::snprintf(date, sizeof(date), "%04d%02d%02d", t.year, t.month, t.day);
    std::snprintf(time, sizeof(time), "T%02d%02d%02dZ", t.hour, t.minute, t.second);

    VolcEngineSignature s;
    s.xDate = std::string(date) + time;
    const std::string scope = std::string(date) + "/" + kRegion + "/" + kService + "/request";
    const std::string credential = accessKeyId + "/" + scope;
    s.canonicalRequest = std::string("POST") + "\n" + "/" + "\n" + kQuery + "\n" + "content-type:" + kContentType +
                         "\nhost:" + host + "\nx-date:" + s.xDate + "\n\n" + kSignedHeaders + "\n" +
                         sm::ToHex(sm::Sha256(body));
    s.stringToSign =
        std::string(kAlgorithm) + "\n" + s.xDate + "\n" + scope + "\n" + sm::ToHex(sm::Sha256(s.canonicalRequest));
    const std::string kDate = HmacSha256(secretAccessKey, date);
    const std::string kRegionKey = HmacSha256(kDate, kRegion);
    const std::string kServiceKey = HmacSha256(kRegionKey, kService);
    const std::string kSigning = HmacSha256(kServiceKey, "request");
    const std::string signature = sm::ToHex(HmacSha256(kSigning, s.stringToSign));
    s.authorization = std::string(kAlgorithm) + " Credential=" + credential + ", SignedHeaders=" + kSignedHeaders +
                      ", Signature=" + signature;
    return s;
}

bool Lexoria::OCRVolcEngine(bool paragraph, LexoriaSource& task, std::vector<LexoriaResult>& lines) {
    const std::string base = VolcEngineBase();
    const std::string host = HostOf(base);
    const std::string body = VolcEngineBody(task, paragraph);
    const VolcEngineSignature sign =
        SignVolcEngine(host, sm::NowSeconds(), body, kVolcEngineAccessKeyId, kVolcEngineSecretAccessKey);
    const std::map<std::string, std::string> headers = {
        {"Content-Type", kContentType}, {"Host", host}, {"X-Date", sign.xDate}, {"Authorization", sign.authorization}};
    std::string error;
    int status = 0;
    std::string response;
    if (!sm::Singleton<sm::Http>::Instance()->PostSync(error, status, response, base + "/?" + kQuery, headers, body, -1,
                                                       false)) {
        SM_LOG_WARN("request ocr volcengine failed, msg {}, code {}, resp {}", error, status, response);
        return false;
    }
    return ReadVolcEngineReply(response, task, lines);
}

bool Lexoria::ReadVolcEngineReply(const std::string& body, LexoriaSource& task, std::vector<LexoriaResult>& lines) {
    using nlohmann::json;
    try {
        const json reply = json::parse(body);
        const auto code = reply.find("code");
        if (code == reply.end()) {
            SM_LOG_WARN("request ocr volcengine failed, {}", body);
            return false;
        }
        if (*code != 10000) {
            const auto message = reply.find("message");
            SM_LOG_WARN("request ocr volcengine failed, code {}, msg {}", code->dump(),
                        message == reply.end() ? std::string()
                        : message->is_string() ? message->get<std::string>()
                                               : message->dump());
            return false;
        }
        const auto data = reply.find("data");
        if (data == reply.end() || !data->contains("line_texts")) return true;
        const json& texts = data->at("line_texts");
        const json& rects = data->at("line_rects");
        const json& polygons = data->at("polygons");
        for (size_t i = 0; i < texts.size(); ++i) {
            LexoriaResult line;
            if (!ParseOCROnceVolcEngine(texts.at(i), rects.at(i), polygons.at(i), line)) {
                const std::string text = texts.at(i).dump();
                const std::string rect = rects.at(i).dump();
                const std::string polygon = polygons.at(i).dump();
                SM_LOG_WARN("ParseOCROnceVolcEngine failed, text   {}, rect   {}, polygon   {}", text, rect, polygon);
                task.ocrErrInfo = "parse line failed, text   " + text + ", rect   " + rect + ", polygon   " + polygon;
                continue;
            }
            line.vertical = false;
            line.srcLang = task.srcLang;
            line.dstLang = task.dstLang;
            lines.push_back(line);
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

// Values present but of another type make the JSON library throw; the reply
// reader catches it and fails the whole reply.
bool Lexoria::ParseOCROnceVolcEngine(const nlohmann::json& text, const nlohmann::json& rect,
                                     const nlohmann::json& polygon, LexoriaResult& result) {
    result.src = text.get<std::string>();
    for (const char* name : {"x", "y", "width", "height"}) {
        if (!rect.contains(name)) return false;
    }
    const LONG x = ToLong(rect.at("x"));
    const LONG y = ToLong(rect.at("y"));
    result.rect = {x, y, static_cast<LONG>(std::clamp<double>(double(x) + ToLong(rect.at("width")), INT_MIN, INT_MAX)),
                   static_cast<LONG>(std::clamp<double>(double(y) + ToLong(rect.at("height")), INT_MIN, INT_MAX))};
    if (!polygon.is_array() || polygon.size() < 4) return false;
    for (size_t k = 0; k < 4; ++k) {
        const nlohmann::json& point = polygon.at(k);
        if (!point.is_array() || point.size() < 2) return false;
        result.points[k] = {ToLong(point.at(0)), ToLong(point.at(1))};
    }
    return true;
}
