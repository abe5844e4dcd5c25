#pragma once
// The computer this copy runs on, as the translation report names it: read
// from WMI once, during static initialisation, and read-only afterwards.

#include <functional>
#include <string>
#include <vector>

#include "utils/sm_wmi.h"

namespace sm {

struct VideoController {
    std::wstring name;
    std::wstring driver_version;
};

// Every text is "(null)" where WMI gave no value.
struct HardwareInfo {
    std::wstring board_product;
    std::wstring processor_name;
    std::vector<VideoController> video_controllers;  // in WMI's order
    std::wstring os_version;
    std::wstring os_name;  // cut before its first '|'
    std::wstring os_architecture;
};

// Answers one query of the "ROOT\CIMV2" namespace: class, then property.
using HardwareQuery = std::function<WmiRows(const std::wstring& wmi_class, const std::wstring& property)>;

// Runs the seven queries in their order and builds the record from the answers.
HardwareInfo ReadHardwareInfo(const HardwareQuery& query);

// Processor + " + " + board, then " + " + name + "(" + driver version + ")"
// per video controller; ANSI code page.
std::string BrandModel(const HardwareInfo& info);
// OS name + " " + architecture + " " + version; ANSI code page.
std::string OSVersion(const HardwareInfo& info);

// The same texts of the process-wide record.
std::string BrandModel();
std::string OSVersion();

}  // namespace sm
