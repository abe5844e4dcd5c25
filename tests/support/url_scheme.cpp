#include "tests/support/url_scheme.h"

#include <windows.h>

#include "utils/sm_env.h"

namespace sm_test {

namespace {

bool SetValue(HKEY root, const std::wstring& subkey, const wchar_t* name, const std::wstring& value) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, subkey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const LONG rc = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

bool KeyExists(HKEY root, const std::wstring& subkey) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subkey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

bool RegisterScheme(HKEY root, const std::wstring& base, const std::wstring& scheme, const std::wstring& command) {
    return SetValue(root, base, nullptr, L"URL:" + scheme) && SetValue(root, base, L"URL Protocol", L"") &&
           SetValue(root, base + L"\\shell\\open\\command", nullptr, command);
}

std::wstring UserKey(const std::wstring& scheme) { return L"Software\\Classes\\" + scheme; }

}  // namespace

// The per-user classes are the place for it; a registry that does not show
// them in HKEY_CLASSES_ROOT (Wine's) gets the scheme there directly.
PrivateUrlScheme::PrivateUrlScheme(const std::wstring& scheme, const std::wstring& output) : scheme_(scheme) {
    const std::wstring command = L"\"" + sm::ExeDir() + L"\\url_recorder.exe\" \"" + output + L"\" \"%1\"";
    ok_ = RegisterScheme(HKEY_CURRENT_USER, UserKey(scheme_), scheme_, command);
    if (ok_ && !KeyExists(HKEY_CLASSES_ROOT, scheme_)) {
        ok_ = RegisterScheme(HKEY_CLASSES_ROOT, scheme_, scheme_, command);
    }
}

PrivateUrlScheme::~PrivateUrlScheme() {
    RegDeleteTreeW(HKEY_CURRENT_USER, UserKey(scheme_).c_str());
    if (KeyExists(HKEY_CLASSES_ROOT, scheme_)) RegDeleteTreeW(HKEY_CLASSES_ROOT, scheme_.c_str());
}

}  // namespace sm_test
