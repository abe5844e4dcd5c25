/*
 * Walks an x64 thread's call stack with the Windows symbol handler, which is loaded and resolved
 * at run time, and writes modules and frames as text lines to OnOutput. On first use, WalkStack
 * calls BuildSymbolPath. It builds a search path, loads dbghelp (a debugger package's copy first),
 * starts the symbol session, and loads symbols for each module of the process found by Toolhelp
 * or, failing that, PSAPI. Each frame from StackWalk64 is then looked up for its symbol, source
 * line and module and passed to ReportFrame. DbgHelpApi owns the library and the session, and
 * LoadDbgHelp releases and refills it on each load.
 */
#include "utils/stack_walker.h"

#include <psapi.h>
#include <tlhelp32.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "utils/sm_handle.h"

// The entry points of the symbol handler, all null until resolved.
struct DbgHelpEntryPoints {
    // Each pointer is filled by LoadDbgHelp from the export of the same name.
    decltype(&::SymInitialize) SymInitialize = nullptr;
    decltype(&::SymCleanup) SymCleanup = nullptr;
    decltype(&::StackWalk64) StackWalk64 = nullptr;
    decltype(&::SymGetOptions) SymGetOptions = nullptr;
    decltype(&::SymSetOptions) SymSetOptions = nullptr;
    decltype(&::SymFunctionTableAccess64) SymFunctionTableAccess64 = nullptr;
    decltype(&::SymGetLineFromAddr64) SymGetLineFromAddr64 = nullptr;
    decltype(&::SymGetModuleBase64) SymGetModuleBase64 = nullptr;
    decltype(&::SymGetModuleInfo64) SymGetModuleInfo64 = nullptr;
    decltype(&::SymGetSymFromAddr64) SymGetSymFromAddr64 = nullptr;
    decltype(&::UnDecorateSymbolName) UnDecorateSymbolName = nullptr;
    decltype(&::SymLoadModule64) SymLoadModule64 = nullptr;
    decltype(&::SymGetSearchPath) SymGetSearchPath = nullptr;
};

// The loaded symbol handler. Releasing it ends the symbol session of the
// process (when one can have started) and frees the library.
struct DbgHelpApi : DbgHelpEntryPoints {
    // The loaded library, freed by Release.
    HMODULE module = nullptr;
    // The process the symbol session belongs to, passed to SymCleanup.
    HANDLE process = nullptr;

    explicit DbgHelpApi(HANDLE owner) : process(owner) {}
    ~DbgHelpApi() { Release(); }
    DbgHelpApi(const DbgHelpApi&) = delete;
    DbgHelpApi& operator=(const DbgHelpApi&) = delete;

    // SymCleanup is called only when it was resolved. Resetting the entry points afterwards makes
    // a second Release, including the destructor's, do nothing.
    void Release() {
        if (SymCleanup) SymCleanup(process);
        if (module) FreeLibrary(module);
        static_cast<DbgHelpEntryPoints&>(*this) = DbgHelpEntryPoints{};
        module = nullptr;
    }
};

