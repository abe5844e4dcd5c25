/*
 * Checks the hardware and system description texts against WMI, which the helper Instances reads
 * on its own by enumerating class instances through raw COM calls. Instances opens multithreaded
 * COM, connects to ROOT\CIMV2, maps each requested property of every instance to its text, and
 * then uninitialises COM. The WmiQuery tests compare row count and order with that enumeration.
 * FromAnswers drives ReadHardwareInfo with a table of scripted answers, so that BrandModel and
 * OSVersion can be checked against fixed texts without reading the machine.
 */
#include "utils/sm_hardware.h"

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>
#include <wbemidl.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "utils/sm_string.h"
#include "utils/sm_wmi.h"

namespace {

using Instance = std::map<std::wstring, std::wstring>;

// Every instance of a class with the named properties ("(null)" where one has
// no text), read by enumerating the instances rather than through a query.
std::vector<Instance> Instances(const wchar_t* wmi_class, const std::vector<std::wstring>& properties) {
    std::vector<Instance> result;
    // A failed initialisation, such as a thread already in another COM mode, gives no instances,
    // so the callers' non-empty assertions fail instead of reading through the wrong apartment.
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return result;
    IWbemLocator* locator = nullptr;
    IWbemServices* services = nullptr;
    IEnumWbemClassObject* instances = nullptr;
    BSTR ns = SysAllocString(L"ROOT\\CIMV2");
    BSTR cls = SysAllocString(wmi_class);
    // The calls short-circuit in order, and only the pointers that were set get released below.
    if (SUCCEEDED(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                                   reinterpret_cast<void**>(&locator))) &&
        SUCCEEDED(locator->ConnectServer(ns, nullptr, nullptr, nullptr, 0, nullptr, nullptr, &services)) &&
        SUCCEEDED(services->CreateInstanceEnum(cls, 0, nullptr, &instances))) {
        IWbemClassObject* object = nullptr;
        ULONG n = 0;
        // At the end of the enumeration, Next returns a success code with n set to 0, so it is the
        // n check that ends the loop.
        while (SUCCEEDED(instances->Next(WBEM_INFINITE, 1, &object, &n)) && n == 1) {
            Instance instance;
            for (const std::wstring& property : properties) {
                VARIANT v;
                VariantInit(&v);
                // The result of Get goes unchecked. A missing property or a null value leaves v as
                // VT_EMPTY, which the next line turns into "(null)".
                object->Get(property.c_str(), 0, &v, nullptr, nullptr);
                // Values that are not text, such as numbers, also become "(null)", which is the
                // marker the expected strings use.
                instance[property] = v.vt == VT_BSTR ? std::wstring(v.bstrVal) : L"(null)";
                VariantClear(&v);
            }
            result.push_back(instance);
            object->Release();
        }
    }
    // Released in the reverse order of creation.
    if (instances) instances->Release();
    if (services) services->Release();
    if (locator) locator->Release();
    SysFreeString(cls);
    SysFreeString(ns);
    // Balances the successful CoInitializeEx, whether it returned S_OK or S_FALSE.
    CoUninitialize();
    return result;
}

TEST(WmiQuery, GivesOneRowPerInstanceAndLeavesTheThreadWithoutCom) {
    const std::vector<Instance> expected = Instances(L"Win32_VideoController", {L"Name"});
    ASSERT_FALSE(expected.empty());
    const sm::WmiRows rows = sm::WmiQuery(L"Win32_VideoController", L"Name", L"ROOT\\CIMV2");
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_TRUE(rows[i].has_value());
        // Compared index by index, so WmiQuery must keep the enumeration order.
        EXPECT_EQ(*rows[i], expected[i].at(L"Name"));
    }
    // Apartment-threaded COM can be initialised afresh: the query uninitialised its own.
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // S_OK rather than S_FALSE proves no COM was left on the thread. RPC_E_CHANGED_MODE would show
    // that multithreaded COM was left behind.
    EXPECT_EQ(hr, S_OK);
    if (SUCCEEDED(hr)) CoUninitialize();
}

TEST(WmiQuery, UnknownNamespaceGivesNoRows) {
    // A namespace that cannot be connected gives an empty list, not a row without a value.
    EXPECT_TRUE(sm::WmiQuery(L"Win32_Processor", L"Name", L"ROOT\\NoSuchNamespace").empty());
}

TEST(HardwareInfo, BrandModelIsWhatWmiReports) {
    const std::vector<Instance> cpu = Instances(L"Win32_Processor", {L"Name"});
    const std::vector<Instance> board = Instances(L"Win32_BaseBoard", {L"Product"});
    const std::vector<Instance> video = Instances(L"Win32_VideoController", {L"Name", L"DriverVersion"});
    ASSERT_FALSE(cpu.empty());
    ASSERT_FALSE(board.empty());
    // Only the first processor and the first board are used. Each adapter then adds " +
    // Name(DriverVersion)", for example "CPU + Board + GPU(1.2)".
    std::wstring expected = cpu[0].at(L"Name") + L" + " + board[0].at(L"Product");
    for (const Instance& adapter : video) {
        expected += L" + " + adapter.at(L"Name") + L"(" + adapter.at(L"DriverVersion") + L")";
    }
    EXPECT_EQ(sm::BrandModel(), sm::ToString(expected));
}

