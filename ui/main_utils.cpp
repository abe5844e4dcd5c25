/*
 * Builds a log file name from a local time, then creates a file logger at that path in the log
 * folder and makes it spdlog's default.
 */
#include "ui/main_utils.h"

#include <windows.h>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <iomanip>
#include <memory>
#include <sstream>

#include "utils/sm_env.h"
#include "utils/sm_string.h"

namespace {

// The process-wide logger, also installed as spdlog's default.
std::shared_ptr<spdlog::logger> g_logger;

}  // namespace

std::string LogFileName(const SYSTEMTIME& t) {
    std::ostringstream name;
    // setw is a minimum width, so the four-digit year is printed whole while smaller fields are
    // zero-padded: month 3 gives "03" and 45 milliseconds give "045".
    name << std::setfill('0') << "\\sunmere-lexoria-" << std::setw(2) << t.wYear << std::setw(2) << t.wMonth
         << std::setw(2) << t.wDay << "-" << std::setw(2) << t.wHour << std::setw(2) << t.wMinute << std::setw(2)
         << t.wSecond << "." << std::setw(3) << t.wMilliseconds << ".log";
    return name.str();
}

bool InitLog() {
    const std::wstring dir = sm::LogDir();
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const std::string path = sm::ToString(dir + sm::ToWString(LogFileName(now)));
    try {
        // The last argument false appends rather than truncates. spdlog throws spdlog_ex when the
        // file cannot be opened or the name is already registered.
        auto logger = spdlog::basic_logger_mt("sunmere lexoria", path, false);
        g_logger = logger;
        spdlog::set_default_logger(logger);
    } catch (const spdlog::spdlog_ex&) {
        return false;
    }
    // Flushing at debug and above writes every logged line at once, so nothing is lost if the
    // process crashes.
    spdlog::flush_on(spdlog::level::debug);
    spdlog::set_pattern("[%L][%x %X.%e][%t][%5o][%s:%#][%!] %v", spdlog::pattern_time_type::local);
    // Debug and trace lines are dropped; info and above are written.
    spdlog::set_level(spdlog::level::info);
    return true;
}
