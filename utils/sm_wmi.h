#pragma once
// One-property queries of Windows Management Instrumentation.

#include <optional>
#include <string>
#include <vector>

namespace sm {

// One entry per answer row; std::nullopt for a row whose property has no value.
using WmiRows = std::vector<std::optional<std::wstring>>;

// "SELECT <property> FROM <wmi_class>" in the namespace `name_space`
// ("ROOT\CIMV2"). An answer without rows gives one null entry; a query that
// fails at any step gives no entries at all. Initialises COM (multithreaded)
// on the calling thread and uninitialises it again before returning.
WmiRows WmiQuery(const std::wstring& wmi_class, const std::wstring& property, const std::wstring& name_space);

}  // namespace sm
