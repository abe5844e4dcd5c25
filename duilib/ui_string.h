#pragma once
// CDuiString: the library's text type, a thin value wrapper over a UTF-16
// std::wstring with the Win32-style accessors the windows use.

#include <windows.h>

#include <string>

namespace DuiLib {

class CDuiString {
  public:
    CDuiString() = default;
    CDuiString(LPCWSTR text);  // null gives an empty string
    CDuiString(LPCWSTR text, int length);
    CDuiString(const std::wstring& text) : text_(text) {}
    CDuiString(std::wstring&& text) : text_(std::move(text)) {}

    LPCWSTR GetData() const { return text_.c_str(); }
    int GetLength() const { return static_cast<int>(text_.size()); }
    bool IsEmpty() const { return text_.empty(); }
    void Empty() { text_.clear(); }
    const std::wstring& Str() const { return text_; }
    operator LPCWSTR() const { return text_.c_str(); }
    wchar_t GetAt(int index) const;

    // <0, 0 or >0 as wcscmp; a null text compares as the empty text.
    int Compare(LPCWSTR text) const;
    int CompareNoCase(LPCWSTR text) const;

    CDuiString& operator=(LPCWSTR text);
    CDuiString& operator+=(const CDuiString& text);
    CDuiString& operator+=(LPCWSTR text);
    CDuiString& operator+=(wchar_t ch);

    bool operator==(LPCWSTR text) const { return Compare(text) == 0; }
    bool operator!=(LPCWSTR text) const { return Compare(text) != 0; }
    bool operator==(const CDuiString& text) const { return text_ == text.text_; }
    bool operator!=(const CDuiString& text) const { return text_ != text.text_; }

  private:
    std::wstring text_;
};

CDuiString operator+(const CDuiString& a, const CDuiString& b);
CDuiString operator+(const CDuiString& a, LPCWSTR b);
CDuiString operator+(LPCWSTR a, const CDuiString& b);

}  // namespace DuiLib
