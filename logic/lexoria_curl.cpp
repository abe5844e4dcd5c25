#include "logic/lexoria_curl.h"

#include "logic/lexoria_services.h"

bool CurlListAppend(CurlList& list, const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (!grown) return false;
    list.release();
    list.reset(grown);
    return true;
}

CURLcode CurlVerifyPeer(CURL* handle) {
    CURLcode rc = curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    if (rc == CURLE_OK) rc = curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (rc == CURLE_OK) rc = curl_easy_setopt(handle, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NATIVE_CA));
    const std::string caFile = ExtraCaFile();
    if (rc == CURLE_OK && !caFile.empty()) rc = curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.c_str());
    return rc;
}
