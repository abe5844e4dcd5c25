#include "ui/main_wnd_text.h"

#include "utils/sm_log.h"
#include "utils/sm_string.h"

namespace {

bool IsControl(wchar_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
// The embeddings, overrides and isolates of bidirectional text: shown, they
// could reverse the label or hide what stands after them.
bool IsBidiFormat(wchar_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }
bool IsLineSpace(wchar_t c) { return c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r'; }

// Length of the control sequence introduced by "escape [" at `at`: its
// parameter and intermediate characters and its final character, as many of
// them as the text has.
size_t ControlSequenceLength(const std::wstring& text, size_t at) {
    size_t end = at + 2;
    while (end < text.size() && text[end] >= 0x20 && text[end] <= 0x3F) ++end;
    if (end < text.size() && text[end] >= 0x40 && text[end] <= 0x7E) ++end;
    return end - at;
}

}  // namespace

std::wstring VisibleText(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size());
    bool gap = false;  // line breaks or tabs since the last character shown
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == 0x1B && i + 1 < text.size() && text[i + 1] == L'[') {
            i += ControlSequenceLength(text, i) - 1;
        } else if (IsLineSpace(c)) {
            gap = true;
        } else if (!IsControl(c) && !IsBidiFormat(c)) {
            if (gap && !out.empty()) out += L' ';
            out += c;
            gap = false;
        }
    }
    return out;
}

int NickLabelWidth(const std::wstring& nickname, int fontSize) {
    return static_cast<int>(nickname.size()) * fontSize + 12;
}

std::wstring EngineLabelText(const std::string& engine) {
    if (engine == "vertical") return L"竖排翻译引擎";
    return L"横排翻译引擎";
}

namespace {

// The server's texts are data, not mark-up: a brace of the title is written
// as the literal "{{", and the address's braces, which would end its tag,
// percent-encoded. Both work on the wide text: in a double-byte code page the
// second byte of a character can have a brace's value.
std::wstring LiteralTitle(const std::wstring& title) {
    std::wstring out;
    for (wchar_t c : title) {
        if (c == L'{') out += L'{';
        out += c;
    }
    return out;
}

std::wstring LinkTarget(const std::wstring& url) {
    std::wstring out;
    for (wchar_t c : url) {
        if (c == L'{') {
            out += L"%7B";
        } else if (c == L'}') {
            out += L"%7D";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::wstring HomeNoticeMarkup(const std::string& title, const std::string& url) {
    return L"{a " + LinkTarget(sm::ToWString(url)) + L"}{f 微软雅黑 12}{c #FFFFFFFF}" +
           LiteralTitle(VisibleText(sm::ToWString(title))) + L"{/c}{/f}{/a}";
}

int FindLanguageItem(const std::vector<const wchar_t*>& itemCodes, const std::wstring& code) {
    for (size_t i = 0; i < itemCodes.size(); ++i) {
        if (!itemCodes[i]) {
            SM_LOG_WARN("item is invalid");
            continue;
        }
        if (code == itemCodes[i]) return static_cast<int>(i);
    }
    return 0;
}