namespace {

// The module records the symbol handler knows: the newer one (up to the
// "Publics" flag) and the older one (up to the loaded image name).
constexpr DWORD kModuleRecordSize = offsetof(IMAGEHLP_MODULE64, MachineType);
// The static_assert below checks that this older size still reaches the start of LoadedPdbName,
// which LoadModuleSymbols reads.
constexpr DWORD kOldModuleRecordSize = 584;
static_assert(kModuleRecordSize == 1672, "newer module record");
static_assert(offsetof(IMAGEHLP_MODULE64, LoadedPdbName) <= kOldModuleRecordSize, "older module record");

// Whether the symbol handler understands the newer record; cleared for good
// at its first refusal.
std::atomic<bool> g_new_module_record{true};

// Longer report lines are cut to 1023 characters.
constexpr size_t kLineSize = 1024;  // report lines: 1023 characters and the terminator
constexpr size_t kNameSize = 1024;

// Addresses appear as the system's C library prints a 64-bit pointer: 16
// upper-case hexadecimal digits.
std::string FormatLine(const char* format, ...) __attribute__((format(__MINGW_PRINTF_FORMAT, 1, 2)));

// The buffer starts zeroed, so a format that writes nothing yields an empty string instead of
// garbage.
std::string FormatLine(const char* format, ...) {
    char line[kLineSize] = {};
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    return line;
}

// Type numbers past the table give null. LookUpFrame stores that null as is, while
// LoadModuleSymbols replaces it with "-unknown-".
const char* SymTypeText(DWORD type) {
    static const char* const kTexts[] = {"-nosymbols-", "COFF", "CV",  "PDB",    "-exported-",
                                         "-deferred-",  "SYM",  "DIA", "Virtual"};
    return type < sizeof(kTexts) / sizeof(kTexts[0]) ? kTexts[type] : nullptr;
}

// A null source copies as an empty string. The result is always terminated and cut to size.
void CopyText(char* target, size_t size, const char* source) {
    std::snprintf(target, size, "%s", source ? source : "");
}

template <class Fn>
Fn Resolve(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Empty both for an unset variable and for a value of 1024 characters or more, since
// GetEnvironmentVariableA then returns the size it needs.
std::string EnvironmentValue(const char* name) {
    char value[kNameSize] = {};
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof(value));
    return length > 0 && length < sizeof(value) ? std::string(value, length) : std::string();
}

bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A debugger package's copy of the symbol handler, unless the executable asks
// for its own side-by-side libraries (a ".local" beside it).
HMODULE LoadPackagedDbgHelp() {
    wchar_t exe[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    // With a ".local" file beside the executable, the ordinary load in LoadDbgHelp is left to
    // choose the library.
    if (length == 0 || FileExists(std::wstring(exe, length) + L".local")) return nullptr;
    wchar_t program_files[MAX_PATH] = {};
    const DWORD folder_length = GetEnvironmentVariableW(L"ProgramFiles", program_files, MAX_PATH);
    if (folder_length == 0 || folder_length >= MAX_PATH) return nullptr;
    // Tried in order. The first copy that exists and loads is used.
    static const wchar_t* const kCopies[] = {L"\\Debugging Tools for Windows (x64)\\dbghelp.dll",
                                             L"\\Debugging Tools for Windows\\dbghelp.dll",
                                             L"\\Debugging Tools for Windows 64-Bit\\dbghelp.dll"};
    for (const wchar_t* copy : kCopies) {
        const std::wstring path = std::wstring(program_files, folder_length) + copy;
        if (!FileExists(path)) continue;
        if (HMODULE module = LoadLibraryW(path.c_str())) return module;
    }
    return nullptr;
}

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
using Owned = std::unique_ptr<char, FreeDeleter>;

// Packs the fixed file version into 64 bits, with the most significant word first. ReportModule
// unpacks it 16 bits at a time. 0 on any failure, which ReportModule prints as no version.
ULONGLONG FileVersion(const char* image) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(image, &ignored);
    if (size == 0) return 0;
    std::vector<char> data(size);
    if (!GetFileVersionInfoA(image, 0, size, data.data())) return 0;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixed_size = 0;
    if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixed_size) || !fixed ||
        fixed_size < sizeof(VS_FIXEDFILEINFO)) {
        return 0;
    }
    return (static_cast<ULONGLONG>(fixed->dwFileVersionMS) << 32) | fixed->dwFileVersionLS;
}

// Loads a library by name for one scope and frees it at the scope's end. A failed load leaves
// get() null.
class Library {
  public:
    explicit Library(const wchar_t* name) : module_(LoadLibraryW(name)) {}
    ~Library() {
        if (module_) FreeLibrary(module_);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    HMODULE get() const { return module_; }

  private:
    HMODULE module_;
};

}  // namespace

