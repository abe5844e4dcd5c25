// The settings that the API server sends once at start-up: the remote
// settings ("/config/get") and the home notice ("/banner/list").
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

#include "config/config_manager.h"
#include "utils/sm_api_reply.h"
#include "utils/sm_env.h"
#include "utils/sm_http.h"
#include "utils/sm_log.h"
#include "utils/sm_log_text.h"
#include "utils/sm_singleton.h"
#include "utils/sm_string.h"

namespace {

// One header set serves both requests; it is built once on first use and shared afterwards.
const std::map<std::string, std::string>& RemoteHeaders() {
    static const std::map<std::string, std::string> headers{{"Content-Type", "application/json"}, {"Access-Token", ""}};
    return headers;
}

// The "&key=" value: the keys joined with ",", unescaped.
std::string JoinedKeys() {
    static const std::vector<std::string> keys{"qq_kefu", "trans_config"};
    std::string joined;
    // The separator goes only between keys, so {"qq_kefu", "trans_config"} gives
    // "qq_kefu,trans_config".
    for (const std::string& key : keys) joined += (joined.empty() ? "" : ",") + key;
    return joined;
}

}  // namespace

void ConfigManager::GetConfig() {
    const std::string url = sm::ServerUrl("/config/get") + "&key=" + JoinedKeys();
    std::string error;
    int status = 0;
    std::string response;
    // On success the body goes to ParseConfig; on failure the error text, status and body are only
    // logged, and the current values stay.
    if (sm::Singleton<sm::Http>::Instance()->GetSync(error, status, response, url, RemoteHeaders(), -1, true)) {
        ParseConfig(response);
    } else {
        SM_LOG_WARN("request config failed, msg {}, code {}, resp {}", error, status, sm::LogText(response));
    }
}

void ConfigManager::ParseConfig(const std::string& reply) {
    // An empty body is rejected before the lock is taken.
    if (reply.empty()) {
        SM_LOG_WARN("request config failed, resp is empty");
        return;
    }
    // Held for the whole parse so GetOcrEngine never runs halfway through an update; values
    // assigned before an exception keep their new contents.
    std::lock_guard<std::mutex> lock(server_lock_);
    try {
        sm::ApiReply envelope = sm::ReadApiReply(reply);
        // Any code other than 0 leaves every value as it was.
        if (!envelope.code.Is(0)) {
            SM_LOG_WARN("request config failed, code {}, msg {}", envelope.code.Text(), sm::LogText(envelope.msg));
            return;
        }
        nlohmann::json& json = envelope.json;
        // A missing "data" or "config" keeps the current values and logs nothing.
        if (!json.contains("data") || !json["data"].contains("config")) return;
        nlohmann::json& config = json["data"]["config"];
        // A value that is not a string throws type_error, which is caught below.
        if (config.contains("qq_kefu")) qq_kefu = config["qq_kefu"].get<std::string>();
        if (!config.contains("trans_config")) return;

        // trans_config carries JSON text inside a string, so it is parsed a second time; malformed
        // text throws parse_error after qq_kefu has already been updated.
        nlohmann::json trans = nlohmann::json::parse(config["trans_config"].get<std::string>());
        if (trans.contains("precise_ocr")) {
            precise_ocr = trans["precise_ocr"].get<std::string>();
        } else if (trans.contains("precise_orc")) {
            precise_ocr = trans["precise_orc"].get<std::string>();
        }
        if (trans.contains("vertical_ocr")) vertical_ocr = trans["vertical_ocr"].get<std::string>();
        if (trans.contains("paragraph_parse")) {
            const nlohmann::json& value = trans["paragraph_parse"];
            // Integers count as true when non-zero (1 gives true, 0 false); a boolean is taken as
            // it is, and any other type throws type_error.
            paragraph_parse = value.is_number_integer() ? value.get<long long>() != 0 : value.get<bool>();
        }
    } catch (const nlohmann::json::parse_error& e) {
        SM_LOG_ERROR("parse json failed with exception, byte {}, id {}, {}, json is \r\n {}", e.byte, e.id,
                     sm::LogText(e.what()), sm::LogText(reply));
    } catch (const nlohmann::json::type_error& e) {
        SM_LOG_ERROR("parse json failed with exception, id {}, {}, json is \r\n {}", e.id, sm::LogText(e.what()),
                     sm::LogText(reply));
    } catch (...) {
        SM_LOG_ERROR("parse json failed with exception, json is \r\n{}", sm::LogText(reply));
    }
}

void ConfigManager::GetHomeNotice() {
    // Asks only for banners of the home_notice category.
    const std::string url = sm::ServerUrl("/banner/list") + "&category=home_notice";
    std::string error;
    int status = 0;
    std::string response;
    if (sm::Singleton<sm::Http>::Instance()->GetSync(error, status, response, url, RemoteHeaders(), -1, true)) {
        ParseHomeNotice(response);
    } else {
        SM_LOG_WARN("request notice failed, msg {}, code {}, resp {}", error, status, sm::LogText(response));
    }
}

void ConfigManager::ParseHomeNotice(const std::string& reply) {
    if (reply.empty()) {
        SM_LOG_WARN("request banner failed, resp is empty");
        return;
    }
    // Same lock as ParseConfig, so the two parses never interleave.
    std::lock_guard<std::mutex> lock(server_lock_);
    try {
        sm::ApiReply envelope = sm::ReadApiReply(reply);
        if (!envelope.code.Is(0)) {
            SM_LOG_WARN("request banner failed, code {}, msg {}", envelope.code.Text(), sm::LogText(envelope.msg));
            return;
        }
        // operator[] on this non-const json inserts nulls for missing keys, and a null iterates as
        // empty, so a reply without data or banners changes nothing.
        nlohmann::json& json = envelope.json;
        // Every matching banner is stored in turn: the last one wins.
        for (nlohmann::json& banner : json["data"]["banners"]) {
            // A banner without bannerCode compares as a null, is unequal, and is skipped.
            if (banner["bannerCode"] != "home_notice_1") continue;
            notice_title_ = sm::ToUnicode(banner["title"].get<std::string>());
            // The action is another JSON text inside a string; its params.url is stored as
            // received.
            nlohmann::json action = nlohmann::json::parse(banner["action"].get<std::string>());
            notice_url_ = action["params"]["url"].get<std::string>();
        }
    } catch (const nlohmann::json::parse_error& e) {
        SM_LOG_ERROR("parse json failed with exception, byte {}, id {}, {}, json is \r\n {}", e.byte, e.id,
                     sm::LogText(e.what()), sm::LogText(reply));
    } catch (...) {
        SM_LOG_ERROR("parse json failed with exception, json is \r\n{}", sm::LogText(reply));
    }
}

bool ConfigManager::GetHomeNoticeInfo(std::string& title, std::string& url) {
    // The result depends only on the title, so true can come with an empty url.
    title = notice_title_;
    url = notice_url_;
    return !title.empty();
}
