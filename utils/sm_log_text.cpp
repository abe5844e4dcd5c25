#include "utils/sm_log_text.h"

namespace sm {

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
bool IsLeadByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0xC0; }

// Where to cut `text` to at most `limit` bytes: moved back to the lead byte
// of a character that the cut would split (a UTF-8 character has at most
// three continuation bytes). Text that is not UTF-8 there is cut at the limit.
size_t CutPosition(std::string_view text, size_t limit) {
    size_t cut = limit;
    for (int back = 0; back < 3 && cut > 0 && IsContinuationByte(text[cut]); ++back) --cut;
    if (cut == limit || IsLeadByte(text[cut])) return cut;
    return limit;
}

}  // namespace

std::string LogText(std::string_view text, size_t limit) {
    if (text.size() <= limit) return std::string(text);
    std::string out(text.substr(0, CutPosition(text, limit)));
    out += "...(cut, " + std::to_string(text.size()) + " bytes in all)";
    return out;
}

}  // namespace sm