// A user search path switches kOptionSymbolPath on. Nothing is loaded until the first WalkStack.
StackWalker::StackWalker(int options, const char* user_symbol_path, DWORD process_id, HANDLE process)
    : api_(std::make_unique<DbgHelpApi>(process)), process_(process), process_id_(process_id), options_(options) {
    if (user_symbol_path) {
        user_symbol_path_ = std::make_unique<std::string>(user_symbol_path);
        options_ |= kOptionSymbolPath;
    }
}

StackWalker::~StackWalker() = default;

bool StackWalker::WalkStack(HANDLE thread, const CONTEXT* context) {
    // Until the module list has loaded once, every walk retries the whole load.
    if (!modules_loaded_) BuildSymbolPath();
    if (!api_->module) {
        SetLastError(ERROR_DLL_INIT_FAILED);
        return false;
    }
    // The copy is what StackWalk64 unwinds, so the caller's context is left untouched.
    CONTEXT registers = *context;
    STACKFRAME64 record{};
    // The walk is seeded from the instruction pointer, with both the frame and the stack address
    // taken from Rsp.
    record.AddrPC.Offset = registers.Rip;
    record.AddrPC.Mode = AddrModeFlat;
    record.AddrFrame.Offset = registers.Rsp;
    record.AddrFrame.Mode = AddrModeFlat;
    record.AddrStack.Offset = registers.Rsp;
    record.AddrStack.Mode = AddrModeFlat;

    int repetitions = 0;
    bool last_reported = false;
    for (int index = 0;; ++index) {
        if (!api_->StackWalk64(IMAGE_FILE_MACHINE_AMD64, process_, thread, &record, &registers, &ReadTargetMemory,
                               api_->SymFunctionTableAccess64, api_->SymGetModuleBase64, nullptr)) {
            ReportError("StackWalk64", 0, record.AddrPC.Offset);
            break;
        }
        auto frame = std::make_unique<StackFrameInfo>();
        frame->pc = record.AddrPC.Offset;
        // A return address equal to the pc means the walker made no progress. With
        // max_repetitions_ at 3, for example, the counter climbs 1, 2, 3, 4 over four such frames
        // in a row, and the fifth stops the walk before it is reported.
        if (record.AddrReturn.Offset == record.AddrPC.Offset) {
            if (repetitions > max_repetitions_) {
                ReportError("StackWalk64-Endless-Callstack!", 0, record.AddrPC.Offset);
                break;
            }
            ++repetitions;
        } else {
            repetitions = 0;
        }
        // A frame at pc 0 is not looked up, and ReportFrame prints nothing for it.
        if (frame->pc != 0) LookUpFrame(*frame);
        ReportFrame(index == 0 ? FrameKind::kFirst : FrameKind::kNext, *frame);
        // A return address of 0 marks the outermost frame. kLast is reported with it, and the last
        // error is cleared.
        if (record.AddrReturn.Offset == 0) {
            ReportFrame(FrameKind::kLast, *frame);
            last_reported = true;
            SetLastError(ERROR_SUCCESS);
            break;
        }
    }
    // After a StackWalk64 failure or an endless stack, kLast is still reported once, with an empty
    // frame. The walk returns true in these cases too.
    if (!last_reported) ReportFrame(FrameKind::kLast, StackFrameInfo{});
    return true;
}

