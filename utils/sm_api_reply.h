#pragma once
// The envelope of every reply of the API server: a JSON object with "code" (an
// integer, 0 for success), "msg" (text for the user or the log) and, on
// success, "data". Read here once for every caller.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace sm {

// The reply code of an account signed in on another device.
constexpr int64_t kApiCodeSignedInElsewhere = 10505;

// A reply code as the integer it is, of any width and sign a JSON integer takes
// here (signed or unsigned 64 bits). Compared exactly: a large value never
// folds into a small one.
class ApiCode {
  public:
    ApiCode() = default;  // 0
    static ApiCode Signed(int64_t value);
    static ApiCode Unsigned(uint64_t value);

    bool Is(int64_t value) const;
    // Decimal text, for log lines.
    std::string Text() const;

  private:
    bool unsigned_ = false;  // which of the two fields holds the value
    int64_t signed_value_ = 0;
    uint64_t unsigned_value_ = 0;
};

struct ApiReply {
    nlohmann::json json;  // the whole reply, an object; "data" is read from here
    ApiCode code;
    std::string msg;  // as received (UTF-8)
};

// Parses `body` and reads "code" and "msg". Failures are the JSON library's
// own exceptions, for the caller to catch and log: parse_error for a body that
// is not JSON; type_error for a body that is not an object, a "code" that is
// missing or not an integer (a boolean, a floating-point number, a string...)
// and a "msg" that is missing or not a string.
ApiReply ReadApiReply(const std::string& body);

// The HTTP client's check of a successful reply: whether `body` is an object
// whose "code" says that the account is signed in elsewhere. An integer code
// counts as the integer it is; a string by the decimal number it begins with
// (as atoi reads it, but never folded); any other value never matches.
// Raises parse_error for a body that is not JSON.
bool SaysSignedInElsewhere(const std::string& body);

}  // namespace sm
