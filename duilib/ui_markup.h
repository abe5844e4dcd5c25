#pragma once
// The inline text mark-up of labels and texts with "showhtml" on:
//   {a URL}...{/a}         a link (index = order of appearance); {a} takes the text as target
//   {f face size}...{/f}   a font by face and pixel size; {f N} the paint manager's font N
//   {c #AARRGGBB}...{/c}   a text colour ("#RRGGBB" is opaque)
//   {b}{/b} {i}{/i} {u}{/u} bold, italic, underline
//   {n}                    a line break
// "{{" stands for a literal "{". A brace that starts no known tag is text.

#include <windows.h>

#include <string>
#include <vector>

namespace DuiLib {

struct MarkupRun {
    std::wstring text;
    std::wstring face;  // empty: the base font
    int size = 0;       // with face
    int fontId = -1;    // {f N}
    bool bold = false;
    bool italic = false;
    bool underline = false;
    DWORD color = 0;  // 0: the default (link colour inside links)
    int link = -1;
    bool lineBreak = false;  // {n}; text is empty
};

struct Markup {
    std::vector<MarkupRun> runs;
    std::vector<std::wstring> links;  // targets by link index
};

Markup ParseMarkup(LPCWSTR text);

}  // namespace DuiLib
