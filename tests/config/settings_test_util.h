#pragma once
// Helpers shared by the settings tests: a one-line form of a settings
// document and a capture of the log lines written meanwhile.

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "config/sunmere.h"

namespace sm_test {

// token|src|dst|left,top,right,bottom|engine|effect|translate|region|tip
inline std::string Flat(const Sunmere& s) {
    const Conf& c = s.conf();
    std::ostringstream out;
    out << s.user().token() << "|" << c.lang().src() << "|" << c.lang().dst() << "|" << c.region().left() << ","
        << c.region().top() << "," << c.region().right() << "," << c.region().bottom() << "|" << c.engine() << "|"
        << c.effect() << "|" << c.shortcut().translate() << "|" << c.shortcut().region() << "|"
        << (c.tip() ? "true" : "false");
    return out.str();
}

inline const char kDefaultsFlat[] = "|jap|chs|0,0,0,0|horizontal|cover|ctrl+alt+t|ctrl+alt+r|false";

// The document in `xml` in Flat form, or "!" and the exception's text.
inline std::string FlatOf(const std::string& xml) {
    std::istringstream in(xml);
    try {
        return Flat(*ParseSunmere(in, xml_schema::flags::dont_validate, xml_schema::properties()));
    } catch (const xml_schema::exception& e) {
        return std::string("!") + e.what();
    }
}

// Makes a logger of its own the default one while it lives and keeps every
// line as "[L][Function] text" (L: I, W, E or C).
class LogCapture {
public:
    LogCapture() : previous_(spdlog::default_logger()), sink_(std::make_shared<Sink>()) {
        auto logger = std::make_shared<spdlog::logger>("capture", sink_);
        logger->set_level(spdlog::level::info);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const { return sink_->Lines(); }
    void Clear() { sink_->Clear(); }

private:
    class Sink : public spdlog::sinks::base_sink<std::mutex> {
    public:
        std::vector<std::string> Lines() {
            std::lock_guard<std::mutex> lock(mutex_);
            return lines_;
        }
        void Clear() {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.clear();
        }

    protected:
        void sink_it_(const spdlog::details::log_msg& msg) override {
            lines_.push_back(std::string("[") + spdlog::level::to_short_c_str(msg.level) + "][" +
                             (msg.source.funcname ? msg.source.funcname : "") + "] " +
                             std::string(msg.payload.data(), msg.payload.size()));
        }
        void flush_() override {}

    private:
        std::vector<std::string> lines_;
    };

    std::shared_ptr<spdlog::logger> previous_;
    std::shared_ptr<Sink> sink_;
};

}  // namespace sm_test
