/*
 * Finds the executable's folder and its log folder, and keeps per-run facts (device id, version,
 * the API query) in one lazily built state behind a recursive mutex. ServerUrl builds the query on
 * first use through ServerQuery, which calls VersionNumber and DeviceId while the lock is held;
 * later calls reuse the cached query. ExeDir and LogDir report failures to the debugger output,
 * not the log. OSDpi looks its system call up at run time and falls back to 96.
 */
#include "utils/sm_env.h"

#include <windows.h>
#include <shlwapi.h>
#include <winver.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "utils/sm_log.h"
#include "utils/sm_string.h"
#include "utils/sm_uuid.h"

namespace sm {

std::wstring ExeDir() {
    // 32768 wide characters hold the longest path Windows accepts, so the module name is not cut
    // short.
    std::vector<wchar_t> path(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) {
        const std::string line = "GetModuleFileNameW failed with " + std::to_string(n) + ", last error " +
                                 std::to_string(GetLastError()) + "\n";
        OutputDebugStringA(line.c_str());
        return std::wstring();
    }
    // Cuts the file name off in place at the last backslash; false when there was nothing to
    // remove.
    if (!PathRemoveFileSpecW(path.data())) {
        const std::string line = "PathRemoveFileSpec(\"" + ToString(path.data()) + "\") failed\n";
        OutputDebugStringA(line.c_str());
        return std::wstring();
    }
    return std::wstring(path.data());
}

std::wstring LogDir() {
    const std::wstring dir = ExeDir() + L"\\log";
    // An existing object of that name is returned without trying to create it; CreateDirectoryW
    // runs only when the attributes cannot be read.
    if (GetFileAttributesW(dir.c_str()) != INVALID_FILE_ATTRIBUTES || CreateDirectoryW(dir.c_str(), nullptr)) {
        return dir;
    }
    const std::string line =
        "CreateDirectory(" + ToString(dir) + ", NULL) failed, last error " + std::to_string(GetLastError()) + "\n";
    OutputDebugStringA(line.c_str());
    return std::wstring();
}

namespace {

constexpr char kRegKey[] = "SOFTWARE\\SunMere";
constexpr char kRegValue[] = "device_id";
// A stored value longer than this makes RegGetValueA fail, so a new id is made and written over
// it.
constexpr DWORD kDeviceIdBytes = 128;

// Everything below is reached only under `lock`. It is recursive because
// ServerUrl holds it while ServerQuery, VersionNumber and DeviceId take it again.
struct EnvState {
    std::recursive_mutex lock;
    std::string device_id;
    std::string query;
    int64_t version_number = 0;
    bool version_read = false;
    std::string version_text;
    std::string user_id;  // nothing sets it: the query always ends with "&uid="
};

// A function-local static, so it is built once even when threads race on the first call.
EnvState& State() {
    static EnvState state;
    return state;
}

// Built during static initialisation, before any thread can ask.
[[maybe_unused]] EnvState& env_state_at_start = State();

class RegKey {
  public:
    RegKey() = default;
    ~RegKey() {
        if (key_) RegCloseKey(key_);
    }
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;

    HKEY* Receive() { return &key_; }
    HKEY Get() const { return key_; }

