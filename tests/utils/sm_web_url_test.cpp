// Which addresses count as web addresses that the browser may be given.

#include "utils/sm_web_url.h"

#include <gtest/gtest.h>

#include <string>

#include "utils/sm_string.h"

namespace {

// A web address starts with http or https in any case followed by "://" and has a non-empty host.
// Empty authorities, a user with no host, a port with no host, and empty or unclosed brackets are
// refused. Leading spaces, backslashes instead of slashes and other schemes are refused. So is any
// double quote, C0 or C1 control character, DEL or embedded zero.
TEST(SmWebUrl, OnlyHttpAndHttpsAddressesWithAHostAreWebAddresses) {
    const struct {
        std::wstring url;
        bool web;
    } cases[] = {
        {L"http://example.com", true},
        {L"https://example.com/a?b=c#d", true},
        {L"HTTPS://Example.com/", true},  // the scheme in any case
        {L"HtTp://x", true},
        {L"https://user:pw@host:8080/p", true},
        {L"https://[::1]:8443/", true},
        {L"http://127.0.0.1:1/x", true},
        {L"https://例子.测试/下载/安装.exe", true},
        {L"https://example.com/a b", true},  // inside the quoted argument a space is harmless
        {L"", false},
        {L"C:\\windows\\system32\\notepad.exe", false},
        {L"\\\\server\\share\\setup.exe", false},
        {L"notepad.exe", false},
        {L"file:///C:/windows/system32/winver.exe", false},
        {L"FILE://c:/x", false},
        {L"smtest://open", false},
        {L"javascript:alert(1)", false},
        {L"mailto:a@example.com", false},
        {L"ms-settings:", false},
        {L"httpx://example.com", false},
        {L"www.example.com", false},
        {L"//example.com", false},
        {L" https://example.com", false},
        {L"http:/example.com", false},
        {L"http:example.com", false},
        {L"https:\\\\example.com", false},
        {L"http://", false},  // no host
        {L"https:///path", false},
        {L"http://user@/x", false},
        {L"http://:80/", false},
        {L"https://[]/", false},
        {L"https://[::1", false},
        {L"https://\\\\server\\share", false},
        {L"https://example.com/\" --new-window \"file:///C:/", false},  // would end the quoted argument
        {L"https://example.com/\r\nx", false},
        {L"https://example.com/\x01", false},
        {L"https://example.com/\x7F", false},
        {L"https://example.com/\x85", false},
        {std::wstring(L"https://example.com/\0x", 22), false},
    };
    // Converted to UTF-8 so the failing address prints readably.
    for (const auto& c : cases) EXPECT_EQ(sm::IsWebUrl(c.url), c.web) << sm::ToUtf8(c.url);
}

}  // namespace
