/*
 * Turns the update API's reply body into a VersionReply. ReadVersionReply unwraps the shared
 * envelope, treats a non-zero code as refused, and reads the data keys through ReadData. Any
 * exception from the JSON library makes the reply unreadable and logs the body. VersionCodeNumber
 * and IsNewerVersion then compare the read code with the running version.
 */
#include "ui/version_reply.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

#include "utils/sm_api_reply.h"
#include "utils/sm_log.h"
#include "utils/sm_log_text.h"
#include "utils/sm_string.h"

namespace {

// "versionCode" is an integer or a string of digits; anything else is not read.
bool ReadVersionCode(const nlohmann::json& value, std::string& out) {
    // A string is kept as is, even with no digits; VersionCodeNumber then reads it as 0.
    if (value.is_string()) {
        out = value.get<std::string>();
        return true;
    }
    if (value.is_number_integer()) {
        // dump writes an integer as its decimal digits, e.g. 1203 gives "1203"; floats and other
        // types are refused.
        out = value.dump();
        return true;
    }
    return false;
}

// Reads "data"; false when a key is missing or of another type (the JSON
// library reports most of those by its own exceptions).
bool ReadData(const nlohmann::json& data, VersionReply& reply) {
    reply.versionName = sm::ToUnicode(data.at("versionName").get<std::string>());
    // A wrongly typed versionCode gives false without an exception.
    if (!ReadVersionCode(data.at("versionCode"), reply.versionCode)) return false;
    reply.desc = sm::ToUnicode(data.at("desc").get<std::string>());
    reply.downloadUrl = data.at("downloadUrl").get<std::string>();
    return true;
}

}  // namespace

VersionReply ReadVersionReply(const std::string& body) {
    VersionReply reply;
    try {
        sm::ApiReply envelope = sm::ReadApiReply(body);
        reply.code = envelope.code.Text();
        reply.msg = envelope.msg;
        // Refused replies keep their code and msg but read no data.
        if (!envelope.code.Is(0)) {
            reply.kind = VersionReply::Kind::kRefused;
            return reply;
        }
        // A false from ReadData falls through to the unreadable result below.
        if (ReadData(envelope.json.at("data"), reply)) {
            reply.kind = VersionReply::Kind::kRead;
            return reply;
        }
    } catch (const nlohmann::json::parse_error& e) {
        SM_LOG_ERROR("parse json failed with exception, byte {}, id {}, {}, json is \r\n{}", e.byte, e.id,
                     sm::LogText(e.what()), sm::LogText(body));
        reply.kind = VersionReply::Kind::kUnreadable;
        return reply;
    } catch (...) {
    }
    // Reached by every exception other than a parse error (a missing key or a wrong type) and by
    // ReadData returning false.
    SM_LOG_ERROR("parse json failed with exception, json is \r\n{}", sm::LogText(body));
    reply.kind = VersionReply::Kind::kUnreadable;
    return reply;
}

int64_t VersionCodeNumber(const std::string& versionCode) {
    // strtoll stops at the first non-digit: "12a" gives 12, "abc" gives 0.
    return static_cast<int64_t>(std::strtoll(versionCode.c_str(), nullptr, 10));
}

bool IsNewerVersion(const VersionReply& reply, int64_t current) {
    // Only a fully read reply counts; refused and unreadable replies never name a newer version.
    return reply.kind == VersionReply::Kind::kRead && VersionCodeNumber(reply.versionCode) > current;
}
