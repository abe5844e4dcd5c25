#pragma once
// The report of one finished translation to the API server: the values it
// states and the JSON body they make. The account manager builds the body on
// its worker thread, so that a translation of megabytes costs the UI thread
// no more than handing the texts over.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct TranslateReport {
    bool ok = false;
    std::string logId;
    std::string errInfo;
    std::string fromLang;
    std::string toLang;
    std::string ocrVendor;
    int64_t ocrTime = 0;  // milliseconds
    std::string transVendor;
    int64_t transTime = 0;  // milliseconds
    int totalLines = 0;
    int cacheLines = 0;
    // Source text -> translation, both UTF-8.
    std::map<std::string, std::string> texts;
    // Source text (UTF-8) and translation (UTF-16) of each result line, in the
    // order of the lines: added to `texts` when the body is built, a later line
    // with the same source replacing the earlier translation.
    std::vector<std::pair<std::string, std::wstring>> lines;
};

// The compact JSON body of `report`, members in ascending byte order of their
// keys. False (logged) when a text is not valid UTF-8: such a report is
// dropped whole rather than sent in part.
bool TranslateReportBody(const TranslateReport& report, std::string& body);
