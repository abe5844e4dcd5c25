// VolcEngine general text recognition ("OCRNormal"): request, its HMAC-SHA256
// signature and reply reading.

#include <algorithm>
#include <climits>
#include <cstdio>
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

// The request URL and the canonical request both use this query, so changing it in one place alone
// breaks the signature.
const char kQuery[] = "Action=OCRNormal&Version=2020-08-26";
const char kAlgorithm[] = "HMAC-SHA256";
const char kService[] = "cv";
const char kRegion[] = "cn-north-1";
// Names, in lowercase and sorted order, exactly the headers written into the canonical request;
// OCRVolcEngine must send these three with the same values.
const char kSignedHeaders[] = "content-type;host;x-date";
const char kContentType[] = "application/x-www-form-urlencoded; charset=utf-8";

std::string HmacSha256(const std::string& key, const std::string& data) { return sm::Hmac("sha256", key, data); }

// Base64 output can contain '+', '/' and '=', hence the URL encoding; paragraph selects mode
// text_block, otherwise default.
std::string VolcEngineBody(const LexoriaSource& task, bool paragraph) {
    return "image_base64=" + sm::UrlEncode(sm::ToBase64(task.image)) + "&type=" + LexoriaVolcEngineType(task.srcLang) +
           "&approximate_pixel=" + "0" + "&mode=" + (paragraph ? "text_block" : "default");
}

// A number clamped to the 32-bit range. get<double> raises the library's
// type_error for any other value, a boolean included.
LONG ToLong(const nlohmann::json& number) {
    // Large values saturate instead of wrapping: 3e9 clamps to 2147483647 and -3e9 to INT_MIN
    // before the cast, and the cast truncates fractions toward zero.
    const double value = number.get<double>();
    return static_cast<LONG>(std::clamp<double>(value, INT_MIN, INT_MAX));
}

// Adds in 64 bits, then clamps: x = 2147483000 with width 1000 gives 2147483647 rather than a
// negative right edge.
LONG ClampedSum(LONG a, LONG b) {
    return static_cast<LONG>(std::clamp<long long>(static_cast<long long>(a) + b, INT_MIN, INT_MAX));
}

}  // namespace

// The canonical request is hashed into the string to sign, which is signed with a key derived by
// four chained HMACs over date, region, service and "request". xDate is the eight-digit date, then
// "T", six time digits and "Z".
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
    // Order: method, path "/", query, one "name:value" line per signed header, an empty line (the
    // second "\n"), the signed header list, then the hex SHA-256 of the body. Changing any byte of
    // the body after signing invalidates the signature.
    s.canonicalRequest = std::string("POST") + "\n" + "/" + "\n" + kQuery + "\n" + "content-type:" + kContentType +
                         "\nhost:" + host + "\nx-date:" + s.xDate + "\n\n" + kSignedHeaders + "\n" +
                         sm::ToHex(sm::Sha256(body));
    s.stringToSign =
        std::string(kAlgorithm) + "\n" + s.xDate + "\n" + scope + "\n" + sm::ToHex(sm::Sha256(s.canonicalRequest));
    // Each HMAC result keys the next step; the secret itself keys only the first.
    const std::string kDate = HmacSha256(secretAccessKey, date);
    const std::string kRegionKey = HmacSha256(kDate, kRegion);
    const std::string kServiceKey = HmacSha256(kRegionKey, kService);
    const std::string kSigning = HmacSha256(kServiceKey, "request");
    const std::string signature = sm::ToHex(HmacSha256(kSigning, s.stringToSign));
    // Credential carries the access key id with the date/region/service scope, and SignedHeaders
    // must list the same headers as the canonical request.
    s.authorization = std::string(kAlgorithm) + " Credential=" + credential + ", SignedHeaders=" + kSignedHeaders +
                      ", Signature=" + signature;
    return s;
}

