// The stack walker's report lines, and a walk of this thread's own stack.

#include "utils/stack_walker.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Keeps the lines instead of sending them to the debugger output.
class RecordingWalker : public StackWalker {
  public:
    // Built with every option for the current process; whatever the base reports is collected
    // through OnOutput rather than printed.
    RecordingWalker() : StackWalker(kOptionsAll, nullptr, GetCurrentProcessId(), GetCurrentProcess()) {}
    using StackWalker::ReportError;
    using StackWalker::ReportFrame;
    using StackWalker::ReportModule;

    // One entry per OnOutput call, in order, so the tests compare whole vectors and a report that
    // emits nothing leaves it empty.
    std::vector<std::string> lines;

  protected:
    void OnOutput(const char* text) override { lines.emplace_back(text); }
};

// snprintf cuts longer text to 1023 characters plus the terminator, so the 1020-character file
// name below still fits whole.
void Set(char (&field)[1024], const std::string& text) { std::snprintf(field, sizeof(field), "%s", text.c_str()); }

// One row of the frame table: the fields copied into a StackFrameInfo and the exact lines
// ReportFrame must emit for them.
struct FrameCase {
    FrameKind kind;
    DWORD64 pc;
    std::string file;
    DWORD line;
    std::string name, und_name, und_full_name, module;
    std::vector<std::string> expected;
};

TEST(StackWalkerLines, Frames) {
    // The file name fits its 1024-byte field, but with " (12345): Run\n" appended the line passes
    // the cap: 1020 + 3 = 1023, so only " (1" survives.
    const std::string long_file(1020, 'f');
    const FrameCase cases[] = {
        {FrameKind::kFirst,
         0x1234,
         "C:\\src\\a.cpp",
         42,
         "_Z3Barv",
         "Bar",
         "Foo::Bar(int)",
         "a.exe",
         {"C:\\src\\a.cpp (42): Foo::Bar(int)\n"}},
        {FrameKind::kNext, 0x1234, "C:\\src\\a.cpp", 7, "_Z3Barv", "Bar", "", "a.exe", {"C:\\src\\a.cpp (7): Bar\n"}},
        {FrameKind::kNext, 0x1234, "b.cpp", 1, "_Z3Barv", "", "", "", {"b.cpp (1): _Z3Barv\n"}},
        {FrameKind::kNext, 0x1234, "b.cpp", 1, "", "", "", "", {"b.cpp (1): (function-name not available)\n"}},
        {FrameKind::kNext,
         0x7FF612345678,
         "",
         0,
         "Run",
         "",
         "",
         "a.exe",
         {"00007FF612345678 (a.exe): (filename not available): Run\n"}},
        {FrameKind::kNext,
         0xABC,
         "",
         0,
         "",
         "",
         "",
         "",
         {"0000000000000ABC ((module-name not available)): (filename not available): "
          "(function-name not available)\n"}},
        // Lines are cut at 1023 characters.
        {FrameKind::kNext, 0x1, long_file, 12345, "Run", "", "", "", {long_file + " (1"}},
        // Nothing for the end of the walk or an empty frame.
        {FrameKind::kLast, 0x1234, "b.cpp", 1, "Run", "", "", "", {}},
        {FrameKind::kNext, 0, "b.cpp", 1, "Run", "", "", "", {}},
    };
    // Each case gets a fresh walker, so its lines hold only that frame's output.
    for (const FrameCase& c : cases) {
        auto frame = std::make_unique<StackFrameInfo>();
        frame->pc = c.pc;
        Set(frame->line_file_name, c.file);
        frame->line_number = c.line;
        Set(frame->name, c.name);
        Set(frame->und_name, c.und_name);
        Set(frame->und_full_name, c.und_full_name);
        Set(frame->module_name, c.module);
        RecordingWalker walker;
        // The cases show the choice of name: und_full_name first, then und_name, then name, then
        // the placeholder; with no file, the line leads with the address in 16 hex digits and the
        // module.
        walker.ReportFrame(c.kind, *frame);
        EXPECT_EQ(walker.lines, c.expected) << c.file << " " << c.name;
        // Holds the 1023-character cap for every case, not only the long one.
        for (const std::string& line : walker.lines) EXPECT_LE(line.size(), 1023u);
    }
}