void StackWalker::LookUpFrame(StackFrameInfo& frame) {
    // Holds the symbol record followed by kNameSize bytes of room for its name. The alignment
    // allows the cast below.
    alignas(IMAGEHLP_SYMBOL64) char symbol_buffer[sizeof(IMAGEHLP_SYMBOL64) + kNameSize] = {};
    auto* symbol = reinterpret_cast<IMAGEHLP_SYMBOL64*>(symbol_buffer);
    symbol->SizeOfStruct = sizeof(IMAGEHLP_SYMBOL64);
    symbol->MaxNameLength = kNameSize;
    if (api_->SymGetSymFromAddr64(process_, frame.pc, &frame.offset_from_symbol, symbol)) {
        CopyText(frame.name, sizeof(frame.name), symbol->Name);
        // Name-only and complete undecorated forms. A failure leaves the field empty, and
        // ReportFrame then falls back to the next name.
        if (!api_->UnDecorateSymbolName(symbol->Name, frame.und_name, kNameSize, UNDNAME_NAME_ONLY)) {
            frame.und_name[0] = '\0';
        }
        if (!api_->UnDecorateSymbolName(symbol->Name, frame.und_full_name, kNameSize, UNDNAME_COMPLETE)) {
            frame.und_full_name[0] = '\0';
        }
    } else {
        ReportError("SymGetSymFromAddr64", GetLastError(), frame.pc);
    }

    // The one lookup LoadDbgHelp does not require. Without it, frames have no source line.
    if (api_->SymGetLineFromAddr64) {
        IMAGEHLP_LINE64 line{};
        line.SizeOfStruct = sizeof(line);
        if (api_->SymGetLineFromAddr64(process_, frame.pc, &frame.offset_from_line, &line)) {
            frame.line_number = line.LineNumber;
            CopyText(frame.line_file_name, sizeof(frame.line_file_name), line.FileName);
        } else {
            ReportError("SymGetLineFromAddr64", GetLastError(), frame.pc);
        }
    }

    IMAGEHLP_MODULE64 module{};
    if (QueryModuleInfo(process_, frame.pc, &module)) {
        frame.sym_type = module.SymType;
        frame.sym_type_text = SymTypeText(module.SymType);
        CopyText(frame.module_name, sizeof(frame.module_name), module.ModuleName);
        frame.base_of_image = module.BaseOfImage;
        CopyText(frame.loaded_image_name, sizeof(frame.loaded_image_name), module.LoadedImageName);
    } else {
        ReportError("SymGetModuleInfo64", GetLastError(), frame.pc);
    }
}

// A failed library load leaves modules_loaded_ false, so the next walk tries again.
void StackWalker::BuildSymbolPath() {
    if (modules_loaded_) return;
    const bool with_path = (options_ & kOptionSymbolPath) != 0;
    const std::string path = with_path ? SymbolSearchPath() : std::string();
    if (!LoadDbgHelp(with_path ? path.c_str() : nullptr)) {
        ReportError("Error while initializing dbghelp.dll", 0, 0);
        SetLastError(ERROR_DLL_INIT_FAILED);
        return;
    }
    if (LoadModuleList()) modules_loaded_ = true;
}

// Entries in order: the user path, ".", the current directory, the executable's folder, the two
// _NT symbol variables, SYSTEMROOT and its system32, and with kOptionSymbolServer a symbol-server
// entry. Each entry ends with ';'.
std::string StackWalker::SymbolSearchPath() const {
    std::string path;
    if (user_symbol_path_) path += *user_symbol_path_ + ";";
    path += ".;";
    char folder[kNameSize] = {};
    const DWORD current = GetCurrentDirectoryA(sizeof(folder), folder);
    if (current > 0 && current < sizeof(folder)) path += std::string(folder, current) + ";";
    char exe[kNameSize] = {};
    const DWORD exe_length = GetModuleFileNameA(nullptr, exe, sizeof(exe));
    if (exe_length > 0 && exe_length < sizeof(exe)) {
        std::string exe_folder(exe, exe_length);
        // Cuts at the last slash, backslash or drive colon. For example, "C:\app\x.exe" keeps
        // "C:\app" and "C:x.exe" keeps "C".
        const size_t cut = exe_folder.find_last_of("\\/:");
        exe_folder.resize(cut == std::string::npos ? 0 : cut);
        if (!exe_folder.empty()) path += exe_folder + ";";
    }
    for (const char* name : {"_NT_SYMBOL_PATH", "_NT_ALTERNATE_SYMBOL_PATH"}) {
        const std::string value = EnvironmentValue(name);
        if (!value.empty()) path += value + ";";
    }
    const std::string system_root = EnvironmentValue("SYSTEMROOT");
    if (!system_root.empty()) path += system_root + ";" + system_root + "\\system32;";
    if (options_ & kOptionSymbolServer) {
        std::string drive = EnvironmentValue("SYSTEMDRIVE");
        if (drive.empty()) drive = "c:";
        path += "SRV*" + drive + "\\websymbols*https://msdl.microsoft.com/download/symbols;";
    }
    // Entries past 4095 characters are cut, possibly in the middle of one.
    if (path.size() > 4095) path.resize(4095);  // the search path's buffer holds 4096 bytes
    return path;
}

