#pragma once
// Which addresses the program hands to the browser. An address that comes from
// outside (a server's notice link or download address) is opened with the
// shell, which starts a program for a path and a registered handler for any
// other scheme: only web addresses are safe to open.

#include <string>

namespace sm {

// True for an "http://" or "https://" address (the scheme in any case) that
// names a host and holds no control character and no double quote (which
// would end the quoted argument of the browser's command line).
bool IsWebUrl(const std::wstring& url);

}  // namespace sm