TEST(StackWalkerLines, ModulesAndErrors) {
    RecordingWalker walker;
    // The 64-bit version prints as four 16-bit parts: 000A, 0000, 4861, 0001 give 10.0.18529.1;
    // the second module, with version 0, prints no fileVersion.
    walker.ReportModule("C:\\w\\x.dll", "x.dll", 0x180000000, 4096, 0, "PDB", "x.pdb", 0x000A000048610001ULL);
    walker.ReportModule("C:\\w\\y.dll", "y", 0x10000, 65536, 126, "-unknown-", "", 0);
    walker.ReportError("StackWalk64", 0, 0x1234);
    // The error code prints in decimal and the address as 16 uppercase hex digits.
    walker.ReportError("SymGetLineFromAddr64", 487, 0x7FF612345678);
    const std::vector<std::string> expected = {
        "C:\\w\\x.dll:x.dll (0000000180000000), size: 4096 (result: 0), SymType: 'PDB', PDB: 'x.pdb', fileVersion: "
        "10.0.18529.1\n",
        "C:\\w\\y.dll:y (0000000000010000), size: 65536 (result: 126), SymType: '-unknown-', PDB: ''\n",
        "ERROR: StackWalk64, GetLastError: 0 (Address: 0000000000001234)\n",
        "ERROR: SymGetLineFromAddr64, GetLastError: 487 (Address: 00007FF612345678)\n",
    };
    EXPECT_EQ(walker.lines, expected);

    RecordingWalker cut;
    // "ERROR: " takes 7 characters, so 1016 of the name fill the line to 1023 and the newline is
    // cut off too.
    cut.ReportError(std::string(2000, 'e').c_str(), 0, 0);
    ASSERT_EQ(cut.lines.size(), 1u);
    EXPECT_EQ(cut.lines[0], "ERROR: " + std::string(1016, 'e'));
}

// noipa keeps the compiler from inlining or merging this function, so it appears as its own frame
// named WalkThisThread.
__attribute__((noipa)) std::vector<std::string> WalkThisThread() {
    CONTEXT context{};
    // The captured context starts the walk inside this function, with the test body as its caller.
    RtlCaptureContext(&context);
    RecordingWalker walker;
    // Besides the frames, the walk reports the symbol setup and the loaded modules, which the
    // checks below count; a failure prints GetLastError.
    EXPECT_TRUE(walker.WalkStack(GetCurrentThread(), &context)) << GetLastError();
    return walker.lines;
}

// Counts lines containing every part, anywhere and in any order; with an empty list every line
// counts.
int CountLines(const std::vector<std::string>& lines, std::initializer_list<std::string> parts) {
    int count = 0;
    for (const std::string& line : lines) {
        bool all = true;
        for (const std::string& part : parts) all = all && line.find(part) != std::string::npos;
        count += all ? 1 : 0;
    }
    return count;
}

TEST(StackWalker, WalksThisThreadWithSymbolsModulesAndSourceLines) {
    const std::vector<std::string> lines = WalkThisThread();
    std::string all;
    for (const std::string& line : lines) all += line;
    // Each pattern must match exactly once: one setup line, one line per module, one frame per
    // function.
    EXPECT_EQ(CountLines(lines, {"SymInit: Symbol-SearchPath: '", "', symOptions: ", ", UserName: '"}), 1) << all;
    EXPECT_EQ(CountLines(lines, {"stack_walker_test.exe:stack_walker_test.exe (", ", size: "}), 1) << all;
    EXPECT_EQ(CountLines(lines, {"kernel32.dll:", ", size: "}), 1) << all;
    EXPECT_EQ(CountLines(lines, {"stack_walker_test.cpp (", "): ", "WalkThisThread"}), 1) << all;
    // A member function is named without its class (the debug information has
    // no types); its file and line tell which one.
    EXPECT_EQ(CountLines(lines, {"stack_walker_test.cpp (", "): TestBody"}), 1) << all;
}

}  // namespace