bool StackWalker::LoadDbgHelp(const char* search_path) {
    // Any earlier session is ended and its library freed before a new one is loaded.
    api_->Release();
    HMODULE module = LoadPackagedDbgHelp();
    if (!module) module = LoadLibraryW(L"dbghelp.dll");
    if (!module) return false;
    DbgHelpApi& api = *api_;
    api.module = module;
    api.SymInitialize = Resolve<decltype(api.SymInitialize)>(module, "SymInitialize");
    api.SymCleanup = Resolve<decltype(api.SymCleanup)>(module, "SymCleanup");
    api.StackWalk64 = Resolve<decltype(api.StackWalk64)>(module, "StackWalk64");
    api.SymGetOptions = Resolve<decltype(api.SymGetOptions)>(module, "SymGetOptions");
    api.SymSetOptions = Resolve<decltype(api.SymSetOptions)>(module, "SymSetOptions");
    api.SymFunctionTableAccess64 = Resolve<decltype(api.SymFunctionTableAccess64)>(module, "SymFunctionTableAccess64");
    api.SymGetLineFromAddr64 = Resolve<decltype(api.SymGetLineFromAddr64)>(module, "SymGetLineFromAddr64");
    api.SymGetModuleBase64 = Resolve<decltype(api.SymGetModuleBase64)>(module, "SymGetModuleBase64");
    api.SymGetModuleInfo64 = Resolve<decltype(api.SymGetModuleInfo64)>(module, "SymGetModuleInfo64");
    api.SymGetSymFromAddr64 = Resolve<decltype(api.SymGetSymFromAddr64)>(module, "SymGetSymFromAddr64");
    api.UnDecorateSymbolName = Resolve<decltype(api.UnDecorateSymbolName)>(module, "UnDecorateSymbolName");
    api.SymLoadModule64 = Resolve<decltype(api.SymLoadModule64)>(module, "SymLoadModule64");
    api.SymGetSearchPath = Resolve<decltype(api.SymGetSearchPath)>(module, "SymGetSearchPath");
    // Every entry point is required except SymGetLineFromAddr64 and SymGetSearchPath, whose
    // absence only costs source lines or the reported path.
    if (!api.SymInitialize || !api.SymCleanup || !api.StackWalk64 || !api.SymGetOptions || !api.SymSetOptions ||
        !api.SymFunctionTableAccess64 || !api.SymGetModuleBase64 || !api.SymGetModuleInfo64 ||
        !api.SymGetSymFromAddr64 || !api.UnDecorateSymbolName || !api.SymLoadModule64) {
        // Clearing SymCleanup keeps Release from ending a session that SymInitialize never
        // started.
        api.SymCleanup = nullptr;  // no session was started
        api.Release();
        return false;
    }

    // A failed SymInitialize is only reported, and the load still counts as done. FALSE leaves
    // module loading to LoadModuleList.
    if (!api.SymInitialize(process_, search_path, FALSE)) ReportError("SymInitialize", GetLastError(), 0);
    // SymSetOptions returns the options now in effect, which are the ones reported.
    const DWORD sym_options = api.SymSetOptions(api.SymGetOptions() | SYMOPT_LOAD_LINES | SYMOPT_FAIL_CRITICAL_ERRORS);
    char used_path[kNameSize] = {};
    // Without SymGetSearchPath, used_path stays empty.
    if (api.SymGetSearchPath && !api.SymGetSearchPath(process_, used_path, sizeof(used_path))) {
        ReportError("SymGetSearchPath", GetLastError(), 0);
    }
    char user_name[kNameSize] = {};
    DWORD user_size = sizeof(user_name);
    // On failure the zeroed buffer reports an empty user name.
    GetUserNameA(user_name, &user_size);
    ReportSymbolInit(used_path, sym_options, user_name);
    return true;
}

