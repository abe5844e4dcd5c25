/*
 * Captures spdlog output in memory. The constructor installs a logger named "capture" at trace
 * level whose only sink is a LogCapture::Sink; the destructor puts the previous default logger
 * back. The sink stores each message as a Line, and Lines, Count and Clear read or empty that
 * store under the sink's mutex, so they may run while other threads log.
 */
#include "tests/support/log_capture.h"

#include <spdlog/sinks/base_sink.h>

#include <algorithm>
#include <mutex>

namespace sm_test {

class LogCapture::Sink : public spdlog::sinks::base_sink<std::mutex> {
  public:
    // Returns a copy, so callers can read it without holding the mutex.
    std::vector<Line> Lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }

  protected:
    // base_sink holds mutex_ around both calls.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        const std::string file = msg.source.filename != nullptr ? msg.source.filename : "";
        const char* function = msg.source.funcname != nullptr ? msg.source.funcname : "";
        // When there is no separator, find_last_of gives npos, and npos + 1 wraps to 0, which
        // keeps the whole name; "src/a/b.cpp" becomes "b.cpp".
        lines_.push_back({msg.level, file.substr(file.find_last_of("/\\") + 1), function,
                          std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}

  private:
    std::vector<Line> lines_;
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()), previous_(spdlog::default_logger()) {
    auto logger = std::make_shared<spdlog::logger>("capture", sink_);
    logger->set_level(spdlog::level::trace);
    spdlog::set_default_logger(logger);
}

LogCapture::~LogCapture() { spdlog::set_default_logger(previous_); }

std::vector<LogCapture::Line> LogCapture::Lines() const { return sink_->Lines(); }

int LogCapture::Count(const std::string& text) const {
    const auto lines = sink_->Lines();
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&text](const Line& line) { return line.text == text; }));
}

void LogCapture::Clear() { sink_->Clear(); }

}  // namespace sm_test
