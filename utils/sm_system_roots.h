#pragma once
// The Windows ROOT store's authorities that may sign a server's certificate.

#include <string>
#include <vector>

namespace sm {

// DER encodings of the ROOT store's certificates that pass the same checks as
// libcurl's import of the native store: within their validity period now,
// allowed to sign certificates when they carry a key usage, and good for
// server authentication by their enhanced key usage (or good for every use).
// Empty when the store cannot be opened.
std::vector<std::string> SystemServerRoots();

}  // namespace sm