// PSAPI is tried only when Toolhelp finds no module.
bool StackWalker::LoadModuleList() { return EnumModulesToolhelp() || EnumModulesPsapi(); }

bool StackWalker::EnumModulesToolhelp() {
    using CreateSnapshotFn = HANDLE(WINAPI*)(DWORD, DWORD);
    using ModuleWalkFn = BOOL(WINAPI*)(HANDLE, tagMODULEENTRY32*);
    // The first library that exports all three functions decides. A failed snapshot there ends
    // this method without trying the next library.
    for (const wchar_t* name : {L"kernel32.dll", L"tlhelp32.dll"}) {
        Library library(name);
        if (!library.get()) continue;
        const auto create_snapshot = Resolve<CreateSnapshotFn>(library.get(), "CreateToolhelp32Snapshot");
        const auto first = Resolve<ModuleWalkFn>(library.get(), "Module32First");
        const auto next = Resolve<ModuleWalkFn>(library.get(), "Module32Next");
        if (!create_snapshot || !first || !next) continue;

        // A snapshot of the modules of process_id_, closed by ScopedHandle on each return.
        sm::ScopedHandle snapshot(create_snapshot(TH32CS_SNAPMODULE, process_id_));
        if (!snapshot.valid()) return false;
        int seen = 0;
        tagMODULEENTRY32 entry{};
        entry.dwSize = sizeof(entry);
        // Load errors are reported by LoadModuleSymbols. Every listed module counts as seen
        // whatever its result.
        for (BOOL more = first(snapshot.get(), &entry); more; more = next(snapshot.get(), &entry)) {
            LoadModuleSymbols(process_, entry.szExePath, entry.szModule, reinterpret_cast<DWORD64>(entry.modBaseAddr),
                              entry.modBaseSize);
            ++seen;
        }
        return seen > 0;
    }
    return false;
}

bool StackWalker::EnumModulesPsapi() {
    using EnumModulesFn = BOOL(WINAPI*)(HANDLE, HMODULE*, DWORD, LPDWORD);
    using ModuleNameFn = DWORD(WINAPI*)(HANDLE, HMODULE, LPSTR, DWORD);
    using ModuleInfoFn = BOOL(WINAPI*)(HANDLE, HMODULE, MODULEINFO*, DWORD);
    Library psapi(L"psapi.dll");
    if (!psapi.get()) return false;
    const auto enum_modules = Resolve<EnumModulesFn>(psapi.get(), "EnumProcessModules");
    const auto file_name = Resolve<ModuleNameFn>(psapi.get(), "GetModuleFileNameExA");
    const auto base_name = Resolve<ModuleNameFn>(psapi.get(), "GetModuleBaseNameA");
    const auto module_info = Resolve<ModuleInfoFn>(psapi.get(), "GetModuleInformation");
    if (!enum_modules || !file_name || !base_name || !module_info) return false;

    // 8096 bytes hold 1012 handles of 8 bytes. A process needing more makes this enumeration fail.
    constexpr DWORD kBufferSize = 8096;
    std::vector<HMODULE> modules(kBufferSize / sizeof(HMODULE));
    DWORD needed = 0;
    if (!enum_modules(process_, modules.data(), kBufferSize, &needed) || needed > kBufferSize) return false;
    std::vector<char> image(kBufferSize);
    std::vector<char> name(kBufferSize);
    int seen = 0;
    for (DWORD i = 0; i < needed / sizeof(HMODULE); ++i) {
        MODULEINFO info{};
        module_info(process_, modules[i], &info, sizeof(info));
        // Cleared for each module, so a failed name query passes an empty string, not the previous
        // module's name.
        image[0] = name[0] = '\0';
        file_name(process_, modules[i], image.data(), kBufferSize);
        base_name(process_, modules[i], name.data(), kBufferSize);
        const DWORD result = LoadModuleSymbols(process_, image.data(), name.data(),
                                               reinterpret_cast<DWORD64>(info.lpBaseOfDll), info.SizeOfImage);
        if (result != ERROR_SUCCESS) ReportError("LoadModule", result, 0);
        ++seen;
    }
    return seen > 0;
}

