#pragma once
// Shared pieces of the engine tests that run against the stand-in services.

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/config_manager.h"
#include "logic/lexoria.h"
#include "tests/support/standin.h"
#include "utils/sm_singleton.h"

namespace lexoria_test {

// The remote settings as the API server sends them.
inline void SetRemote(const std::string& preciseOcr, bool paragraph) {
    const nlohmann::json trans = {
        {"precise_ocr", preciseOcr}, {"vertical_ocr", "youdao"}, {"paragraph_parse", paragraph ? 1 : 0}};
    const nlohmann::json reply = {{"code", 0}, {"msg", "ok"}, {"data", {{"config", {{"trans_config", trans.dump()}}}}}};
    sm::Singleton<ConfigManager>::Instance()->ParseConfig(reply.dump());
}

// Points the engine at the stand-in. Baidu and the text translation, which
// drive libcurl themselves, go to its HTTPS port and trust its test
// certificate, as a deployment behind a private authority would be told to;
// Youdao OCR and VolcEngine go through sm::Http, which trusts only the
// system's store, so they use the plain port. With `trust` false the
// certificate is not trusted and every service is on the HTTPS port.
inline void UseStandIn(bool trust) {
    SetEnvironmentVariableA("SUNMERE_CA_FILE", trust ? sm_test::StandInCaFile().c_str() : nullptr);
    const std::string plain = trust ? sm_test::StandInUrl() : sm_test::StandInTlsUrl();
    SetEnvironmentVariableA("SUNMERE_BAIDU_BASE", sm_test::StandInTlsUrl().c_str());
    SetEnvironmentVariableA("SUNMERE_YOUDAO_BASE", plain.c_str());
    SetEnvironmentVariableA("SUNMERE_VOLC_BASE", plain.c_str());
}

struct Result {
    int id;
    bool ok;
    LexoriaSource task;
    std::vector<LexoriaResult> lines;
};

// Keeps a copy of every callback; Wait blocks until `n` have arrived (false
// when they have not after a minute, which only a broken engine does).
class Recorder : public ILexoriaCallback {
  public:
    void OnLexoriaResult(int id, bool ok, LexoriaSource& task, std::vector<LexoriaResult>& lines) override {
        std::lock_guard<std::mutex> lock(mutex_);
        results_.push_back({id, ok, task, lines});
        cond_.notify_all();
    }
    bool Wait(size_t n) {
        std::unique_lock<std::mutex> lock(mutex_);
        return cond_.wait_for(lock, std::chrono::minutes(1), [&] { return results_.size() >= n; });
    }
    std::vector<Result> Results() {
        std::lock_guard<std::mutex> lock(mutex_);
        return results_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable cond_;
    std::vector<Result> results_;
};

// Recorded requests to one path.
inline std::vector<nlohmann::json> RequestsTo(const std::string& path) {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& r : sm_test::StandInRequests()) {
        if (r.value("path", "") == path) out.push_back(r);
    }
    return out;
}

inline bool HasHeader(const nlohmann::json& request, const std::string& name) {
    for (const auto& h : request["headers"]) {
        if (_stricmp(h[0].get<std::string>().c_str(), name.c_str()) == 0) return true;
    }
    return false;
}

// A fixture line: text and box (x, y, width, height).
inline nlohmann::json FixtureLine(const std::string& text, int x, int y, int w, int h) {
    return {{"text", text}, {"box", {x, y, w, h}}};
}

const char kBaiduOcrPath[] = "/rest/2.0/ocr/v1/general";
const char kBaiduTokenPath[] = "/oauth/2.0/token";
const char kYoudaoOcrPath[] = "/ocrapi";
const char kTranslatePath[] = "/api";

}  // namespace lexoria_test
