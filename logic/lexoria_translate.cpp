// Youdao text translation: all lines in one request, the answer matched back
// line by line.

#include <climits>
#include <cstdint>

#include "logic/lexoria.h"
#include "logic/lexoria_lang.h"
#include "logic/lexoria_services.h"
#include "utils/sm_curl.h"
#include "utils/sm_log.h"
#include "utils/sm_log_text.h"
#include "utils/sm_string.h"
#include "utils/sm_time.h"
#include "utils/sm_uuid.h"

namespace {

// The decimal number a text begins with (leading white space and a sign
// allowed); false without digits or beyond the 32-bit range.
bool DecimalValue(const std::string& text, int& value) {
    // ReadLeadingDecimal fills a 64-bit value, so the range check happens before narrowing:
    // "3000000000" reads fine but fails here instead of wrapping to a negative int.
    int64_t v = 0;
    if (!sm::ReadLeadingDecimal(text, v) || v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

// Reply of one transfer: libcurl's result and, when it is OK, the HTTP status.
struct Transfer {
    // Besides the transfer's own result, perform holds the first failing setopt code, so a non-OK
    // value may mean no request was sent; info and status are filled only after a successful
    // perform.
    CURLcode perform = CURLE_OK;
    CURLcode info = CURLE_OK;
    long status = 0;
    std::string body;
};

// Options are set in order and the first failure stops the rest. libcurl keeps pointers to the
// header list and the form rather than copying them, so both must outlive curl_easy_perform, which
// runs inside this call.
Transfer PostForm(CURL* curl, const std::string& url, const std::string& form) {
    Transfer t;
    CurlList headers;
    CurlListAppend(headers, "Content-Type: application/x-www-form-urlencoded");
    CURLcode rc = curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    if (rc == CURLE_OK) rc = curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    if (rc == CURLE_OK) rc = curl_easy_setopt(curl, CURLOPT_POST, 1L);
    if (rc == CURLE_OK) rc = curl_easy_setopt(curl, CURLOPT_POSTFIELDS, form.c_str());
    // With the size given, libcurl sends exactly form.size() bytes instead of measuring the data
    // with strlen.
    if (rc == CURLE_OK) rc = curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(form.size()));
    if (rc == CURLE_OK) rc = curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Lexoria::WriteCallback);
    // WriteCallback appends each received chunk to t.body as it arrives.
    if (rc == CURLE_OK) rc = curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t.body);
    if (rc == CURLE_OK) rc = CurlSetCommonOptions(curl, {3000L, 3000L, ExtraCaFile(), false});
    if (rc == CURLE_OK) rc = curl_easy_perform(curl);
    t.perform = rc;
    // The status is read only when the transfer completed; otherwise it stays 0.
    if (rc == CURLE_OK) t.info = curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &t.status);
    return t;
}

}  // namespace

// Appends size*count bytes of one received chunk. A null chunk or target returns 0, which libcurl
// treats as a write error, and it aborts the transfer.
size_t Lexoria::WriteCallback(void* data, size_t size, size_t count, std::string* target) {
    if (!data || !target) return 0;
    target->append(static_cast<const char*>(data), size * count);
    return count;
}

// An empty batch counts as success and sends nothing; every other batch goes to Youdao.
bool Lexoria::Translate(LexoriaSource& task, std::vector<LexoriaResult>& lines) {
    if (lines.empty()) {
        SM_LOG_WARN("no need to translate");
        return true;
    }
    return TranslateYoudao(task, lines);
}

