/*
 * Turns the brace mark-up into a flat list of styled text runs plus a list of link targets. Parser
 * reads the text once and gathers plain characters in a pending buffer. Every tag first flushes
 * that buffer as a run in the style on top of a stack, then pushes a copy of that style as the tag
 * changes it. A closing tag drops back to the style in force before the innermost open tag of its
 * kind. Braces that parse as no tag stay in the text.
 */
#include "duilib/ui_markup.h"

#include <cwchar>
#include <cwctype>

#include "duilib/ui_attr.h"

namespace DuiLib {

namespace {

struct Style {
    std::wstring face;
    int size = 0;
    int fontId = -1;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    DWORD color = 0;
    int link = -1;
};

class Parser {
  public:
    Markup Run(const wchar_t* text) {
        stack_.push_back(Style());
        for (const wchar_t* p = text; *p;) {
            if (p[0] == L'{' && p[1] == L'{') {
                pending_ += L'{';
                p += 2;
                continue;
            }
            // When no '}' follows, or Tag rejects the contents, only the '{' is taken as text and
            // reading goes on after it, so "{x}" comes out as the text "{x}".
            if (*p == L'{') {
                const wchar_t* close = wcschr(p, L'}');
                if (close && Tag(std::wstring(p + 1, close))) {
                    p = close + 1;
                    continue;
                }
            }
            pending_ += *p++;
        }
        Flush();
        return std::move(out_);
    }

  private:
    bool Tag(const std::wstring& tag) {
        if (tag.empty()) return false;
        if (tag[0] == L'/') return Close(tag.substr(1));
        wchar_t kind = tag[0];
        std::wstring arg = tag.size() > 1 ? tag.substr(1) : std::wstring();
        // The argument must be set off by white space, so "{b}" opens bold but "{bold}" is no tag
        // and stays text.
        if (!arg.empty() && !iswspace(arg[0])) return false;
        while (!arg.empty() && iswspace(arg.front())) arg.erase(arg.begin());
        while (!arg.empty() && iswspace(arg.back())) arg.pop_back();
        Style next = stack_.back();
        switch (kind) {
            case L'a':
                Flush();
                // Each {a} takes the next index, so links are numbered in order of appearance: "{a
                // x}1{/a}{a}y{/a}" gives links "x" and "y".
                next.link = static_cast<int>(out_.links.size());
                out_.links.push_back(arg);
                // A link with no target gets its text appended as its target in Flush; a link with
                // a target ends any such gathering.
                linkTextOwner_ = arg.empty() ? next.link : -1;
                break;
            case L'f':
                if (!Font(arg, next)) return false;
                break;
            case L'c':
                next.color = ParseColor(arg.c_str());
                break;
            case L'b':
                next.bold = true;
                break;
            case L'i':
                next.italic = true;
                break;
            case L'u':
                next.underline = true;
                break;
            case L'n': {
                // {n} takes no argument and pushes no style, so it has no closing tag.
                if (tag != L"n") return false;
                Flush();
                MarkupRun br;
                br.lineBreak = true;
                out_.runs.push_back(br);
                return true;
            }
            default:
                return false;
        }
        Flush();
        stack_.push_back(next);
        kinds_.push_back(kind);
        return true;
    }

    // The last space-separated word must start with a digit: "{f 3}" picks font id 3, and "{f Some
    // Face 14}" picks face "Some Face" at 14 pixels and drops any font id.
    static bool Font(const std::wstring& arg, Style& style) {
        size_t space = arg.find_last_of(L' ');
        std::wstring last = space == std::wstring::npos ? arg : arg.substr(space + 1);
        if (last.empty() || !iswdigit(last[0])) return false;
        int number = ParseInt(last.c_str());
        if (space == std::wstring::npos) {
            style.fontId = number;
            style.face.clear();
        } else {
            style.face = arg.substr(0, space);
            while (!style.face.empty() && iswspace(style.face.back())) style.face.pop_back();
            style.size = number;
            style.fontId = -1;
        }
        return true;
    }

    bool Close(const std::wstring& name) {
        if (name.size() != 1 || kinds_.empty()) return false;
        // Closes the innermost open tag of that kind and everything opened after it.
        for (size_t i = kinds_.size(); i-- > 0;) {
            if (kinds_[i] != name[0]) continue;
            Flush();
            kinds_.resize(i);
            // Example: after {b} then {i}, kinds_ is "bi" and stack_ holds three styles; "{/b}"
            // matches index 0, which leaves kinds_ empty and only the base style, so the italic
            // closes too.
            stack_.resize(i + 1);
            return true;
        }
        return false;
    }

    void Flush() {
        if (pending_.empty()) return;
        const Style& s = stack_.back();
        MarkupRun run;
        run.text = pending_;
        run.face = s.face;
        run.size = s.size;
        run.fontId = s.fontId;
        run.bold = s.bold;
        run.italic = s.italic;
        run.underline = s.underline;
        run.color = s.color;
        run.link = s.link;
        if (s.link >= 0 && s.link == linkTextOwner_) out_.links[static_cast<size_t>(s.link)] += pending_;
        out_.runs.push_back(run);
        pending_.clear();
    }

    Markup out_;
    std::vector<Style> stack_;
    std::vector<wchar_t> kinds_;  // kinds_[i] opened stack_[i + 1]
    std::wstring pending_;
    int linkTextOwner_ = -1;  // a {a} without target collects its text
};

}  // namespace

Markup ParseMarkup(LPCWSTR text) {
    if (!text) return Markup();
    return Parser().Run(text);
}

}  // namespace DuiLib