  private:
    HKEY key_ = nullptr;
};

// The API server's base address: the deployment's default unless the
// environment variable SUNMERE_API_BASE names another one for this run.
std::string ApiBase() {
    const DWORD size = GetEnvironmentVariableA("SUNMERE_API_BASE", nullptr, 0);
    // The size counts the terminating zero: 0 means unset, 1 means empty, and "x" gives 2.
    if (size <= 1) return SUNMERE_API_BASE_DEFAULT;
    std::string value(size, '\0');
    const DWORD n = GetEnvironmentVariableA("SUNMERE_API_BASE", value.data(), size);
    // The returned length excludes the zero; a value as long as the buffer means the variable
    // changed between the two calls.
    if (n == 0 || n >= size) return SUNMERE_API_BASE_DEFAULT;
    value.resize(n);
    return value;
}

}  // namespace

std::string DeviceId() {
    EnvState& env = State();
    std::lock_guard<std::recursive_mutex> guard(env.lock);
    // Only a non-empty id is cached, so after a failure every call tries the registry again.
    if (!env.device_id.empty()) return env.device_id;

    RegKey key;
    const LSTATUS created = RegCreateKeyExA(HKEY_CURRENT_USER, kRegKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                                            key.Receive(), nullptr);
    if (created != ERROR_SUCCESS) {
        SM_LOG_ERROR("RegCreateKeyExA failed with {}, last error {}", created, GetLastError());
        return env.device_id;
    }

    // Any of the three string types; RRF_NOEXPAND is required with
    // RRF_RT_REG_EXPAND_SZ (without it every read fails with ERROR_INVALID_PARAMETER).
    char buffer[kDeviceIdBytes] = {};
    DWORD size = sizeof(buffer);
    const LSTATUS read =
        RegGetValueA(key.Get(), nullptr, kRegValue,
                     RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_RT_REG_MULTI_SZ | RRF_NOEXPAND, nullptr, buffer, &size);
    if (read == ERROR_SUCCESS) {
        // strnlen stops at the buffer's end if no zero was read; for a multi-string value only the
        // first string is kept.
        env.device_id.assign(buffer, strnlen(buffer, sizeof(buffer)));
        return env.device_id;
    }
    SM_LOG_ERROR("RegGetValueA failed with {}, last error {}", read, GetLastError());

    // The new id stays cached even when storing it fails, so this run keeps it while the next run
    // makes another.
    if (!UuidGenWithoutDash(env.device_id)) {
        SM_LOG_WARN("sm::UuidGenWithoutDash failed");
        return env.device_id;
    }
    const LSTATUS stored = RegSetKeyValueA(key.Get(), nullptr, kRegValue, REG_SZ, env.device_id.c_str(),
                                           static_cast<DWORD>(env.device_id.size() + 1));
    if (stored != ERROR_SUCCESS) {
        SM_LOG_ERROR("RegSetKeyValueA failed with {}, last error {}", stored, GetLastError());
    }
    return env.device_id;
}

int64_t VersionNumber() {
    EnvState& env = State();
    std::lock_guard<std::recursive_mutex> guard(env.lock);
    // version_read is set only after a full read, so a failed read returns 0 and is retried on the
    // next call.
    if (env.version_read) return env.version_number;

    char path[1024] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof(path));
    // A result equal to the buffer size means the path was cut short.
    if (n == 0 || n == sizeof(path)) {
        SM_LOG_ERROR("GetModuleFileNameA failed with {}, last error {}", n, GetLastError());
        return env.version_number;
    }
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &handle);
    std::unique_ptr<char[]> info(new (std::nothrow) char[size]);
    if (!info) {
        SM_LOG_ERROR("create info {} failed, no enough memory", size);
        return env.version_number;
    }
    if (!GetFileVersionInfoA(path, 0, size, info.get())) {
        SM_LOG_ERROR("GetFileVersionInfoA failed, last error {}", GetLastError());
        return env.version_number;
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixed_size = 0;
    if (!VerQueryValueA(info.get(), "\\", reinterpret_cast<void**>(&fixed), &fixed_size) || !fixed ||
        fixed_size < sizeof(VS_FIXEDFILEINFO)) {
        SM_LOG_ERROR("VerQueryValueA failed");
        return env.version_number;
    }
    env.version_number = static_cast<int64_t>(HIWORD(fixed->dwProductVersionMS)) * 1000000 +
                         static_cast<int64_t>(LOWORD(fixed->dwProductVersionMS)) * 1000 +
                         static_cast<int64_t>(HIWORD(fixed->dwProductVersionLS));
    env.version_read = true;
    return env.version_number;
}

std::string VersionString() {
    EnvState& env = State();
    std::lock_guard<std::recursive_mutex> guard(env.lock);
    // The text is cached even for a version of 0, which gives "0.0.0" for the rest of the run;
    // 2005013 gives "2.5.13".
    if (!env.version_text.empty()) return env.version_text;
    const int64_t n = VersionNumber();
    env.version_text =
        std::to_string(n / 1000000) + "." + std::to_string(n % 1000000 / 1000) + "." + std::to_string(n % 1000);
    return env.version_text;
}

void ServerQuery() {
    EnvState& env = State();
    std::lock_guard<std::recursive_mutex> guard(env.lock);
    const int64_t version = VersionNumber();
    const std::string device_id = DeviceId();
    env.query =
        "?version=" + std::to_string(version) + "&channel=" + "default" + "&u=" + device_id + "&uid=" + env.user_id;
}

std::string ServerUrl(const std::string& path) {
    EnvState& env = State();
    std::lock_guard<std::recursive_mutex> guard(env.lock);
    // Built once per run: a device id or version read successfully only later does not reach the
    // query.
    if (env.query.empty()) ServerQuery();
    std::string url = ApiBase();
    // "login" and "/login" both give base + "/login" + query; an empty path gives base + "/" +
    // query.
    if (path.empty() || path.front() != '/') url += "/";
    return url + path + env.query;
}

unsigned OSDpi() {
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (!user32) {
        SM_LOG_ERROR("GetModuleHandle for user32.dll failed, last error is {}", GetLastError());
        return 96;
    }
    // Looked up by name, so the program still starts where user32 does not export this function.
    const FARPROC proc = GetProcAddress(user32, "GetSystemDpiForProcess");
    if (!proc) {
        SM_LOG_ERROR("GetSystemDpiForProcess for GetDpiForWindow failed, last error is {}", GetLastError());
        return 96;
    }
    using GetSystemDpiForProcessFn = UINT(WINAPI*)(HANDLE);
    const auto get_dpi = reinterpret_cast<GetSystemDpiForProcessFn>(reinterpret_cast<void*>(proc));
    return get_dpi(GetCurrentProcess());
}

}  // namespace sm
