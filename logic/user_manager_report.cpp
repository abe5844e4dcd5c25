// The report of every finished translation to the API server.
#include "logic/user_manager.h"

#include <new>

#include <nlohmann/json.hpp>

#include "utils/sm_env.h"
#include "utils/sm_hardware.h"
#include "utils/sm_http.h"
#include "utils/sm_log.h"
#include "utils/sm_log_text.h"
#include "utils/sm_singleton.h"
#include "utils/sm_string.h"

namespace {

// One element per source text, in the map's (byte) order; null when empty.
nlohmann::json TextsArray(const std::map<std::string, std::string>& texts) {
    nlohmann::json array;
    for (const auto& [words, trans] : texts) {
        array.push_back({{"cache", 0}, {"trans", trans}, {"words", words}});
    }
    return array;
}

}  // namespace

void UserManager::TranslateEnd(bool ok, const std::string& logId, const std::string& errInfo,
                               const std::string& fromLang, const std::string& toLang,
                               const std::map<std::string, std::string>& texts, const std::string& ocrVendor,
                               int64_t ocrTime, const std::string& transVendor, int64_t transTime, int totalLines,
                               int cacheLines) {
    // Object members are kept in ascending byte order of their keys, so the
    // order of the assignments below does not matter for the body.
    nlohmann::json report;
    report["logId"] = logId;
    report["image"] = "";
    report["fromLang"] = fromLang;
    report["toLang"] = toLang;
    report["ocrVendor"] = ocrVendor;
    report["ocrTime"] = ocrTime;
    report["transType"] = 2;
    report["transVendor"] = transVendor;
    report["transTime"] = transTime;
    report["totalTime"] = ocrTime + transTime;
    report["brandModel"] = sm::ToUtf8(sm::BrandModel());
    report["osVersion"] = sm::ToUtf8(sm::OSVersion());
    if (ok) {
        report["errInfo"] = errInfo;
        report["gameId"] = 0;
        report["totalLines"] = totalLines;
        report["cacheLines"] = cacheLines;
        report["packageId"] = "";
    }
    report["status"] = ok ? 1 : 0;
    report["platform"] = "windows";

    // Serialising refuses text that is not valid UTF-8; such a report is
    // dropped whole rather than sent in part.
    std::string body;
    try {
        report["transText"] = TextsArray(texts).dump();
        body = report.dump();
    } catch (const nlohmann::json::exception& e) {
        SM_LOG_ERROR("build report failed, {}", e.what());
        return;
    }

    const std::map<std::string, std::string> headers = {{"Content-Type", "application/json"},
                                                        {"Access-Token", GetUser().token}};
    auto reportDone = [this](bool success, const std::string&, int, const std::string& response, const std::string&,
                             const std::string&, int) {
        auto* payload = new (std::nothrow) UserManagerCommandHttpPost{success, response};
        if (payload == nullptr) {
            SM_LOG_CRITICAL("create UserManagerCommandHttpPost failed, no enough memory");
            return;
        }
        Push(USER_CMD_TRANSLATE_REPORT, std::shared_ptr<void>(payload));
    };
    sm::Singleton<sm::Http>::Instance()->PostAsync(reportDone, sm::ServerUrl("/trans/report"), headers, body, -1, true);
}

void UserManager::TranslateEnd(const LexoriaSource& task, const std::vector<LexoriaResult>& lines) {
    std::map<std::string, std::string> texts;
    for (const LexoriaResult& line : lines) texts[line.src] = sm::ToUtf8(line.dst);
    TranslateEnd(true, task.logId.empty() ? task.transLogId : task.logId,
                 task.ocrErrInfo.empty() ? task.transErrInfo : task.ocrErrInfo, sm::LangIndexToCode(task.srcLang),
                 sm::LangIndexToCode(task.dstLang), texts, task.ocrVendor, task.ocrTime, task.transVendor,
                 task.transTime, task.totalLines, task.cacheLines);
}

void UserManager::ProcessCmdTranslateReport(const UserManagerCommandHttpPost& cmd) {
    if (!cmd.ok) SM_LOG_WARN("translate report failed, {}", sm::LogText(cmd.body));
}
