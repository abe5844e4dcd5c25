#pragma once
// The API server's answer to GET "/app/update": what the settings page reads
// from it to choose between the update page and the no-update page.

#include <cstdint>
#include <string>

struct VersionReply {
    enum class Kind {
        kRefused,     // "code" not 0: code and msg are set
        kUnreadable,  // not JSON, or a key missing or of another type (logged)
        kRead,        // every key read
    };
    Kind kind = Kind::kUnreadable;
    std::string code;         // decimal text of "code", for the log
    std::string msg;          // as received (UTF-8): it is only logged
    std::string versionName;  // ANSI
    std::string versionCode;  // decimal text as received ("versionCode" a string, or a number's digits)
    std::string desc;         // ANSI
    std::string downloadUrl;  // as received
};

// Reads a reply body; failures to read are logged here with the body.
VersionReply ReadVersionReply(const std::string& body);

// The version code as a number in the scheme of sm::VersionNumber: the
// decimal number the text begins with; 0 when it begins with no digits.
int64_t VersionCodeNumber(const std::string& versionCode);

// Whether the reply names a version newer than `current`.
bool IsNewerVersion(const VersionReply& reply, int64_t current);
