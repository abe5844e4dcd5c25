#pragma once
// Reply codes of every width, sign and JSON type, for the reader of the API
// server's envelope and for the callers that build on it.

#include <string>

namespace sm_test {

struct ApiCodeCase {
    const char* code;  // the JSON text of "code"; nullptr: the reply has no "code"
    const char* text;  // the code as the reader gives it; nullptr: a type error
    bool success;      // the code is 0
    bool elsewhere;    // the code is 10505
    bool signsOut;     // the HTTP client reports a sign-in elsewhere
};

inline const ApiCodeCase kApiCodeCases[] = {
    {"0", "0", true, false, false},
    {"10505", "10505", false, true, true},
    {"4294977801", "4294977801", false, false, false},                      // 2^32 + 10505
    {"-4294956791", "-4294956791", false, false, false},                    // -2^32 + 10505
    {"18446744073709551615", "18446744073709551615", false, false, false},  // 2^64 - 1
    {"18446744073709562121", nullptr, false, false, false},  // 2^64 + 10505: beyond 64 bits, a floating-point number
    {"-1", "-1", false, false, false},
    {"true", nullptr, false, false, false},
    {"false", nullptr, false, false, false},
    {"10505.0", nullptr, false, false, false},
    {"\"10505\"", nullptr, false, false, true},
    {"\"0\"", nullptr, false, false, false},
    {"null", nullptr, false, false, false},
    {nullptr, nullptr, false, false, false},
};

// {"code":<code>,"msg":"m"<rest>}; `rest` adds members (",\"data\":{...}").
inline std::string ApiCodeReply(const ApiCodeCase& c, const std::string& rest = "") {
    const std::string code = c.code != nullptr ? std::string("\"code\":") + c.code + "," : std::string();
    return "{" + code + "\"msg\":\"m\"" + rest + "}";
}

}  // namespace sm_test
