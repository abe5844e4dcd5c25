#pragma once
// Helpers shared by the settings tests: a one-line form of a settings
// document and the captured log lines in one comparable form.

#include <spdlog/spdlog.h>

#include <sstream>
#include <string>
#include <vector>

#include "config/sunmere.h"
#include "tests/support/log_capture.h"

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

// The lines of `log` as "[L][Function] text" (L: I, W, E or C), only those
// logged by functions whose name starts with `prefix`.
inline std::vector<std::string> LogLines(const LogCapture& log, const std::string& prefix = "ConfigManager::") {
    std::vector<std::string> lines;
    for (const LogCapture::Line& line : log.Lines()) {
        if (line.function.rfind(prefix, 0) != 0) continue;
        lines.push_back(std::string("[") + spdlog::level::to_short_c_str(line.level) + "][" + line.function + "] " +
                        line.text);
    }
    return lines;
}

}  // namespace sm_test
