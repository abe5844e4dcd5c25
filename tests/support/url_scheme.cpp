#include "tests/support/url_scheme.h"

#include <windows.h>

#include "utils/sm_env.h"

namespace sm_test {

namespace {

// Where a taken-over scheme's own command waits to be put back. Kept in the
// registry, so that a test that ended before putting it back has it put back
// by the next one instead of keeping the recorder for good.
constexpr wchar_t kSavedCommand[] = L"SunmereTestSavedCommand";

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

bool GetValue(HKEY root, const std::wstring& subkey, const wchar_t* name, std::wstring& value) {
    wchar_t buffer[2048];
    DWORD size = sizeof(buffer);
    if (RegGetValueW(root, subkey.c_str(), name, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, buffer,
                     &size) != ERROR_SUCCESS) {
        return false;
    }
    value = buffer;
    return true;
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
std::wstring CommandKey(const std::wstring& scheme) { return scheme + L"\\shell\\open\\command"; }

}  // namespace

// The per-user classes are the place for a private scheme; a registry that
// does not show them in HKEY_CLASSES_ROOT (Wine's) gets the scheme there
// directly. An existing scheme is taken over where it is.
PrivateUrlScheme::PrivateUrlScheme(const std::wstring& scheme, const std::wstring& output) : scheme_(scheme) {
    const std::wstring command = L"\"" + sm::ExeDir() + L"\\url_recorder.exe\" \"" + output + L"\" \"%1\"";
    if (KeyExists(HKEY_CLASSES_ROOT, CommandKey(scheme_))) {
        ok_ = takenOver_ = TakeOver(command);
        return;
    }
    ok_ = RegisterScheme(HKEY_CURRENT_USER, UserKey(scheme_), scheme_, command);
    if (ok_ && !KeyExists(HKEY_CLASSES_ROOT, scheme_)) {
        ok_ = RegisterScheme(HKEY_CLASSES_ROOT, scheme_, scheme_, command);
    }
}

PrivateUrlScheme::~PrivateUrlScheme() {
    if (takenOver_) {
        GiveBack();
        return;
    }
    RegDeleteTreeW(HKEY_CURRENT_USER, UserKey(scheme_).c_str());
    if (KeyExists(HKEY_CLASSES_ROOT, scheme_)) RegDeleteTreeW(HKEY_CLASSES_ROOT, scheme_.c_str());
}

bool PrivateUrlScheme::TakeOver(const std::wstring& command) {
    std::wstring own;
    if (!GetValue(HKEY_CLASSES_ROOT, scheme_, kSavedCommand, own)) {
        if (!GetValue(HKEY_CLASSES_ROOT, CommandKey(scheme_), nullptr, own)) return false;
        if (!SetValue(HKEY_CLASSES_ROOT, scheme_, kSavedCommand, own)) return false;
    }
    return SetValue(HKEY_CLASSES_ROOT, CommandKey(scheme_), nullptr, command);
}

void PrivateUrlScheme::GiveBack() {
    std::wstring own;
    if (!GetValue(HKEY_CLASSES_ROOT, scheme_, kSavedCommand, own)) return;
    if (SetValue(HKEY_CLASSES_ROOT, CommandKey(scheme_), nullptr, own)) {
        RegDeleteKeyValueW(HKEY_CLASSES_ROOT, scheme_.c_str(), kSavedCommand);
    }
}

}  // namespace sm_test
