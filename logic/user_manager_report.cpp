// The report of every finished translation to the API server: handed over on
// the calling thread, built and posted on the worker thread.
#include "logic/user_manager.h"

#include <new>
#include <utility>

#include "utils/sm_env.h"
#include "utils/sm_http.h"
#include "utils/sm_log.h"
#include "utils/sm_log_text.h"
#include "utils/sm_singleton.h"
#include "utils/sm_string.h"

// The map is taken by value and moved into the report, so a caller can move its map in without a
// copy.
void UserManager::TranslateEnd(bool ok, const std::string& logId, const std::string& errInfo,
                               const std::string& fromLang, const std::string& toLang,
                               std::map<std::string, std::string> texts, const std::string& ocrVendor, int64_t ocrTime,
                               const std::string& transVendor, int64_t transTime, int totalLines, int cacheLines) {
    TranslateReport report;
    report.ok = ok;
    report.logId = logId;
    report.errInfo = errInfo;
    report.fromLang = fromLang;
    report.toLang = toLang;
    report.ocrVendor = ocrVendor;
    report.ocrTime = ocrTime;
    report.transVendor = transVendor;
    report.transTime = transTime;
    report.totalLines = totalLines;
    report.cacheLines = cacheLines;
    report.texts = std::move(texts);
    QueueReport(std::move(report));
}

void UserManager::TranslateEnd(const LexoriaSource& task, const std::vector<LexoriaResult>& lines) {
    TranslateReport report;
    report.ok = true;
    // The OCR log id and error take priority, and the translation ones are used only when those
    // are empty.
    report.logId = task.logId.empty() ? task.transLogId : task.logId;
    report.errInfo = task.ocrErrInfo.empty() ? task.transErrInfo : task.ocrErrInfo;
    report.fromLang = sm::LangIndexToCode(task.srcLang);
    report.toLang = sm::LangIndexToCode(task.dstLang);
    report.ocrVendor = task.ocrVendor;
    report.ocrTime = task.ocrTime;
    report.transVendor = task.transVendor;
    report.transTime = task.transTime;
    report.totalLines = task.totalLines;
    report.cacheLines = task.cacheLines;
    // The lines belong to the caller: copied as they are, converted by the worker.
    report.lines.reserve(lines.size());
    // Lines are kept as source and translation pairs. Building the body on the worker handles
    // UTF-8 conversion and lets a repeated source replace the earlier translation.
    for (const LexoriaResult& line : lines) report.lines.emplace_back(line.src, line.dst);
    QueueReport(std::move(report));
}

void UserManager::QueueReport(TranslateReport report) {
    // The token is captured now, so the report goes out with the user signed in at this call, even
    // if a logout is queued after it.
    auto* payload = new (std::nothrow) UserManagerCommandTranslateEnd{std::move(report), GetUser().token};
    if (payload == nullptr) {
        SM_LOG_CRITICAL("create UserManagerCommandTranslateEnd failed, no enough memory");
        return;
    }
    std::shared_ptr<void> command(payload);
    // Open, Close and this run on the UI thread: a worker running and not told
    // to stop takes every report queued here, also when Close follows at once.
    if (cmdThread_.Joinable() && !stop_) {
        Push(USER_CMD_TRANSLATE_END, std::move(command));
        return;
    }
    // Not open or stopping: the report is built and posted on the calling thread. The payload is
    // freed when `command` goes out of scope after this call.
    ProcessCmdTranslateEnd(*payload);
}

void UserManager::ProcessCmdTranslateEnd(const UserManagerCommandTranslateEnd& cmd) {
    std::string body;
    // If the body cannot be built, the report is dropped here and nothing is posted.
    if (!TranslateReportBody(cmd.report, body)) return;
    const std::map<std::string, std::string> headers = {{"Content-Type", "application/json"},
                                                        {"Access-Token", cmd.token}};
    // The callback runs on the HTTP response thread and only queues the outcome, so the result is
    // logged on the worker thread.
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

void UserManager::ProcessCmdTranslateReport(const UserManagerCommandHttpPost& cmd) {
    // Only failures are logged; the server's reply on success is not read.
    if (!cmd.ok) SM_LOG_WARN("translate report failed, {}", sm::LogText(cmd.body));
}
