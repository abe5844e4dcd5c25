/*
 * Implements CDuiString over its std::wstring, treating a null LPCWSTR as the empty text in
 * constructors, comparisons, assignment and appends.
 */
#include "duilib/ui_string.h"

#include <cwchar>

namespace DuiLib {

CDuiString::CDuiString(LPCWSTR text) {
    if (text) text_ = text;
}

CDuiString::CDuiString(LPCWSTR text, int length) {
    if (!text) return;
    if (length < 0) {
        text_ = text;
    } else {
        // The string ends at the first null within the first `length` units. A negative length
        // takes the whole null-terminated text.
        text_.assign(text, wcsnlen(text, static_cast<size_t>(length)));
    }
}

wchar_t CDuiString::GetAt(int index) const {
    // An index out of range, negative included, gives L'\0' rather than failing.
    if (index < 0 || index >= GetLength()) return L'\0';
    return text_[static_cast<size_t>(index)];
}

int CDuiString::Compare(LPCWSTR text) const { return wcscmp(text_.c_str(), text ? text : L""); }

int CDuiString::CompareNoCase(LPCWSTR text) const { return _wcsicmp(text_.c_str(), text ? text : L""); }

CDuiString& CDuiString::operator=(LPCWSTR text) {
    if (text) {
        text_ = text;
    } else {
        text_.clear();
    }
    return *this;
}

CDuiString& CDuiString::operator+=(const CDuiString& text) {
    text_ += text.text_;
    return *this;
}

CDuiString& CDuiString::operator+=(LPCWSTR text) {
    if (text) text_ += text;
    return *this;
}

CDuiString& CDuiString::operator+=(wchar_t ch) {
    text_ += ch;
    return *this;
}

CDuiString operator+(const CDuiString& a, const CDuiString& b) { return CDuiString(a.Str() + b.Str()); }

CDuiString operator+(const CDuiString& a, LPCWSTR b) {
    CDuiString out(a);
    out += b;
    return out;
}

CDuiString operator+(LPCWSTR a, const CDuiString& b) {
    CDuiString out(a);
    out += b;
    return out;
}

}  // namespace DuiLib