DWORD StackWalker::LoadModuleSymbols(HANDLE process, const char* image, const char* module, DWORD64 base, DWORD size) {
    DWORD result = ERROR_SUCCESS;
    // Writable copies for SymLoadModule64's non-const string parameters, freed by Owned on return.
    Owned image_copy(_strdup(image));
    Owned module_copy(_strdup(module));
    if (!image_copy || !module_copy) {
        result = ERROR_NOT_ENOUGH_MEMORY;
    } else if (api_->SymLoadModule64(process, nullptr, image_copy.get(), module_copy.get(), base, size) == 0) {
        // Returns ERROR_SUCCESS or the load's last error. The module is reported either way.
        result = GetLastError();
    }
    // The file version is read only with kOptionFileVersion, and 0 otherwise.
    const ULONGLONG file_version = (options_ & kOptionFileVersion) ? FileVersion(image) : 0;
    IMAGEHLP_MODULE64 info{};
    const char* type_text = "-unknown-";
    const char* pdb_name = "";
    if (QueryModuleInfo(process, base, &info)) {
        if (const char* known = SymTypeText(info.SymType)) type_text = known;
        // The PDB's name is preferred, with the image's name when no PDB was loaded.
        pdb_name = info.LoadedPdbName[0] ? info.LoadedPdbName : info.LoadedImageName;
    }
    ReportModule(image, module, base, size, result, type_text, pdb_name, file_version);
    return result;
}

bool StackWalker::QueryModuleInfo(HANDLE process, DWORD64 address, IMAGEHLP_MODULE64* record) {
    // A zeroed 4096-byte buffer is larger than either record, so the handler cannot write past it.
    Owned buffer(static_cast<char*>(std::calloc(1, 4096)));
    if (!buffer) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    auto* work = reinterpret_cast<IMAGEHLP_MODULE64*>(buffer.get());
    // The newer record is tried first. Its first refusal clears g_new_module_record for every
    // later call in the process.
    if (g_new_module_record) {
        work->SizeOfStruct = kModuleRecordSize;
        if (api_->SymGetModuleInfo64(process, address, work)) {
            // Only the accepted size is copied, so record fields past it keep the caller's values,
            // which are zero in this file's callers.
            std::memcpy(record, work, kModuleRecordSize);
            return true;
        }
        g_new_module_record = false;
    }
    // Zeroed again, since the refused call may have written into the buffer.
    std::memset(work, 0, 4096);
    work->SizeOfStruct = kOldModuleRecordSize;
    if (api_->SymGetModuleInfo64(process, address, work)) {
        std::memcpy(record, work, kOldModuleRecordSize);
        return true;
    }
    SetLastError(ERROR_DLL_INIT_FAILED);
    return false;
}

// StackWalk64's memory reader. It reports the bytes actually copied, even when ReadProcessMemory
// fails partway.
BOOL CALLBACK StackWalker::ReadTargetMemory(HANDLE process, DWORD64 base, PVOID buffer, DWORD size, LPDWORD read) {
    SIZE_T done = 0;
    const BOOL ok = ReadProcessMemory(process, reinterpret_cast<LPCVOID>(base), buffer, size, &done);
    *read = static_cast<DWORD>(done);
    return ok;
}

