/*
 * Reads the machine's board, processor, video controllers and operating system from WMI into one
 * HardwareInfo record, and formats that record as two report texts. ReadHardwareInfo takes its
 * query as a parameter, so the record can be built from any source of rows. The process-wide
 * record is filled from the ROOT\CIMV2 namespace during static initialisation. The parameterless
 * BrandModel and OSVersion only read that record.
 */
#include "utils/sm_hardware.h"

#include <cstddef>

#include "utils/sm_string.h"

namespace sm {

namespace {

const wchar_t kNull[] = L"(null)";

// A missing row and a row with a null value both become "(null)", so a class that returns fewer
// rows than asked for still yields a text.
std::wstring Field(const WmiRows& rows, size_t row) {
    if (row >= rows.size() || !rows[row]) return kNull;
    return *rows[row];
}

// With no '|', find returns npos and substr keeps the whole text.
std::wstring CutAtBar(const std::wstring& name) { return name.substr(0, name.find(L'|')); }

HardwareInfo ReadFromWmi() {
    return ReadHardwareInfo([](const std::wstring& wmi_class, const std::wstring& property) {
        return WmiQuery(wmi_class, property, L"ROOT\\CIMV2");
    });
}

// Built before the program's entry function runs; never changed afterwards.
const HardwareInfo kHardwareInfo = ReadFromWmi();

}  // namespace

HardwareInfo ReadHardwareInfo(const HardwareQuery& query) {
    HardwareInfo info;
    info.board_product = Field(query(L"Win32_BaseBoard", L"Product"), 0);
    info.processor_name = Field(query(L"Win32_Processor", L"Name"), 0);

    const WmiRows names = query(L"Win32_VideoController", L"Name");
    const WmiRows drivers = query(L"Win32_VideoController", L"DriverVersion");
    // The names drive the loop: a controller whose DriverVersion row is missing or null gets
    // "(null)" as its version, and surplus driver rows are ignored.
    for (size_t i = 0; i < names.size(); ++i) {
        info.video_controllers.push_back({Field(names, i), Field(drivers, i)});
    }

    info.os_version = Field(query(L"Win32_OperatingSystem", L"Version"), 0);
    info.os_name = CutAtBar(Field(query(L"Win32_OperatingSystem", L"Name"), 0));
    info.os_architecture = Field(query(L"Win32_OperatingSystem", L"OSArchitecture"), 0);
    return info;
}

std::string BrandModel(const HardwareInfo& info) {
    std::wstring text = info.processor_name + L" + " + info.board_product;
    for (const VideoController& video : info.video_controllers) {
        text += L" + " + video.name + L"(" + video.driver_version + L")";
    }
    return ToString(text);
}

std::string OSVersion(const HardwareInfo& info) {
    return ToString(info.os_name + L" " + info.os_architecture + L" " + info.os_version);
}

std::string BrandModel() { return BrandModel(kHardwareInfo); }

std::string OSVersion() { return OSVersion(kHardwareInfo); }

}  // namespace sm
