#pragma once
// Control of the local stand-in service that scripts/wine-test starts for each
// test process (standin/README.md). Each helper reports a failed control call
// as a test failure and answers false or an empty array.

#include <nlohmann/json.hpp>

#include <string>

namespace sm_test {

// "http://127.0.0.1:PORT" and "https://127.0.0.1:PORT" (self-signed), or "" outside wine-test.
std::string StandInUrl();
std::string StandInTlsUrl();
// The certificate of the HTTPS port as a Windows path, for CURLOPT_CAINFO.
std::string StandInCaFile();

// One control call (GET, or POST with a JSON body) of a /__standin/ path; true
// when the stand-in answered 200, with its body in `reply`.
bool StandInControl(const char* method, const std::string& path, const std::string& body, std::string& reply);

// Queues a scripted reply: {"method", "path", "status", "json" | "body" | "body_b64",
// "headers", "delay_ms", "close", "times"}; only "path" is required.
bool StandInScript(const nlohmann::json& script);
// Registers the answer of an online service's stand-in: {"service": "youdao_ocr" | "youdao_translate" |
// "baidu_token" | "baidu_ocr" | "volc_ocr", ...} (standin/README.md).
bool StandInFixture(const nlohmann::json& fixture);
// Drops every script and every recorded request.
bool StandInReset();
// The requests received so far, oldest first:
// [{"method", "path", "query", "headers": [[name, value], ...], "body", "body_b64", "scheme"}].
nlohmann::json StandInRequests();

}  // namespace sm_test
