#pragma once
// Makes an in-memory logger the default logger for the lifetime of the object,
// so a test can check what the code under test logged; the previous default
// logger comes back afterwards.

#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <vector>

namespace sm_test {

class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        spdlog::level::level_enum level;
        std::string file;      // the source file's name, without its folder
        std::string function;  // as given by the log macros
        std::string text;      // the formatted message alone
    };
    std::vector<Line> Lines() const;
    // Number of lines whose message is exactly `text`.
    int Count(const std::string& text) const;
    void Clear();

  private:
    class Sink;
    std::shared_ptr<Sink> sink_;
    std::shared_ptr<spdlog::logger> previous_;
};

}  // namespace sm_test
