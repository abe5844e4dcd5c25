#pragma once
// Text in three encodings: std::wstring is always UTF-16; a std::string holds
// either UTF-8 or the system's ANSI code page, as each function's name says.
// Every conversion returns an empty string for an empty input and on failure
// (logged); callers that must tell the two apart test the input first.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sm {

std::string ToString(const std::wstring& wide);    // UTF-16 -> ANSI
std::wstring ToWString(const std::string& ansi);   // ANSI -> UTF-16
std::wstring ToUnicodeW(const std::string& utf8);  // UTF-8 -> UTF-16
std::string ToUnicode(const std::string& utf8);    // UTF-8 -> ANSI
std::string ToUtf8(const std::string& ansi);       // ANSI -> UTF-8
std::string ToUtf8(const std::wstring& wide);      // UTF-16 -> UTF-8

// Byte-wise ASCII case mapping; every other byte is copied unchanged.
std::string ToLower(const std::string& s);
std::string ToUpper(const std::string& s);

// Appends the non-empty pieces of `source` between occurrences of the one
// character `delimiter` to `out` (not cleared first). Always true.
bool Split(const std::string& source, const std::string& delimiter, std::vector<std::string>& out);

// Reads the decimal number at the start of `text` as the C library's lenient
// conversions do: leading white space, an optional sign, then the digits up to
// the first other character. False when there is no digit (`value` is then 0);
// a number beyond the 64-bit range saturates at the nearer limit.
bool ReadLeadingDecimal(const std::string& text, int64_t& value);

// Percent-encodes every byte except A-Z a-z 0-9 - _ . ~ (upper-case hex digits).
std::string UrlEncode(const std::string& bytes);

// Standard Base64 (RFC 4648 section 4, padded, one line) of any bytes.
std::string ToBase64(const std::string& bytes);

// The nine language codes the settings store, by index 0..8.
extern const std::map<int, std::string> kLangCodes;

// Index of an exact (case-sensitive) code; 0 for an empty or unknown code.
int LangCodeToIndex(const std::string& code);
// Code at an index; empty outside 0..8.
std::string LangIndexToCode(int index);

}  // namespace sm