bool Lexoria::TranslateYoudao(LexoriaSource& task, std::vector<LexoriaResult>& lines) {
    if (lines.empty()) return true;  // no first line to take the languages from
    std::string q;
    // Every line, the last included, gets a trailing newline, so q is never empty. A source line
    // that holds its own newline yields two pieces and moves each later line's translation down by
    // one.
    for (const LexoriaResult& line : lines) q += line.src + "\n";
    std::string answer;
    // The first line's languages are used for the whole batch; the other lines' languages are
    // ignored.
    if (!TranslateOnceYoudao(lines.front().srcLang, q, lines.front().dstLang, answer, task.transLogId,
                             task.transErrInfo)) {
        SM_LOG_WARN("TranslateOnceYoudao failed for \"{}\"", sm::LogText(q));
        return false;
    }
    // Pieces are matched to lines by position, so empty pieces count too.
    size_t start = 0;
    for (LexoriaResult& line : lines) {
        // With fewer pieces than lines, the remaining lines keep their old dst. Example: answer
        // "a\nb" for three lines gives "a", then "b"; start becomes 4, past the size 3, so the
        // third line is untouched.
        if (start >= answer.size()) break;
        size_t end = answer.find('\n', start);
        if (end == std::string::npos) end = answer.size();
        line.dst = sm::ToUnicodeW(answer.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

// q up to 20 UTF-16 units is signed as it is; longer text signs as its first 10 units, its length
// in units and its last 10 units, so 25 units give first ten + "25" + last ten.
std::string Lexoria::YoudaoTextSignInput(const std::string& q) {
    const std::wstring wide = sm::ToUnicodeW(q);
    if (wide.size() <= 20) return q;
    return sm::ToUtf8(wide.substr(0, 10)) + std::to_string(wide.size()) + sm::ToUtf8(wide.substr(wide.size() - 10));
}

// The unnamed string parameter is not used. An empty q returns true with an empty answer, before
// any language check.
bool Lexoria::TranslateOnceYoudao(int from, const std::string& q, int to, std::string& answer, std::string&,
                                  std::string& errInfo) {
    answer.clear();
    if (q.empty()) {
        SM_LOG_WARN("source string is empty");
        return true;
    }
    std::string fromCode;
    std::string toCode;
    if (!LexoriaYoudaoCode(from, fromCode)) {
        SM_LOG_WARN("src lang {} is not supported", from);
        errInfo = "src lang " + std::to_string(from) + " is not supported";
        return false;
    }
    if (!LexoriaYoudaoCode(to, toCode)) {
        SM_LOG_WARN("dst lang {} is not supported", to);
        errInfo = "dst lang " + std::to_string(to) + " is not supported";
        return false;
    }
    std::string salt;
    if (!sm::UuidGenWithoutDash(salt)) {
        SM_LOG_WARN("UuidGenWithoutDash failed");
        errInfo = "UuidGenWithoutDash failed";
        return false;
    }
    // The signature is computed over salt and curtime, so the form must carry these same values.
    const std::string curtime = std::to_string(sm::SystemSeconds());
    const std::string sign =
        MakeYoudaoSign(kYoudaoTransAppKey, kYoudaoTransAppSecret, YoudaoTextSignInput(q), salt, curtime);
    CurlEasy curl(curl_easy_init());
    if (!curl) {
        SM_LOG_ERROR("curl_easy_init failed");
        errInfo = "curl_easy_init failed";
        return false;
    }
    // The form carries the whole of q URL-encoded, while the signature covers only its shortened
    // YoudaoTextSignInput form. The language codes and salt are appended without encoding.
    const std::string form = "q=" + sm::UrlEncode(q) + "&from=" + fromCode + "&to=" + toCode +
                             "&appKey=" + kYoudaoTransAppKey + "&salt=" + salt + "&signType=" + "v3" + "&sign=" + sign +
                             "&curtime=" + curtime;
    const Transfer t = PostForm(curl.get(), YoudaoBase() + "/api", form);
    if (t.perform != CURLE_OK) {
        SM_LOG_ERROR("curl_easy_perform failed with {}", static_cast<int>(t.perform));
        errInfo = "curl_easy_perform failed with " + std::to_string(static_cast<int>(t.perform));
        return false;
    }
    if (t.info != CURLE_OK) {
        const int info = static_cast<int>(CURLINFO_RESPONSE_CODE);
        SM_LOG_ERROR("curl_easy_getinfo(..., {}, ...) failed with {}", info, static_cast<int>(t.info));
        errInfo = "curl_easy_getinfo(..., " + std::to_string(info) + ", ...) failed with " +
                  std::to_string(static_cast<int>(t.info));
        return false;
    }
    // Any status other than 200 fails, and the raw reply body goes into errInfo.
    if (t.status != 200) {
        SM_LOG_WARN("translate request failed response code {}, response msg {}", t.status, sm::LogText(t.body));
        errInfo = "translate request failed response code " + std::to_string(t.status) + ", " + t.body;
        return false;
    }
    // Failures while reading the reply are logged but leave errInfo unchanged.
    return ReadTranslateReply(t.body, answer);
}

// errorCode must be a JSON string holding a decimal number, with "0" meaning success; a numeric
// errorCode makes get<std::string> throw. Only the first element of translation is returned, and
// TranslateYoudao splits it at newlines.
bool Lexoria::ReadTranslateReply(const std::string& body, std::string& answer) {
    try {
        const nlohmann::json reply = nlohmann::json::parse(body);
        int code = 0;
        if (!DecimalValue(reply.at("errorCode").get<std::string>(), code)) {
            SM_LOG_ERROR("parse json failed with exception, \r\n{}", sm::LogText(body));
            return false;
        }
        if (code != 0) {
            SM_LOG_ERROR("response failed with {}, \r\n{}", code, sm::LogText(body));
            return false;
        }
        answer = reply.at("translation").at(0).get<std::string>();
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        SM_LOG_ERROR("parse json failed with nlohmann::json::parse_error, byte {}, id {}, what {}, \r\n{}", e.byte,
                     e.id, sm::LogText(e.what()), sm::LogText(body));
    } catch (const nlohmann::json::exception& e) {
        SM_LOG_ERROR("parse json failed with nlohmann::json::parse_error, id {}, what {}, \r\n{}", e.id,
                     sm::LogText(e.what()), sm::LogText(body));
    } catch (const std::exception&) {
        SM_LOG_ERROR("parse json failed with exception, \r\n{}", sm::LogText(body));
    }
    return false;
}
