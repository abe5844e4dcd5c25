#pragma once
// Walks a thread's call stack with the system's symbol handler (dbghelp.dll,
// loaded at run time) and reports the symbol set-up, every loaded module and
// every frame as text lines. Derived classes decide where the lines go
// (OnOutput); by default they go to the debugger output.

#include <windows.h>
#include <dbghelp.h>

#include <memory>
#include <string>

enum class FrameKind { kFirst, kNext, kLast };

// One frame of a walk, as handed to StackWalker::ReportFrame.
struct StackFrameInfo {
    DWORD64 pc = 0;
    char name[1024] = {};           // the symbol's name as the symbol handler gives it
    char und_name[1024] = {};       // undecorated, name only
    char und_full_name[1024] = {};  // undecorated, complete
    DWORD64 offset_from_symbol = 0;
    DWORD offset_from_line = 0;
    DWORD line_number = 0;
    char line_file_name[1024] = {};  // empty when the source is unknown
    DWORD sym_type = 0;
    const char* sym_type_text = nullptr;  // null for a type outside the known ones
    char module_name[1024] = {};
    DWORD64 base_of_image = 0;
    char loaded_image_name[1024] = {};
};

struct DbgHelpApi;

class StackWalker {
  public:
    // Option bits: read each module's file version, build a symbol search path
    // (implied by a user path), put the public symbol server on that path.
    // The low three bits are accepted and change nothing.
    static constexpr int kOptionFileVersion = 0x08;
    static constexpr int kOptionSymbolPath = 0x10;
    static constexpr int kOptionSymbolServer = 0x20;
    static constexpr int kOptionsAll = 0x3F;
    static constexpr int kMaxRepetitions = 1000;  // frames returning to themselves before a walk gives up

    // `user_symbol_path` may be null; it is copied.
    StackWalker(int options, const char* user_symbol_path, DWORD process_id, HANDLE process);
    virtual ~StackWalker();
    StackWalker(const StackWalker&) = delete;
    StackWalker& operator=(const StackWalker&) = delete;

    // Walks `thread`'s stack from `context`, reporting every frame. Loads the
    // symbol handler and the module list on the first call. False (last error
    // ERROR_DLL_INIT_FAILED) when the symbol handler cannot be used.
    bool WalkStack(HANDLE thread, const CONTEXT* context);

  protected:
    // Each report formats one line (at most 1023 characters) for OnOutput.
    virtual void ReportSymbolInit(const char* search_path, DWORD sym_options, const char* user_name);
    virtual void ReportModule(const char* image, const char* module, DWORD64 base, DWORD size, DWORD result,
                              const char* sym_type, const char* pdb_name, ULONGLONG file_version);
    virtual void ReportFrame(FrameKind kind, const StackFrameInfo& frame);
    virtual void ReportError(const char* call, DWORD error, DWORD64 address);
    virtual void OnOutput(const char* text);

  private:
    void BuildSymbolPath();
    std::string SymbolSearchPath() const;
    bool LoadDbgHelp(const char* search_path);
    bool LoadModuleList();
    bool EnumModulesToolhelp();
    bool EnumModulesPsapi();
    DWORD LoadModuleSymbols(HANDLE process, const char* image, const char* module, DWORD64 base, DWORD size);
    bool QueryModuleInfo(HANDLE process, DWORD64 address, IMAGEHLP_MODULE64* record);
    void LookUpFrame(StackFrameInfo& frame);
    static BOOL CALLBACK ReadTargetMemory(HANDLE process, DWORD64 base, PVOID buffer, DWORD size, LPDWORD read);

    std::unique_ptr<DbgHelpApi> api_;
    HANDLE process_;
    DWORD process_id_;
    bool modules_loaded_ = false;
    std::unique_ptr<std::string> user_symbol_path_;  // null when none was given
    int options_;
    int max_repetitions_ = kMaxRepetitions;
};
