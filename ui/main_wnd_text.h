#pragma once
// The main window's parts that need no window: the texts from the server as
// they are shown, the nickname label's width, the engine label, the home
// notice's mark-up and the search of a language among the combo's items.

#include <string>
#include <vector>

// A text from the server (nickname, notice title) as a one-line label shows
// it: control characters and the format characters of bidirectional text
// (embeddings, overrides, isolates) are not shown. A terminal's colour sequence
// (escape, "[", parameters, a final letter) goes whole; a run of line breaks
// and tabs between two shown characters becomes one space.
std::wstring VisibleText(const std::wstring& text);

// Width of the nickname label: one font size per UTF-16 unit, plus 12.
int NickLabelWidth(const std::wstring& nickname, int fontSize);

// The engine button's text for a Conf::engine value.
std::wstring EngineLabelText(const std::string& engine);

// The notice as a white link in the library's mark-up. The title and the
// address are narrow texts of the ANSI code page; the font's name is written
// as wide text, so that it stays right whatever that code page is. Braces of
// the server's texts never act as mark-up, and the title is shown as
// VisibleText.
std::wstring HomeNoticeMarkup(const std::string& title, const std::string& url);

// The index of the first item whose code equals `code`, or 0 when none does.
// A null entry is an item that is not a language item: it is logged and
// skipped.
int FindLanguageItem(const std::vector<const wchar_t*>& itemCodes, const std::wstring& code);
