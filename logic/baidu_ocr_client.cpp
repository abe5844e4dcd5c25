/*
 * Sends one image to the general OCR endpoint as a form-encoded POST and returns the parsed JSON
 * reply. General Base64-encodes the image into the form. Post lets Request add SDK tags and
 * credentials to the query parameters and headers. Transfer then runs one libcurl easy request,
 * and Parse turns the body into JSON. Request decides once per client between an access token that
 * GetAccessToken fetches and caches, and a per-request bce-auth-v1 signature that SignBceAt builds
 * from a canonical request string. SignBceAt takes the time as an argument, so a fixed moment
 * yields a fixed signature.
 */
#include "logic/baidu_ocr_client.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "logic/lexoria_services.h"
#include "utils/sm_curl.h"
#include "utils/sm_string.h"
#include "utils/sm_uuid.h"

const std::string BaiduOcrClient::kTokenUrl = std::string(kBaiduPublicBase) + "/oauth/2.0/token";
const std::string BaiduOcrClient::kBase64Chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Shared empty map for calls that pass no query parameters or headers. Post takes its maps by
// value, so Request changes copies and this constant stays empty.
const BaiduOcrClient::Map BaiduOcrClient::kEmptyMap;

namespace {

// "" or 0 for a member that is missing or of another type.
std::string StringMember(const Json::Value& object, const char* key) {
    if (!object.isObject()) return {};
    const Json::Value& value = object[key];
    return value.isString() ? value.asString() : std::string();
}

// A string-valued number such as "3600" gives 0 as well.
int64_t IntegerMember(const Json::Value& object, const char* key) {
    if (!object.isObject()) return 0;
    const Json::Value& value = object[key];
    return value.isInt64() ? value.asInt64() : 0;
}

// Keeps the expiry within int32 range before it is stored in tokenExpiry_; e.g. a sum of
// 3000000000 becomes 2147483647.
int32_t ClampToInt32(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

}  // namespace

BaiduOcrClient::BaiduOcrClient(const std::string& appId, const std::string& apiKey, const std::string& secretKey)
    : appId_(appId),
      apiKey_(apiKey),
      secretKey_(secretKey),
      generalUrl_(std::string(kBaiduPublicBase) + "/rest/2.0/ocr/v1/general") {}

Json::Value BaiduOcrClient::General(const std::string& image, const Map& options) {
    Map data;
    // The form value is the Base64 text. JoinParams later percent-escapes its '+', '/' and '='
    // characters for the body.
    data["image"] = Base64Encode(image);
    for (const auto& [key, value] : options) data.emplace(key, value);  // keeps "image"
    return Post(OnBaiduBase(generalUrl_), kEmptyMap, data, kEmptyMap);
}

Json::Value BaiduOcrClient::Post(const std::string& url, Map params, Map data, Map headers) {
    Json::Value result;
    // Request must run before the transfer: it adds the SDK tags and either an access_token or the
    // signature headers to params and headers, which the transfer then sends. The URL that is
    // signed is the same string that is requested.
    Request(url, params, headers);
    std::string response;
    // The data map goes as the form body, and params are appended to the URL as its query string.
    const CURLcode rc = HttpPost(transfer_, url, params, JoinParams(data), headers, response);
    if (rc != CURLE_OK) {
        // A failed transfer gives an object whose only member is the libcurl code, which sets it
        // apart from any reply of the service.
        result["curl_error_code"] = static_cast<int>(rc);
        return result;
    }
    // Parse's result is not checked; a body that is not JSON leaves result null.
    Parse(response, result);
    return result;
}

bool BaiduOcrClient::Parse(const std::string& text, Json::Value& value) const {
    // A new reader is made on each call from the builder's settings. Parse errors are dropped by
    // passing no error string.
    std::unique_ptr<Json::CharReader> reader(readerFactory_.newCharReader());
    bool ok = false;
    try {
        ok = reader->parse(text.data(), text.data() + text.size(), &value, nullptr);
    } catch (const std::exception&) {
        ok = false;
    }
    // Resets whatever a partial parse left, so a failure always yields null.
    if (!ok) value = Json::Value();
    return ok;
}

void BaiduOcrClient::Request(const std::string& url, Map& params, Map& headers) {
    // The SDK tags are added before signing, so the canonical query covers them.
    params["aipSdk"] = "C";
    params["aipSdkVersion"] = "0.3.3";
    // The mode is chosen only on this client's first request. Signing is used when no token came
    // back or the token's scope lacks "brain_all_scope"; otherwise the token is used. E.g. a
    // failed token fetch returns non-empty error text but leaves tokenScope_ empty, so find gives
    // npos and signing is chosen.
    if (!authDecided_) {
        const std::string token = GetAccessToken();
        useSignature_ = token.empty() || tokenScope_.find("brain_all_scope") == std::string::npos;
        authDecided_ = true;
    }
    if (useSignature_) {
        SignBce("POST", url, params, headers, apiKey_, secretKey_);
    } else {
        // GetAccessToken returns the cached token here when one is held.
        params["access_token"] = GetAccessToken();
    }
}

std::string BaiduOcrClient::GetAccessToken() {
    const int64_t now = std::time(nullptr);
    // A cached token is returned as it is. Only an empty cache goes on to the expiry test and a
    // fetch.
    if (!accessToken_.empty()) return accessToken_;
    if (now < static_cast<int64_t>(tokenExpiry_) - 86400) return accessToken_;

    // Client-credentials grant: the API key and the secret key go as query parameters of a GET to
    // the token URL.
    const Map params = {{"grant_type", "client_credentials"}, {"client_id", apiKey_}, {"client_secret", secretKey_}};
    std::string response;
    const CURLcode rc = HttpGet(transfer_, OnBaiduBase(kTokenUrl), params, kEmptyMap, response);
    if (rc != CURLE_OK) {
        Json::Value error;
        error["curl_error_code"] = static_cast<int>(rc);
        // On a transfer failure the returned string is the styled JSON of the curl code, not a
        // token. Nothing is cached, so the next call fetches again.
        return error.toStyledString();
    }
    Json::Value reply;
    Parse(response, reply);
    // A reply without access_token, such as an error reply, caches an empty string, so the next
    // call fetches again.
    accessToken_ = StringMember(reply, "access_token");
    // expires_in counts seconds from now; e.g. now 1700000000 plus 2592000 gives 1702592000.
    tokenExpiry_ = ClampToInt32(now + IntegerMember(reply, "expires_in"));
    tokenScope_ = StringMember(reply, "scope");
    return accessToken_;
}

void BaiduOcrClient::SignBce(const std::string& method, const std::string& url, Map& params, Map& headers,
                             const std::string& accessKey, const std::string& secretKey) {
    // Signs with the current wall-clock time. Both the x-bce-date header and the credential prefix
    // carry it.
    SignBceAt(method, url, params, headers, accessKey, secretKey, std::time(nullptr));
}

namespace {

// Adds the key=value pairs of the URL's query, if it has one.
void AddQueryParams(const std::string& url, BaiduOcrClient::Map& params) {
    const size_t query = url.find('?');
    if (query == std::string::npos) return;
    // The loop runs while start is still at or before the end, so a last pair with no '&' after it
    // is read. end is capped at url.size(), which keeps substr in range.
    for (size_t start = query + 1; start <= url.size();) {
        const size_t end = std::min(url.find('&', start), url.size());
        const std::string pair = url.substr(start, end - start);
        const size_t eq = pair.find('=');
        if (!pair.empty()) params[pair.substr(0, eq)] = eq == std::string::npos ? "" : pair.substr(eq + 1);
        start = end + 1;
    }
}

// From the first "/" after the host up to "?" or the end.
std::string PathOf(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t query = url.find('?');
    const size_t start = std::min(url.find('/', scheme == std::string::npos ? 0 : scheme + 3), query);
    return start == std::string::npos ? std::string() : url.substr(start, query - start);
}

}  // namespace

void BaiduOcrClient::SignBceAt(const std::string& method, const std::string& url, Map& params, Map& headers,
                               const std::string& accessKey, const std::string& secretKey, std::time_t now) {
    // Query parameters already in the URL join params, so the canonical query covers every
    // parameter of the request.
    AddQueryParams(url, params);
    // Host and x-bce-date are set before the canonical headers are built, so both are signed along
    // with any header the caller passed in.
    headers["Host"] = HostOf(url);
    const std::string date = UtcTime(now);
    headers["x-bce-date"] = date;

    // Credential prefix: version, access key, timestamp and a validity of 1800 seconds. The secret
    // key signs the prefix to give a per-request signing key, and that key signs the canonical
    // request.
    const std::string prefix = "bce-auth-v1/" + accessKey + "/" + date + "/1800";
    const std::string signingKey = HmacSha256Hex(prefix, secretKey);
    // Canonical request: the upper-case method, the path with '/' left as it is, then the sorted
    // canonical query and the sorted canonical headers, each on its own line.
    const std::string canonical = sm::ToUpper(method) + "\n" + UriEncode(PathOf(url), false) + "\n" +
                                  CanonicalQuery(params) + "\n" + CanonicalHeaders(headers);
    const std::string signature = HmacSha256Hex(canonical, signingKey);
    // Under C++17 ordering the right side, SignedHeaders included, is evaluated before operator[]
    // inserts "authorization", so the list names the headers signed above.
    headers["authorization"] = prefix + "/" + SignedHeaders(headers) + "/" + signature;
}

CURLcode BaiduOcrClient::HttpGet(const TransferSettings& settings, const std::string& url, const Map& params,
                                 const Map& headers, std::string& response) {
    // A null body leaves out every POST option in Transfer, so libcurl performs its default GET.
    return Transfer(settings, url, params, nullptr, headers, response);
}

CURLcode BaiduOcrClient::HttpPost(const TransferSettings& settings, const std::string& url, const Map& params,
                                  const std::string& body, const Map& headers, std::string& response) {
    return Transfer(settings, url, params, &body, headers, response);
}

namespace {

// libcurl write callback: appends each received block to the std::string given as
// CURLOPT_WRITEDATA and reports every byte consumed. Any other count would make libcurl abort the
// transfer.
size_t AppendBlock(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

}  // namespace

CURLcode BaiduOcrClient::Transfer(const TransferSettings& settings, const std::string& url, const Map& params,
                                  const std::string* body, const Map& headers, std::string& response) {
    CurlEasy curl(curl_easy_init());
    if (!curl) return CURLE_FAILED_INIT;
    CurlList headerList;
    for (const auto& [key, value] : headers) {
        // Each header is sent as "Key:value" with no space. A failed append ends the call before
        // any network work.
        if (!CurlListAppend(headerList, key + ":" + value)) return CURLE_OUT_OF_MEMORY;
    }
    std::string fullUrl = url;
    // Params become the query string, joined with '&' when the URL already has a '?'. JoinParams
    // leaves a trailing '&' on it.
    if (!params.empty()) fullUrl += (url.find('?') == std::string::npos ? "?" : "&") + JoinParams(params);

    CURL* h = curl.get();
    // Each option is set only while the earlier ones succeeded, so the first failing code is the
    // one returned.
    CURLcode rc = curl_easy_setopt(h, CURLOPT_URL, fullUrl.c_str());
    if (rc == CURLE_OK) rc = curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList.get());
    if (rc == CURLE_OK) rc = curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, AppendBlock);
    if (rc == CURLE_OK) rc = curl_easy_setopt(h, CURLOPT_WRITEDATA, &response);
    if (rc == CURLE_OK) {
        rc = CurlSetCommonOptions(h, {static_cast<long>(settings.connectTimeoutMs),
                                      static_cast<long>(settings.timeoutMs), ExtraCaFile(), settings.verbose});
    }
    if (rc == CURLE_OK && body) {
        rc = curl_easy_setopt(h, CURLOPT_POST, 1L);
        // CURLOPT_POSTFIELDS does not copy the data. The caller's body outlives curl_easy_perform,
        // which runs within this call. The explicit size lets the body hold any bytes.
        if (rc == CURLE_OK) rc = curl_easy_setopt(h, CURLOPT_POSTFIELDS, body->c_str());
        if (rc == CURLE_OK) rc = curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, static_cast<long>(body->size()));
    }
    if (rc == CURLE_OK) rc = curl_easy_perform(h);
    return rc;
}

