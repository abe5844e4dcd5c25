#include "utils/sm_env.h"

#include <windows.h>
#include <shlwapi.h>

#include <string>
#include <vector>

#include "utils/sm_string.h"

namespace sm {

std::wstring ExeDir() {
    std::vector<wchar_t> path(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) {
        const std::string line =
            "GetModuleFileNameW failed with " + std::to_string(n) + ", last error " + std::to_string(GetLastError()) + "\n";
        OutputDebugStringA(line.c_str());
        return std::wstring();
    }
    if (!PathRemoveFileSpecW(path.data())) {
        const std::string line = "PathRemoveFileSpec(\"" + ToString(path.data()) + "\") failed\n";
        OutputDebugStringA(line.c_str());
        return std::wstring();
    }
    return std::wstring(path.data());
}

std::wstring LogDir() {
    const std::wstring dir = ExeDir() + L"\\log";
    if (GetFileAttributesW(dir.c_str()) != INVALID_FILE_ATTRIBUTES || CreateDirectoryW(dir.c_str(), nullptr)) {
        return dir;
    }
    const std::string line =
        "CreateDirectory(" + ToString(dir) + ", NULL) failed, last error " + std::to_string(GetLastError()) + "\n";
    OutputDebugStringA(line.c_str());
    return std::wstring();
}

}  // namespace sm
