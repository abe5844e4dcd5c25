#pragma once
// Texts from outside quoted in log lines: a reply, a message or an address
// from a server can be of any size, and a log line that quoted all of it
// would let a broken or hostile server fill the disk.

#include <cstddef>
#include <string>
#include <string_view>

namespace sm {

// The most bytes of one quoted text that a log line holds.
constexpr size_t kLogTextLimit = 4096;

// `text` itself when it has at most `limit` bytes. Otherwise its first bytes,
// cut before a UTF-8 character that would not fit whole, then "..." and the
// text's full length: "...(cut, 1048576 bytes in all)".
std::string LogText(std::string_view text, size_t limit = kLogTextLimit);

// The same for UTF-16 text, measured and cut as its UTF-8 form (what
// sm::ToUtf8 makes of it, a lone surrogate becoming one three-byte
// character): equal to LogText(sm::ToUtf8(text), limit), but only the kept
// part is converted, so quoting a text of megabytes costs one pass to count.
std::string LogText(std::wstring_view text, size_t limit = kLogTextLimit);

}  // namespace sm
