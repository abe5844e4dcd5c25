#include "logic/user_report.h"

#include <nlohmann/json.hpp>

#include "utils/sm_hardware.h"
#include "utils/sm_log.h"
#include "utils/sm_string.h"

namespace {

// Every source text with its translation, in the map's (byte) order.
std::map<std::string, std::string> TextsOf(const TranslateReport& report) {
    std::map<std::string, std::string> texts = report.texts;
    for (const auto& [src, dst] : report.lines) texts[src] = sm::ToUtf8(dst);
    return texts;
}

// One element per source text; null when there is none.
nlohmann::json TextsArray(const std::map<std::string, std::string>& texts) {
    nlohmann::json array;
    for (const auto& [words, trans] : texts) {
        array.push_back({{"cache", 0}, {"trans", trans}, {"words", words}});
    }
    return array;
}

// Everything but the texts. Object members are kept in ascending byte order
// of their keys, so the order of the assignments does not matter for the body.
nlohmann::json ReportObject(const TranslateReport& report) {
    nlohmann::json object;
    object["logId"] = report.logId;
    object["image"] = "";
    object["fromLang"] = report.fromLang;
    object["toLang"] = report.toLang;
    object["ocrVendor"] = report.ocrVendor;
    object["ocrTime"] = report.ocrTime;
    object["transType"] = 2;
    object["transVendor"] = report.transVendor;
    object["transTime"] = report.transTime;
    object["totalTime"] = report.ocrTime + report.transTime;
    object["brandModel"] = sm::ToUtf8(sm::BrandModel());
    object["osVersion"] = sm::ToUtf8(sm::OSVersion());
    if (report.ok) {
        object["errInfo"] = report.errInfo;
        object["gameId"] = 0;
        object["totalLines"] = report.totalLines;
        object["cacheLines"] = report.cacheLines;
        object["packageId"] = "";
    }
    object["status"] = report.ok ? 1 : 0;
    object["platform"] = "windows";
    return object;
}

}  // namespace

bool TranslateReportBody(const TranslateReport& report, std::string& body) {
    nlohmann::json object = ReportObject(report);
    // Serialising refuses text that is not valid UTF-8.
    try {
        object["transText"] = TextsArray(TextsOf(report)).dump();
        body = object.dump();
    } catch (const nlohmann::json::exception& e) {
        SM_LOG_ERROR("build report failed, {}", e.what());
        return false;
    }
    return true;
}