bool Lexoria::OCRVolcEngine(bool paragraph, LexoriaSource& task, std::vector<LexoriaResult>& lines) {
    const std::string base = VolcEngineBase();
    const std::string host = HostOf(base);
    const std::string body = VolcEngineBody(task, paragraph);
    // The signature covers this exact body and host, so neither may change between signing and the
    // post below.
    const VolcEngineSignature sign =
        SignVolcEngine(host, sm::NowSeconds(), body, kVolcEngineAccessKeyId, kVolcEngineSecretAccessKey);
    const std::map<std::string, std::string> headers = {
        {"Content-Type", kContentType}, {"Host", host}, {"X-Date", sign.xDate}, {"Authorization", sign.authorization}};
    std::string error;
    int status = 0;
    std::string response;
    // Any failure the HTTP helper reports ends here; error, status and response are logged, but
    // ocrErrInfo is not set.
    if (!sm::Singleton<sm::Http>::Instance()->PostSync(error, status, response, base + "/?" + kQuery, headers, body, -1,
                                                       false)) {
        SM_LOG_WARN("request ocr volcengine failed, msg {}, code {}, resp {}", error, status, sm::LogText(response));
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
            SM_LOG_WARN("request ocr volcengine failed, {}", sm::LogText(body));
            return false;
        }
        // Success is the number 10000; a string "10000" compares unequal and fails. The message is
        // logged as plain text when it is a string, otherwise as its JSON dump.
        if (*code != 10000) {
            const auto message = reply.find("message");
            SM_LOG_WARN("request ocr volcengine failed, code {}, msg {}", sm::LogText(code->dump()),
                        sm::LogText(message == reply.end() ? std::string()
                                    : message->is_string() ? message->get<std::string>()
                                                           : message->dump()));
            return false;
        }
        const auto data = reply.find("data");
        // A reply without data, or without line_texts, succeeds with no lines added.
        if (data == reply.end()) return true;
        // get_ref raises the library's type_error for a member of another
        // type, which fails the whole reply.
        const json::object_t& members = data->get_ref<const json::object_t&>();
        if (members.find("line_texts") == members.end()) return true;
        const json::array_t& texts = members.at("line_texts").get_ref<const json::array_t&>();
        // Once line_texts exists, line_rects and polygons must exist too, or at() throws
        // out_of_range and fails the reply; rects.at(i) and polygons.at(i) also throw when either
        // array is shorter than line_texts.
        const json::array_t& rects = members.at("line_rects").get_ref<const json::array_t&>();
        const json::array_t& polygons = members.at("polygons").get_ref<const json::array_t&>();
        for (size_t i = 0; i < texts.size(); ++i) {
            LexoriaResult line;
            // A line that fails parsing is skipped and recorded in ocrErrInfo, each failure
            // overwriting the one before; the reply still returns true.
            if (!ParseOCROnceVolcEngine(texts.at(i), rects.at(i), polygons.at(i), line)) {
                const std::string text = texts.at(i).dump();
                const std::string rect = rects.at(i).dump();
                const std::string polygon = polygons.at(i).dump();
                SM_LOG_WARN("ParseOCROnceVolcEngine failed, text   {}, rect   {}, polygon   {}", sm::LogText(text),
                            sm::LogText(rect), sm::LogText(polygon));
                task.ocrErrInfo = "parse line failed, text   " + text + ", rect   " + rect + ", polygon   " + polygon;
                continue;
            }
            // This reply gives no direction or per-line language, so every line is horizontal and
            // takes the task's languages.
            line.vertical = false;
            line.srcLang = task.srcLang;
            line.dstLang = task.dstLang;
            lines.push_back(line);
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

// Values present but of another type make the JSON library throw (a rect
// that is not an object, a polygon or point that is not an array, a coordinate
// that is not a number); the reply reader catches it and fails the whole
// reply. Every value present is read before a missing one fails the line.
bool Lexoria::ParseOCROnceVolcEngine(const nlohmann::json& text, const nlohmann::json& rect,
                                     const nlohmann::json& polygon, LexoriaResult& result) {
    using nlohmann::json;
    // All three values are read before any member check, so a wrong type throws even on a line
    // that would otherwise fail for a missing member.
    const std::string src = text.get<std::string>();
    const json::object_t& box = rect.get_ref<const json::object_t&>();
    const json::array_t& corners = polygon.get_ref<const json::array_t&>();
    bool complete = true;
    LONG edges[4] = {};  // x, y, width, height
    const char* const names[4] = {"x", "y", "width", "height"};
    for (int k = 0; k < 4; ++k) {
        const auto member = box.find(names[k]);
        if (member == box.end()) {
            complete = false;
        } else {
            edges[k] = ToLong(member->second);
        }
    }
    POINT points[4] = {};
    // Fewer than four points, or a point with fewer than two coordinates, fails the line; extra
    // points and coordinates are ignored.
    complete = complete && corners.size() >= 4;
    for (size_t k = 0; k < 4 && k < corners.size(); ++k) {
        const json::array_t& point = corners[k].get_ref<const json::array_t&>();
        complete = complete && point.size() >= 2;
        if (point.size() > 0) points[k].x = ToLong(point[0]);
        if (point.size() > 1) points[k].y = ToLong(point[1]);
    }
    if (!complete) return false;
    result.src = src;
    // x, y, width and height become left, top, right and bottom: x=10, y=20, width=30, height=5
    // give {10, 20, 40, 25}.
    result.rect = {edges[0], edges[1], ClampedSum(edges[0], edges[2]), ClampedSum(edges[1], edges[3])};
    for (int k = 0; k < 4; ++k) result.points[k] = points[k];
    return true;
}
