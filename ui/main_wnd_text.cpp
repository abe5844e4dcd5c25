#include "ui/main_wnd_text.h"

#include "utils/sm_log.h"
#include "utils/sm_string.h"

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
// percent-encoded.
std::string LiteralTitle(const std::string& title) {
    std::string out;
    for (char c : title) {
        if (c == '{') out += '{';
        out += c;
    }
    return out;
}

std::string LinkTarget(const std::string& url) {
    std::string out;
    for (char c : url) {
        if (c == '{') {
            out += "%7B";
        } else if (c == '}') {
            out += "%7D";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::wstring HomeNoticeMarkup(const std::string& title, const std::string& url) {
    return sm::ToWString("{a " + LinkTarget(url) + "}") + L"{f 微软雅黑 12}{c #FFFFFFFF}" +
           sm::ToWString(LiteralTitle(title)) + L"{/c}{/f}{/a}";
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
