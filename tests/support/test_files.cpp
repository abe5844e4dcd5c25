/*
 * File helpers built on standard streams and Win32 calls that take UTF-16 paths. RemoveTree and
 * CopyTree recurse over the entry names that ListDir returns, skipping "." and "..". Lines splits
 * text so tests can compare file contents line by line.
 */
#include "tests/support/test_files.h"

#include <windows.h>

#include <fstream>
#include <sstream>

namespace sm_test {

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFileBytes(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool RemoveTree(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A path that does not exist counts as already removed.
    if (attributes == INVALID_FILE_ATTRIBUTES) return true;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return DeleteFileW(path.c_str()) != 0;
    for (const std::wstring& name : ListDir(path, L"*")) {
        // Failures below are not tracked here, but RemoveDirectoryW then fails on a folder that is
        // not empty, so the result still reports anything left behind.
        if (name != L"." && name != L"..") RemoveTree(path + L"\\" + name);
    }
    return RemoveDirectoryW(path.c_str()) != 0;
}

bool CopyTree(const std::wstring& from, const std::wstring& to) {
    const DWORD attributes = GetFileAttributesW(from.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return CopyFileW(from.c_str(), to.c_str(), FALSE) != 0;
    // An existing target folder is reused, and CopyFileW with FALSE overwrites the files already
    // in it.
    if (!CreateDirectoryW(to.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    bool copied = true;
    for (const std::wstring& name : ListDir(from, L"*")) {
        // copied goes last, so one failure does not stop the remaining entries from being copied.
        if (name != L"." && name != L"..") copied = CopyTree(from + L"\\" + name, to + L"\\" + name) && copied;
    }
    return copied;
}

std::vector<std::wstring> ListDir(const std::wstring& dir, const std::wstring& pattern) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW((dir + L"\\" + pattern).c_str(), &data);
    // A missing folder or no matching entry gives an empty list.
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        names.emplace_back(data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Dropping the CR makes CRLF text split like LF text. A last line without a line end is
        // still returned, and a final line end adds no empty line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace sm_test
