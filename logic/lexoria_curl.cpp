/*
 * Turns on server-certificate and host-name checking for a libcurl handle, stopping at the first
 * option that fails and returning its code.
 */
#include "logic/lexoria_curl.h"

#include <string>

#include "logic/lexoria_services.h"

CURLcode CurlVerifyPeer(CURL* handle) {
    CURLcode rc = curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    if (rc == CURLE_OK) rc = curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (rc == CURLE_OK) rc = curl_easy_setopt(handle, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NATIVE_CA));
    const std::string caFile = ExtraCaFile();
    // An extra CA file is set only when the environment names one.
    if (rc == CURLE_OK && !caFile.empty()) rc = curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.c_str());
    return rc;
}
