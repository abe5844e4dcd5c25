// The executables' build settings: the system's symbol handler names a
// function and its source line from the executable's own debug information
// (what a crash's stack walk needs), the program itself carries that
// information (tests without their own stack walks are stripped of it), and
// the sections sit at page-aligned file offsets, which Wine maps from the file
// instead of copying them.

#include <windows.h>
#include <dbghelp.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr unsigned kMarkedFunctionLine = __LINE__ + 1;
__attribute__((noinline)) int MarkedFunctionForSymbols(int x) {
    return x * 3 + 1;  // a body of its own, so the function keeps its address
}

const IMAGE_NT_HEADERS* OwnHeaders() {
    const auto* base = reinterpret_cast<const unsigned char*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    return reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
}

TEST(DebugInfo, SectionsArePageAlignedInTheFile) {
    const IMAGE_NT_HEADERS* nt = OwnHeaders();
    EXPECT_EQ(nt->OptionalHeader.FileAlignment, 0x1000u);
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
        if (section[i].SizeOfRawData == 0) continue;
        EXPECT_EQ(section[i].PointerToRawData % 0x1000, 0u) << i;
    }
}

TEST(DebugInfo, SymbolHandlerNamesFunctionAndLine) {
    ASSERT_EQ(MarkedFunctionForSymbols(2), 7);
    const HANDLE process = GetCurrentProcess();
    SymSetOptions(SymGetOptions() | SYMOPT_LOAD_LINES | SYMOPT_UNDNAME);
    ASSERT_TRUE(SymInitialize(process, nullptr, TRUE)) << GetLastError();
    const DWORD64 address = reinterpret_cast<DWORD64>(&MarkedFunctionForSymbols) + 4;

    alignas(IMAGEHLP_SYMBOL64) char buffer[sizeof(IMAGEHLP_SYMBOL64) + 512] = {};
    auto* symbol = reinterpret_cast<IMAGEHLP_SYMBOL64*>(buffer);
    symbol->SizeOfStruct = sizeof(IMAGEHLP_SYMBOL64);
    symbol->MaxNameLength = 512;
    DWORD64 symbolOffset = 0;
    EXPECT_TRUE(SymGetSymFromAddr64(process, address, &symbolOffset, symbol)) << GetLastError();
    EXPECT_NE(std::strstr(symbol->Name, "MarkedFunctionForSymbols"), nullptr) << symbol->Name;
    EXPECT_EQ(symbolOffset, 4u);

    IMAGEHLP_LINE64 line{};
    line.SizeOfStruct = sizeof(line);
    DWORD lineOffset = 0;
    EXPECT_TRUE(SymGetLineFromAddr64(process, address, &lineOffset, &line)) << GetLastError();
    const std::string file = line.FileName ? line.FileName : "";
    EXPECT_NE(file.find("debug_info_test.cpp"), std::string::npos) << file;
    EXPECT_GE(line.LineNumber, kMarkedFunctionLine);
    EXPECT_LE(line.LineNumber, kMarkedFunctionLine + 2);
    SymCleanup(process);
}

// The program's entry point found by name in its own file, with its source
// line. Finding a name reads the whole program's debug information, as a stack
// walk of the program does.
TEST(DebugInfo, ProgramCarriesItsSymbols) {
    const char* program = std::getenv("SUNMERE_PROGRAM");
    ASSERT_NE(program, nullptr);
    const HANDLE session = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(0x5EED));
    SymSetOptions(SymGetOptions() | SYMOPT_LOAD_LINES | SYMOPT_UNDNAME);
    ASSERT_TRUE(SymInitialize(session, nullptr, FALSE)) << GetLastError();
    const DWORD64 base = SymLoadModuleEx(session, nullptr, program, nullptr, 0, 0, nullptr, 0);
    ASSERT_NE(base, 0u) << program << " " << GetLastError();

    alignas(SYMBOL_INFO) char buffer[sizeof(SYMBOL_INFO) + 512] = {};
    auto* symbol = reinterpret_cast<SYMBOL_INFO*>(buffer);
    symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
    symbol->MaxNameLen = 512;
    ASSERT_TRUE(SymFromName(session, "wWinMain", symbol)) << GetLastError();

    IMAGEHLP_LINE64 line{};
    line.SizeOfStruct = sizeof(line);
    DWORD lineOffset = 0;
    EXPECT_TRUE(SymGetLineFromAddr64(session, symbol->Address + 4, &lineOffset, &line)) << GetLastError();
    const std::string file = line.FileName ? line.FileName : "";
    EXPECT_NE(file.find("main.cpp"), std::string::npos) << file;
    EXPECT_GT(line.LineNumber, 0u);
    SymCleanup(session);
}

}  // namespace
