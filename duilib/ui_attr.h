#pragma once
// Parsing of attribute values of the skin mark-up: rectangles and sizes
// ("l,t,r,b", "cx,cy"), colours ("#AARRGGBB", "#RRGGBB") and flags ("true").

#include <windows.h>

#include <functional>
#include <string>

namespace DuiLib {

// Missing numbers stay 0; text after a number that is not a comma ends the list.
RECT ParseRect(LPCWSTR value);
SIZE ParseSize(LPCWSTR value);
// "#RRGGBB" is opaque; "#AARRGGBB" keeps its alpha; anything else is 0.
DWORD ParseColor(LPCWSTR value);
bool ParseBool(LPCWSTR value);
int ParseInt(LPCWSTR value);

// Calls `each` for every name="value" (or name='value') pair of a list
// separated by white space; stops at the first thing that is not such a pair.
void ForEachAttribute(LPCWSTR list, const std::function<void(const std::wstring&, const std::wstring&)>& each);

}  // namespace DuiLib