// Standard Base64 over kBase64Chars, padded: the program's one encoder.
std::string BaiduOcrClient::Base64Encode(const std::string& bytes) { return sm::ToBase64(bytes); }

// Keeps only A-Z, a-z, 0-9, '_', '-', '~' and '.', plus '/' when encodeSlash is false. Every other
// byte becomes %XX in upper-case hex; e.g. "a b/c" with encodeSlash true gives "a%20b%2Fc".
std::string BaiduOcrClient::UriEncode(const std::string& text, bool encodeSlash) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-' || c == '~' || c == '.' || (c == '/' && !encodeSlash);
        if (plain) {
            out += ch;
        } else {
            out += '%';
            // The high nibble and then the low nibble index the hex table; e.g. byte 0xE4 gives
            // "%E4".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string BaiduOcrClient::UtcTime(std::time_t time) {
    std::tm utc{};
    // A time that gmtime_s cannot convert gives an empty string.
    if (gmtime_s(&utc, &time) != 0) return {};
    char text[32];
    // strftime returns 0 when the text does not fit. The 20-character result fits in 32 bytes.
    const size_t n = std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &utc);
    return std::string(text, n);
}

// Empty when the MAC cannot be computed (sm::Hmac gives no bytes then).
std::string BaiduOcrClient::HmacSha256Hex(const std::string& data, const std::string& key) {
    return sm::ToHex(sm::Hmac("sha256", key, data));
}

