#include "utils/sm_web_url.h"

#include <cwctype>

namespace sm {

namespace {

bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix) {
    size_t i = 0;
    for (; prefix[i] != L'\0'; ++i) {
        if (i >= text.size() || std::towlower(text[i]) != prefix[i]) return false;
    }
    return true;
}

// Length of the scheme and its "://", or 0 for any other scheme.
size_t WebSchemeLength(const std::wstring& url) {
    if (StartsWithNoCase(url, L"http://")) return 7;
    if (StartsWithNoCase(url, L"https://")) return 8;
    return 0;
}

bool HasUnsafeCharacter(const std::wstring& url) {
    for (wchar_t c : url) {
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == L'"') return true;
    }
    return false;
}

// The host of the authority that starts at `from`: without the user
// information and the port. A browser reads a backslash as a slash there.
std::wstring HostOf(const std::wstring& url, size_t from) {
    const size_t end = url.find_first_of(L"/?#\\", from);
    std::wstring authority = url.substr(from, end == std::wstring::npos ? std::wstring::npos : end - from);
    const size_t at = authority.rfind(L'@');
    if (at != std::wstring::npos) authority.erase(0, at + 1);
    if (!authority.empty() && authority[0] == L'[') {  // an IPv6 literal
        const size_t close = authority.find(L']');
        return close == std::wstring::npos ? std::wstring() : authority.substr(1, close - 1);
    }
    return authority.substr(0, authority.find(L':'));
}

}  // namespace

bool IsWebUrl(const std::wstring& url) {
    const size_t scheme = WebSchemeLength(url);
    if (scheme == 0 || HasUnsafeCharacter(url)) return false;
    return !HostOf(url, scheme).empty();
}

}  // namespace sm
