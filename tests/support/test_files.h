#pragma once
// Small file helpers for tests (paths in UTF-16, contents as bytes).

#include <string>
#include <vector>

namespace sm_test {

std::string ReadFileBytes(const std::wstring& path);
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);
// Removes a file or a folder with everything below it; true when nothing is left.
bool RemoveTree(const std::wstring& path);
// Copies a file, or a folder with everything below it, to `to` (made when
// missing); true when everything was copied.
bool CopyTree(const std::wstring& from, const std::wstring& to);
// Names (not paths) of the entries of `dir` matching `pattern` ("*.log").
std::vector<std::wstring> ListDir(const std::wstring& dir, const std::wstring& pattern);
// Splits text into lines without their line ends.
std::vector<std::string> Lines(const std::string& text);

}  // namespace sm_test