namespace {

// Sorts the complete encoded entries byte-wise and joins them with the separator, with none before
// the first entry. An empty list gives "".
std::string JoinSorted(std::vector<std::string> entries, const char* separator) {
    std::sort(entries.begin(), entries.end());
    std::string out;
    for (size_t i = 0; i < entries.size(); ++i) out += (i ? separator : "") + entries[i];
    return out;
}

}  // namespace

std::string BaiduOcrClient::CanonicalQuery(const Map& params) {
    std::vector<std::string> entries;
    // Key and value are both encoded with '/' escaped; an empty value gives "key=".
    for (const auto& [key, value] : params) entries.push_back(UriEncode(key, true) + "=" + UriEncode(value, true));
    return JoinSorted(entries, "&");
}

std::string BaiduOcrClient::CanonicalHeaders(const Map& headers) {
    std::vector<std::string> entries;
    for (const auto& [key, value] : headers) {
        // Names are lower-cased and values are fully encoded, so the ':' characters in the
        // x-bce-date value become %3A.
        entries.push_back(UriEncode(sm::ToLower(key), true) + ":" + UriEncode(value, true));
    }
    return JoinSorted(entries, "\n");
}

// Lower-cased names joined by ';' in the Map's key order; e.g. {"Host", "x-bce-date"} gives
// "host;x-bce-date". The order follows the original case, so upper-case names come before
// lower-case ones.
std::string BaiduOcrClient::SignedHeaders(const Map& headers) {
    std::string out;
    for (auto it = headers.begin(); it != headers.end(); ++it) {
        out += (it == headers.begin() ? "" : ";") + sm::ToLower(it->first);
    }
    return out;
}

// Escapes each key and value with curl_easy_escape and ends every pair with '&'; e.g. {a:1, b:2}
// gives "a=1&b=2&". A pair whose escaping fails is left out. Both buffers are freed either way,
// and curl_free accepts null.
std::string BaiduOcrClient::JoinParams(const Map& params) {
    std::string out;
    for (const auto& [key, value] : params) {
        char* k = curl_easy_escape(nullptr, key.c_str(), static_cast<int>(key.size()));
        char* v = curl_easy_escape(nullptr, value.c_str(), static_cast<int>(value.size()));
        if (k && v) out += std::string(k) + "=" + v + "&";
        curl_free(k);
        curl_free(v);
    }
    return out;
}
