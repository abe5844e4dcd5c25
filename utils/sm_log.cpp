#include "utils/sm_log.h"

#include <string_view>

namespace sm {

namespace {

// Position of the '(' that opens the outermost parameter list, skipping
// template argument lists; npos when there is none.
size_t ParameterListStart(std::string_view s) {
    int angle = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '<') {
            // "operator<" and "operator<<" are names, not template lists.
            if (i >= 8 && s.substr(i - 8, 8) == "operator") continue;
            ++angle;
        } else if (c == '>' && angle > 0) {
            --angle;
        } else if (c == '(' && angle == 0) {
            return i;
        }
    }
    return std::string_view::npos;
}

// Start of the name that ends at `end`: just after the last space outside
// template argument lists (the return type stands before it).
size_t NameStart(std::string_view s, size_t end) {
    int angle = 0;
    for (size_t i = end; i-- > 0;) {
        const char c = s[i];
        if (c == '>')
            ++angle;
        else if (c == '<' && angle > 0)
            --angle;
        else if (c == ' ' && angle == 0)
            return i + 1;
    }
    return 0;
}

}  // namespace

std::string QualifiedFunctionName(const char* pretty_function) {
    const std::string_view s(pretty_function ? pretty_function : "");
    const size_t open = ParameterListStart(s);
    if (open == std::string_view::npos) return std::string(s);
    std::string name(s.substr(NameStart(s, open), open - NameStart(s, open)));
    if (s.find("::<lambda", open) != std::string_view::npos) name += "::<lambda>";
    // Names in unnamed namespaces are logged as their plain name.
    constexpr std::string_view kAnonymous = "{anonymous}::";
    for (size_t at; (at = name.find(kAnonymous)) != std::string::npos;) name.erase(at, kAnonymous.size());
    return name;
}

}  // namespace sm
