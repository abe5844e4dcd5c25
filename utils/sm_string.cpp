/*
 * Converts text between UTF-16, the ANSI code page and UTF-8 through the Windows conversion
 * functions. It also provides small helpers: case mapping, splitting, reading a leading decimal,
 * URL and Base64 encoding, and mapping language codes to indices and back. Every conversion goes
 * through WideToMulti or MultiToWide. Empty input returns an empty result without calling the
 * system, and a failed conversion is logged and yields an empty string.
 */
#include "utils/sm_string.h"

#include <windows.h>

#include <cctype>

#include "utils/sm_base64.h"
#include "utils/sm_log.h"

namespace sm {

namespace {

// Each conversion asks the system for the size of its output first, so that
// it holds for any code page: the ANSI one may be UTF-8 (65001, Windows' "Use
// Unicode UTF-8" option), three bytes for a Chinese character where a
// double-byte code page has two. Returns the number of units written, 0 on
// failure.
int WideToMulti(UINT code_page, const std::wstring& wide, std::string& out) {
    const int length = static_cast<int>(wide.size());
    int n = WideCharToMultiByte(code_page, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    if (n > 0) {
        out.resize(static_cast<size_t>(n));
        n = WideCharToMultiByte(code_page, 0, wide.data(), length, out.data(), n, nullptr, nullptr);
    }
    // Shrinks out to what the second call wrote, or to empty when either call failed, so a failure
    // never leaves sized but unwritten text behind.
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return n;
}

int MultiToWide(UINT code_page, const std::string& multi, std::wstring& out) {
    const int length = static_cast<int>(multi.size());
    int n = MultiByteToWideChar(code_page, 0, multi.data(), length, nullptr, 0);
    if (n > 0) {
        out.resize(static_cast<size_t>(n));
        n = MultiByteToWideChar(code_page, 0, multi.data(), length, out.data(), n);
    }
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return n;
}

}  // namespace

std::string ToString(const std::wstring& wide) {
    std::string out;
    if (wide.empty()) return out;
    const int n = WideToMulti(CP_ACP, wide, out);
    if (n == 0) SM_LOG_ERROR("WideCharToMultiByte failed with {}, last error {}", n, GetLastError());
    return out;
}

std::wstring ToWString(const std::string& ansi) {
    std::wstring out;
    if (ansi.empty()) return out;
    const int n = MultiToWide(CP_ACP, ansi, out);
    if (n == 0) SM_LOG_ERROR("MultiByteToWideChar failed with {}, last error {}", n, GetLastError());
    return out;
}

std::wstring ToUnicodeW(const std::string& utf8) {
    std::wstring out;
    if (utf8.empty()) return out;
    const int n = MultiToWide(CP_UTF8, utf8, out);
    if (n == 0) SM_LOG_ERROR("MultiByteToWideChar failed with {}, last error {}", n, GetLastError());
    return out;
}

// Goes from UTF-8 to UTF-16 and from there to the ANSI code page. Characters the ANSI code page
// lacks are replaced by the system's default character.
std::string ToUnicode(const std::string& utf8) {
    if (utf8.empty()) return std::string();
    std::string ansi = ToString(ToUnicodeW(utf8));
    // The input was not empty, so an empty result means one of the two conversions failed.
    if (ansi.empty()) SM_LOG_WARN("ToString failed");
    return ansi;
}

// Passes through UTF-16 because Windows converts between a multibyte code page and UTF-16 only,
// never between two multibyte code pages directly.
std::string ToUtf8(const std::string& ansi) {
    std::string out;
    if (ansi.empty()) return out;
    std::wstring wide;
    const int n = MultiToWide(CP_ACP, ansi, wide);
    if (n == 0) {
        SM_LOG_ERROR("MultiByteToWideChar failed with {}, last error {}", n, GetLastError());
        return out;
    }
    if (WideToMulti(CP_UTF8, wide, out) == 0) {
        SM_LOG_ERROR("WideCharToMultiByte failed with {}, last error {}", wide.size(), GetLastError());
    }
    return out;
}

std::string ToUtf8(const std::wstring& wide) {
    std::string out;
    if (wide.empty()) return out;
    if (WideToMulti(CP_UTF8, wide, out) == 0) {
        SM_LOG_ERROR("WideCharToMultiByte failed with {}, last error {}", wide.size(), GetLastError());
    }
    return out;
}

std::string ToLower(const std::string& s) {
    std::string out(s);
    // The cast to unsigned char is needed because passing a negative char other than EOF to
    // tolower is undefined behaviour.
    for (char& c : out) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string ToUpper(const std::string& s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return out;
}

// Splits on the first character of delimiter only; the rest of it is ignored. Empty pieces are
// dropped, and out is appended to, never cleared. Example: "a,,b," with "," adds "a" and "b". An
// empty delimiter adds the whole source as one piece, an empty source adds nothing, and every path
// returns true.
bool Split(const std::string& source, const std::string& delimiter, std::vector<std::string>& out) {
    if (source.empty()) return true;
    const size_t first = delimiter.empty() ? std::string::npos : source.find(delimiter[0]);
    if (first == std::string::npos) {
        out.push_back(source);
        return true;
    }
    size_t start = 0;
    for (size_t pos = first; pos != std::string::npos;) {
        if (pos > start) out.push_back(source.substr(start, pos - start));
        start = pos + 1;
        if (pos + 1 >= source.size()) break;  // the delimiter was the last character
        pos = source.find(delimiter[0], start);
    }
    if (start < source.size()) out.push_back(source.substr(start));
    return true;
}

// Skips leading white space, takes one optional sign and then reads digits up to the first other
// character. It returns whether any digit was read; value is set even when none was, to 0.
// Out-of-range numbers saturate: "99999999999999999999" gives INT64_MAX, while
// "-9223372036854775808" gives INT64_MIN exactly.
bool ReadLeadingDecimal(const std::string& text, int64_t& value) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Accumulated as a magnitude up to one past INT64_MAX, the most a negative
    // number can take; beyond that it stays put.
    constexpr uint64_t kLimit = static_cast<uint64_t>(INT64_MAX) + 1;
    uint64_t magnitude = 0;
    const size_t first = i;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        const uint64_t digit = static_cast<uint64_t>(text[i] - '0');
        // This is the test magnitude * 10 + digit > kLimit, rearranged so that it cannot overflow.
        // Once the limit is reached, every further digit keeps it there.
        magnitude = magnitude > (kLimit - digit) / 10 ? kLimit : magnitude * 10 + digit;
    }
    if (negative) {
        value = magnitude == kLimit ? INT64_MIN : -static_cast<int64_t>(magnitude);
    } else {
        value = magnitude >= kLimit ? INT64_MAX : static_cast<int64_t>(magnitude);
    }
    return i > first;
}

// Any byte that is not an ASCII letter, an ASCII digit or one of "-_.~" becomes %XX in upper-case
// hex. A space gives "%20" and the byte 0xE4 gives "%E4".
std::string UrlEncode(const std::string& bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const unsigned char c = static_cast<unsigned char>(ch);
        // The c < 0x80 test keeps bytes above ASCII encoded even where the current locale counts
        // them as letters.
        if (isalnum(c) && c < 0x80) {
            out.push_back(ch);
        } else if (c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::string ToBase64(const std::string& bytes) {
    if (bytes.empty()) return std::string();
    // Four characters per started group of three bytes: 4 input bytes take (4 + 2) / 3 * 4 = 8.
    // The string is then trimmed to the length base64_encode reports.
    std::string out((bytes.size() + 2) / 3 * 4, '\0');
    size_t written = 0;
    base64_encode(bytes.data(), bytes.size(), out.data(), &written, 0);
    out.resize(written);
    return out;
}

const std::map<int, std::string> kLangCodes = {
    {0, "chs"}, {1, "cht"}, {2, "eng"}, {3, "jap"}, {4, "kor"}, {5, "por"}, {6, "spa"}, {7, "fre"}, {8, "rus"},
};

// Index 0 is also the answer for an empty or unknown code, so "chs" and "xyz" both map to 0.
int LangCodeToIndex(const std::string& code) {
    if (code.empty()) return 0;
    for (const auto& [index, value] : kLangCodes) {
        if (value == code) return index;
    }
    return 0;
}

// An index outside the table gives an empty string rather than a code.
std::string LangIndexToCode(int index) {
    const auto it = kLangCodes.find(index);
    return it == kLangCodes.end() ? std::string() : it->second;
}

}  // namespace sm
