#pragma once
// Logging facade over spdlog's default logger. Every line carries the source
// file, the line and the qualified name of the function that logs
// ("Class::Method", or the plain name of a free function).

#include <spdlog/spdlog.h>

#include <string>

namespace sm {

// Reduces a compiler signature such as
// "bool sm::Http::RequestOnce(sm::HttpRequest&)" to "sm::Http::RequestOnce".
// A lambda keeps its enclosing function and gets "::<lambda>" appended.
std::string QualifiedFunctionName(const char* pretty_function);

}  // namespace sm

// The name is worked out at every call, deliberately without a function-local
// static: a thread that logs for the first time while the process runs its
// exit-time destructors (a worker saying goodbye while its owner joins it)
// would block for ever on the static's initialisation guard.
#define SM_LOG(level, ...)                                                                                     \
    spdlog::default_logger_raw()->log(                                                                         \
        spdlog::source_loc{__FILE__, __LINE__, sm::QualifiedFunctionName(__PRETTY_FUNCTION__).c_str()}, level, \
        __VA_ARGS__)

#define SM_LOG_INFO(...) SM_LOG(spdlog::level::info, __VA_ARGS__)
#define SM_LOG_WARN(...) SM_LOG(spdlog::level::warn, __VA_ARGS__)
#define SM_LOG_ERROR(...) SM_LOG(spdlog::level::err, __VA_ARGS__)
#define SM_LOG_CRITICAL(...) SM_LOG(spdlog::level::critical, __VA_ARGS__)
