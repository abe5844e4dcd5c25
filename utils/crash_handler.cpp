#include "utils/crash_handler.h"

#include <dbghelp.h>

#include <string>

#include "utils/sm_env.h"
#include "utils/sm_handle.h"
#include "utils/sm_log.h"

namespace {

constexpr BYTE kBreakpointInstruction = 0xCC;

using WriteDumpFn = decltype(&::MiniDumpWriteDump);

// Writes the full-memory dump "exception.dmp" into the log folder, replacing
// an earlier one.
void WriteDumpFile(WriteDumpFn write_dump, EXCEPTION_POINTERS* pointers) {
    const std::wstring path = sm::LogDir() + L"\\exception.dmp";
    sm::ScopedHandle file(
        CreateFileW(path.c_str(), FILE_GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        SM_LOG_ERROR("CreateFile failed, last error {}", GetLastError());
        return;
    }
    MINIDUMP_EXCEPTION_INFORMATION exception{};
    exception.ThreadId = GetCurrentThreadId();
    exception.ExceptionPointers = pointers;
    exception.ClientPointers = FALSE;
    if (!write_dump(GetCurrentProcess(), GetCurrentProcessId(), file.get(),
                    static_cast<MINIDUMP_TYPE>(MiniDumpWithDataSegs | MiniDumpWithFullMemory), &exception, nullptr,
                    nullptr)) {
        SM_LOG_ERROR("MiniDumpWriteDump failed, last error {}", GetLastError());
    }
}

// The dump through dbghelp, loaded for it. Each failure is logged with its
// last error and skipped: the stack walk follows in any case.
void WriteDump(EXCEPTION_POINTERS* pointers) {
    const HMODULE dbghelp = LoadLibraryW(L"dbghelp.dll");
    if (!dbghelp) {
        SM_LOG_ERROR("LoadLibrary dbghelp.dll failed, last error {}", GetLastError());
        return;
    }
    const auto write_dump =
        reinterpret_cast<WriteDumpFn>(reinterpret_cast<void*>(GetProcAddress(dbghelp, "MiniDumpWriteDump")));
    if (write_dump) {
        WriteDumpFile(write_dump, pointers);
    } else {
        SM_LOG_ERROR("GetProcAddress failed, last error {}", GetLastError());
    }
    FreeLibrary(dbghelp);
}

// Steps `context` over the one-byte breakpoint instruction it stopped at, so
// continuing runs the next instruction instead of the same breakpoint again.
// Nothing changes when no such instruction is there (a breakpoint raised as a
// software exception continues where it is).
bool StepOverBreakpoint(CONTEXT* context) {
    const auto* instruction = reinterpret_cast<const BYTE*>(context->Rip);
    BYTE byte = 0;
    SIZE_T read = 0;
    if (!ReadProcessMemory(GetCurrentProcess(), instruction, &byte, 1, &read) || read != 1 ||
        byte != kBreakpointInstruction) {
        return false;
    }
    context->Rip += 1;
    return true;
}

}  // namespace

LONG WINAPI ExceptionFilter(EXCEPTION_POINTERS* pointers) {
    const DWORD code = pointers->ExceptionRecord->ExceptionCode;
    SM_LOG_INFO("exception code 0x{:x}", code);
    if (code == EXCEPTION_BREAKPOINT) {
        SM_LOG_WARN("skip exception 0x{:x}", code);
        // The context still points at the breakpoint: continuing there would
        // raise it again for ever.
        StepOverBreakpoint(pointers->ContextRecord);
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    WriteDump(pointers);
    StackWalkerToLog walker;
    walker.WalkStack(GetCurrentThread(), pointers->ContextRecord);
    FatalAppExitW(0, L"程序异常退出");
    return EXCEPTION_EXECUTE_HANDLER;
}

void PreventExceptionFilter() {
    const HMODULE kernel32 = LoadLibraryW(L"kernel32.dll");
    if (!kernel32) {
        SM_LOG_ERROR("LoadLibrary failed, last error {}", GetLastError());
        return;
    }
    void* const target = reinterpret_cast<void*>(GetProcAddress(kernel32, "SetUnhandledExceptionFilter"));
    if (!target) {
        SM_LOG_ERROR("GetProcAddress SetUnhandledExceptionFilter failed, last error {}", GetLastError());
        FreeLibrary(kernel32);
        return;
    }
    // xor eax, eax; ret: the function returns null at once.
    static const BYTE kReturnNull[] = {0x33, 0xC0, 0xC3};
    DWORD old_protection = 0;
    if (!VirtualProtect(target, sizeof(kReturnNull), PAGE_EXECUTE_READWRITE, &old_protection)) {
        SM_LOG_ERROR("VirtualProtect failed, last error {}", GetLastError());
        FreeLibrary(kernel32);
        return;
    }
    DWORD ignored = 0;
    if (!WriteProcessMemory(GetCurrentProcess(), target, kReturnNull, sizeof(kReturnNull), nullptr)) {
        SM_LOG_ERROR("WriteProcessMemory failed, last error {}", GetLastError());
        VirtualProtect(target, sizeof(kReturnNull), old_protection, &ignored);
        FreeLibrary(kernel32);
        return;
    }
    VirtualProtect(target, sizeof(kReturnNull), old_protection, &ignored);
    // The library stays referenced: the patched code must stay where it is.
}

void InstallCrashHandler() {
    SetUnhandledExceptionFilter(ExceptionFilter);
    PreventExceptionFilter();
}

StackWalkerToLog::StackWalkerToLog() : StackWalker(kOptionsAll, nullptr, GetCurrentProcessId(), GetCurrentProcess()) {}

void StackWalkerToLog::OnOutput(const char* text) { SM_LOG_ERROR("{}", text); }
