#pragma once
// Parsing of attribute values of the skin mark-up: rectangles and sizes
// ("l,t,r,b", "cx,cy"), colours ("#AARRGGBB", "#RRGGBB") and flags ("true").

#include <windows.h>

namespace DuiLib {

// Missing numbers stay 0; text after a number that is not a comma ends the list.
RECT ParseRect(LPCWSTR value);
SIZE ParseSize(LPCWSTR value);
// "#RRGGBB" is opaque; "#AARRGGBB" keeps its alpha; anything else is 0.
DWORD ParseColor(LPCWSTR value);
bool ParseBool(LPCWSTR value);
int ParseInt(LPCWSTR value);

}  // namespace DuiLib
