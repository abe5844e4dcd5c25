#include "utils/sm_api_reply.h"

#include "utils/sm_string.h"

namespace sm {

namespace {

using Json = nlohmann::json;

// The member `key` of an object, or null when it has none.
Json MemberOrNull(const Json::object_t& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? Json() : found->second;
}

// The JSON parser keeps a non-negative integer as unsigned and a negative one
// as signed. get_ref raises the library's type_error for every value that is
// neither, null and floating-point numbers included.
ApiCode CodeOf(const Json& member) {
    if (member.is_number_unsigned()) return ApiCode::Unsigned(member.get<uint64_t>());
    return ApiCode::Signed(member.get_ref<const Json::number_integer_t&>());
}

}  // namespace

ApiCode ApiCode::Signed(int64_t value) {
    ApiCode code;
    code.signed_value_ = value;
    return code;
}

ApiCode ApiCode::Unsigned(uint64_t value) {
    ApiCode code;
    code.unsigned_ = true;
    code.unsigned_value_ = value;
    return code;
}

bool ApiCode::Is(int64_t value) const {
    if (!unsigned_) return signed_value_ == value;
    return value >= 0 && static_cast<uint64_t>(value) == unsigned_value_;
}

std::string ApiCode::Text() const {
    return unsigned_ ? std::to_string(unsigned_value_) : std::to_string(signed_value_);
}

ApiReply ReadApiReply(const std::string& body) {
    ApiReply reply;
    reply.json = Json::parse(body);
    // get_ref raises the library's type_error for a reply that is not an object.
    const Json::object_t& members = reply.json.get_ref<const Json::object_t&>();
    reply.code = CodeOf(MemberOrNull(members, "code"));
    reply.msg = MemberOrNull(members, "msg").get<std::string>();
    return reply;
}

bool SaysSignedInElsewhere(const std::string& body) {
    const Json reply = Json::parse(body);
    if (!reply.is_object()) return false;
    const auto member = reply.find("code");
    if (member == reply.end()) return false;
    if (member->is_number_integer()) return CodeOf(*member).Is(kApiCodeSignedInElsewhere);
    int64_t value = 0;
    if (member->is_string()) ReadLeadingDecimal(member->get<std::string>(), value);
    return value == kApiCodeSignedInElsewhere;
}

}  // namespace sm