void StackWalker::ReportSymbolInit(const char* search_path, DWORD sym_options, const char* user_name) {
    OnOutput(FormatLine("SymInit: Symbol-SearchPath: '%s', symOptions: %d, UserName: '%s'\n", search_path,
                        static_cast<int>(sym_options), user_name)
                 .c_str());
    OSVERSIONINFOEXA version{};
    version.dwOSVersionInfoSize = sizeof(version);
    // When the version query fails, the OS line is left out.
    if (GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&version))) {
        OnOutput(FormatLine("OS-Version: %d.%d.%d (%s) 0x%x-0x%x\n", static_cast<int>(version.dwMajorVersion),
                            static_cast<int>(version.dwMinorVersion), static_cast<int>(version.dwBuildNumber),
                            version.szCSDVersion, static_cast<unsigned>(version.wSuiteMask),
                            static_cast<unsigned>(version.wProductType))
                     .c_str());
    }
}

void StackWalker::ReportModule(const char* image, const char* module, DWORD64 base, DWORD size, DWORD result,
                               const char* sym_type, const char* pdb_name, ULONGLONG file_version) {
    const auto address = static_cast<unsigned long long>(base);
    if (file_version == 0) {
        OnOutput(FormatLine("%s:%s (%016llX), size: %d (result: %d), SymType: '%s', PDB: '%s'\n", image, module,
                            address, static_cast<int>(size), static_cast<int>(result), sym_type, pdb_name)
                     .c_str());
        return;
    }
    // Each 16-bit part is shifted out in turn. For example, 0x000A00004A610001 prints
    // 10.0.19041.1.
    OnOutput(FormatLine("%s:%s (%016llX), size: %d (result: %d), SymType: '%s', PDB: '%s', fileVersion: %d.%d.%d.%d\n",
                        image, module, address, static_cast<int>(size), static_cast<int>(result), sym_type, pdb_name,
                        static_cast<int>((file_version >> 48) & 0xFFFF),
                        static_cast<int>((file_version >> 32) & 0xFFFF),
                        static_cast<int>((file_version >> 16) & 0xFFFF), static_cast<int>(file_version & 0xFFFF))
                 .c_str());
}

// kLast and pc-0 frames print nothing. The name is the complete undecorated name, else the short
// one, else the raw one, else a placeholder. A frame with a source file prints "file (line):
// name", and otherwise the address and module.
void StackWalker::ReportFrame(FrameKind kind, const StackFrameInfo& frame) {
    if (kind == FrameKind::kLast || frame.pc == 0) return;
    const char* name = frame.und_full_name[0] ? frame.und_full_name
                       : frame.und_name[0]    ? frame.und_name
                       : frame.name[0]        ? frame.name
                                              : "(function-name not available)";
    if (frame.line_file_name[0]) {
        OnOutput(FormatLine("%s (%d): %s\n", frame.line_file_name, static_cast<int>(frame.line_number), name).c_str());
        return;
    }
    const char* module = frame.module_name[0] ? frame.module_name : "(module-name not available)";
    OnOutput(FormatLine("%016llX (%s): %s: %s\n", static_cast<unsigned long long>(frame.pc), module,
                        "(filename not available)", name)
                 .c_str());
}

void StackWalker::ReportError(const char* call, DWORD error, DWORD64 address) {
    OnOutput(FormatLine("ERROR: %s, GetLastError: %d (Address: %016llX)\n", call, static_cast<int>(error),
                        static_cast<unsigned long long>(address))
                 .c_str());
}

// Every report line goes to the debugger's output through OutputDebugStringA.
void StackWalker::OnOutput(const char* text) { OutputDebugStringA(text); }
