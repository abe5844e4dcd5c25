/*
 * Counts what the process holds: kernel handles, GDI objects, USER objects and the calling
 * thread's windows, each from the system's own count when it gives one. When GetProcessHandleCount
 * gives 0, handle values are probed one by one. When GetGuiResources is not implemented, GDI
 * objects are counted from the GDI handle table found through the PEB, and USER objects stay -1.
 * ToString formats the result for test messages.
 */
#include "tests/support/process_counts.h"

#include <winternl.h>

#include <cstdint>
#include <cstring>

namespace sm_test {

namespace {

// Largest kernel handle value probed when the system gives no count.
constexpr uintptr_t kHandleProbeLimit = 0x10000;
// One entry of the GDI handle table, as 64-bit Windows and Wine lay it out.
struct GdiTableEntry {
    uint64_t kernelObject;
    uint32_t owner;
    uint16_t unique;
    uint8_t type;  // 0: a free entry
    uint8_t flags;
    uint64_t userObject;
};
static_assert(sizeof(GdiTableEntry) == 24, "GDI table entry layout");
constexpr size_t kGdiTableEntries = 0x10000;
constexpr size_t kPebGdiTableOffset = 0xF8;  // 64-bit PEB

// Kernel handle values are multiples of 4, so each of them from 4 up to below the limit is tried.
// GetHandleInformation succeeds only for an open handle.
long ProbeHandles() {
    long count = 0;
    for (uintptr_t value = 4; value < kHandleProbeLimit; value += 4) {
        DWORD flags = 0;
        if (::GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++count;
    }
    return count;
}

long CountHandles() {
    DWORD count = 0;
    // A count of 0 is taken to mean the call did not count, and the probe runs instead.
    if (::GetProcessHandleCount(::GetCurrentProcess(), &count) && count != 0) return static_cast<long>(count);
    return ProbeHandles();
}

// The process environment block, through ntdll's process query.
const unsigned char* ProcessBlock() {
    using Query = LONG(WINAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    auto query =
        ntdll ? reinterpret_cast<Query>(reinterpret_cast<void*>(::GetProcAddress(ntdll, "NtQueryInformationProcess")))
              : nullptr;
    PROCESS_BASIC_INFORMATION info{};
    if (!query || query(::GetCurrentProcess(), ProcessBasicInformation, &info, sizeof(info), nullptr) != 0) {
        return nullptr;
    }
    return reinterpret_cast<const unsigned char*>(info.PebBaseAddress);
}

long CountGdiTableEntries() {
    const unsigned char* peb = ProcessBlock();
    if (!peb) return -1;
    const void* table = nullptr;
    // memcpy reads the pointer stored at that offset without casting the byte pointer.
    std::memcpy(&table, peb + kPebGdiTableOffset, sizeof(table));
    if (!table) return -1;
    const auto* entries = static_cast<const GdiTableEntry*>(table);
    long count = 0;
    // Every slot of the table is scanned; a slot counts as used when its type byte is nonzero.
    for (size_t i = 0; i < kGdiTableEntries; ++i) {
        if (entries[i].type != 0) ++count;
    }
    return count;
}

// Callback for the window enumerations: counter points at a long that each visited window
// increments, and returning TRUE keeps the enumeration going.
BOOL CALLBACK CountWindow(HWND hwnd, LPARAM counter) {
    ++*reinterpret_cast<long*>(counter);
    ::EnumChildWindows(hwnd, CountWindow, counter);
    return TRUE;
}

long CountThreadWindows() {
    long count = 0;
    ::EnumThreadWindows(::GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

}  // namespace

bool GuiResourcesCounted() {
    ::SetLastError(0);
    // Clearing the last error first lets a result of 0 be told apart: 0 with
    // ERROR_CALL_NOT_IMPLEMENTED means not supported, while 0 with any other error still counts as
    // supported.
    DWORD gdi = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    return gdi != 0 || ::GetLastError() != ERROR_CALL_NOT_IMPLEMENTED;
}

ProcessCounts CountProcessResources() {
    ProcessCounts counts;
    counts.handles = CountHandles();
    if (GuiResourcesCounted()) {
        counts.gdiObjects = static_cast<long>(::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS));
        counts.userObjects = static_cast<long>(::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS));
    } else {
        // userObjects keeps its -1 on this path.
        counts.gdiObjects = CountGdiTableEntries();
    }
    counts.windows = CountThreadWindows();
    return counts;
}

std::string ToString(const ProcessCounts& counts) {
    return "handles " + std::to_string(counts.handles) + ", GDI " + std::to_string(counts.gdiObjects) + ", USER " +
           std::to_string(counts.userObjects) + ", windows " + std::to_string(counts.windows);
}

}  // namespace sm_test
