#pragma once
// Settings of the stand-in's account paths (standin/accounts.py, described in
// standin/README.md). A failed control call is reported as a test failure.

#include <nlohmann/json.hpp>

#include <string>

namespace sm_test {

// {"qr_polls": {"qq"|"wechat": N}, "page_url", "sms_code", "kick": [tokens], "revoke": [tokens]}
bool StandInAccounts(const nlohmann::json& settings);
// Polls of the QQ ("qq") or WeChat ("wechat") login received since the last reset; -1 on failure.
int StandInQrPolls(const std::string& kind);

}  // namespace sm_test
