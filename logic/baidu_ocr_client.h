#pragma once
// REST client of the Baidu general OCR service. It authenticates with an
// OAuth 2.0 access token (client-credentials grant) or, when no usable token is
// granted, signs each request with bce-auth-v1. One client serves one OCR call
// on the calling thread; it logs nothing, the caller does.

#include <curl/curl.h>
#include <json/json.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <string>

class BaiduOcrClient {
  public:
    using Map = std::map<std::string, std::string>;

    struct TransferSettings {
        bool verbose = false;
        int connectTimeoutMs = 10000;
        int timeoutMs = 10000;
    };

    static const std::string kTokenUrl;
    static const std::string kBase64Chars;
    static const Map kEmptyMap;

    BaiduOcrClient(const std::string& appId, const std::string& apiKey, const std::string& secretKey);

    // OCR of one image; the service's reply, or {"curl_error_code": n} when the
    // transfer failed, or null when the reply is not JSON.
    Json::Value General(const std::string& image, const Map& options);
    Json::Value Post(const std::string& url, Map params, Map data, Map headers);
    void Request(const std::string& url, Map& params, Map& headers);
    std::string GetAccessToken();

    static void SignBce(const std::string& method, const std::string& url, Map& params, Map& headers,
                        const std::string& accessKey, const std::string& secretKey);
    // SignBce at a given moment.
    static void SignBceAt(const std::string& method, const std::string& url, Map& params, Map& headers,
                          const std::string& accessKey, const std::string& secretKey, std::time_t now);

    static CURLcode HttpGet(const TransferSettings& settings, const std::string& url, const Map& params,
                            const Map& headers, std::string& response);
    static CURLcode HttpPost(const TransferSettings& settings, const std::string& url, const Map& params,
                             const std::string& body, const Map& headers, std::string& response);

    static std::string Base64Encode(const std::string& bytes);
    static std::string UriEncode(const std::string& text, bool encodeSlash);
    static std::string UtcTime(std::time_t time);
    static std::string HmacSha256Hex(const std::string& data, const std::string& key);
    static std::string CanonicalQuery(const Map& params);
    static std::string CanonicalHeaders(const Map& headers);
    static std::string SignedHeaders(const Map& headers);
    static std::string JoinParams(const Map& params);

  private:
    static CURLcode Transfer(const TransferSettings& settings, const std::string& url, const Map& params,
                             const std::string* body, const Map& headers, std::string& response);
    bool Parse(const std::string& text, Json::Value& value) const;

    std::string appId_;
    int32_t tokenExpiry_ = 0;
    bool useSignature_ = false;
    bool authDecided_ = false;
    std::string tokenScope_;
    std::string apiKey_;
    std::string secretKey_;
    TransferSettings transfer_;
    Json::CharReaderBuilder readerFactory_;
    std::string accessToken_;
    std::string generalUrl_;
};