TEST(HardwareInfo, OSVersionIsWhatWmiReportsWithTheNameCutAtTheBar) {
    const std::vector<Instance> os = Instances(L"Win32_OperatingSystem", {L"Name", L"OSArchitecture", L"Version"});
    ASSERT_EQ(os.size(), 1u);
    const std::wstring name = os[0].at(L"Name");
    // Without a bar, find gives npos and substr would keep the whole name, so the cut would not be
    // exercised at all.
    ASSERT_NE(name.find(L'|'), std::wstring::npos) << "the system reports its boot paths after the name";
    const std::wstring expected =
        name.substr(0, name.find(L'|')) + L" " + os[0].at(L"OSArchitecture") + L" " + os[0].at(L"Version");
    EXPECT_EQ(sm::OSVersion(), sm::ToString(expected));
}

// Answers keyed "class.property"; a missing key is a failed query (no rows).
sm::HardwareInfo FromAnswers(const std::map<std::wstring, sm::WmiRows>& answers) {
    return sm::ReadHardwareInfo([&answers](const std::wstring& wmi_class, const std::wstring& property) {
        const auto it = answers.find(wmi_class + L"." + property);
        // An empty WmiRows stands for a failed query. It differs from a single row holding
        // nullopt.
        return it == answers.end() ? sm::WmiRows() : it->second;
    });
}

TEST(HardwareInfo, AnswersMakeTheDocumentedTexts) {
    // One row with no value: the query answered, but the property was null.
    const sm::WmiRows none{std::nullopt};
    const std::map<std::wstring, sm::WmiRows> full = {
        {L"Win32_BaseBoard.Product", {L"B450M-A"}},
        {L"Win32_Processor.Name", {L"AMD Ryzen 5 3600 6-Core Processor"}},
        {L"Win32_VideoController.Name", {L"GPU One", L"GPU Two"}},
        {L"Win32_VideoController.DriverVersion", {L"1.2", L"3.4"}},
        {L"Win32_OperatingSystem.Version", {L"10.0.19045"}},
        {L"Win32_OperatingSystem.Name", {L"Microsoft Windows 10 Pro|D:\\WINDOWS|\\Device\\Harddisk0\\Partition2"}},
        {L"Win32_OperatingSystem.OSArchitecture", {L"64-bit"}},
    };
    // The full answers with some replaced; an empty list stands for a failed query.
    using Answers = std::map<std::wstring, sm::WmiRows>;
    // Starts from full, erases each key whose replacement is empty (a failed query) and overwrites
    // the rest.
    auto with = [&full](const Answers& changes) {
        Answers answers = full;
        for (const auto& [key, rows] : changes) {
            if (rows.empty())
                answers.erase(key);
            else
                answers[key] = rows;
        }
        return answers;
    };
    struct Case {
        const char* what;
        Answers answers;
        std::string brand_model;
        std::string os_version;
    };
    const std::string cpu_board = "AMD Ryzen 5 3600 6-Core Processor + B450M-A";
    const std::string os = "Microsoft Windows 10 Pro 64-bit 10.0.19045";
    // The number of adapters follows the Name rows. A missing driver row gives "GPU Two((null))".
    // A failed Name query drops the adapter part, while a single null Name row still adds one
    // "(null)((null))" adapter.
    const Case cases[] = {
        {"two adapters in order", full, cpu_board + " + GPU One(1.2) + GPU Two(3.4)", os},
        {"null board", with({{L"Win32_BaseBoard.Product", none}}),
         "AMD Ryzen 5 3600 6-Core Processor + (null) + GPU One(1.2) + GPU Two(3.4)", os},
        {"fewer driver rows", with({{L"Win32_VideoController.DriverVersion", {L"1.2"}}}),
         cpu_board + " + GPU One(1.2) + GPU Two((null))", os},
        {"adapter query failed", with({{L"Win32_VideoController.Name", {}}}), cpu_board, os},
        {"adapter answers without rows",
         with({{L"Win32_VideoController.Name", none}, {L"Win32_VideoController.DriverVersion", none}}),
         cpu_board + " + (null)((null))", os},
        {"name without bar", with({{L"Win32_OperatingSystem.Name", {L"Windows"}}}),
         cpu_board + " + GPU One(1.2) + GPU Two(3.4)", "Windows 64-bit 10.0.19045"},
        {"nothing answers", {}, "(null) + (null)", "(null) (null) (null)"},
    };
    for (const Case& c : cases) {
        const sm::HardwareInfo info = FromAnswers(c.answers);
        // The case's label goes with every failure so the failing row can be found.
        EXPECT_EQ(sm::BrandModel(info), c.brand_model) << c.what;
        EXPECT_EQ(sm::OSVersion(info), c.os_version) << c.what;
    }
}

}  // namespace
