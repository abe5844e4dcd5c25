#pragma once
// Owning handles for libcurl's easy handle and header list, and the transfer
// options every transfer of the program shares.

#include <curl/curl.h>

#include <memory>
#include <string>

// Cleans the handle up; a transfer in flight (sm_curl_transfers.h) no longer
// counts from here.
struct CurlEasyDeleter {
    void operator()(CURL* handle) const;
};
struct CurlListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;
using CurlList = std::unique_ptr<curl_slist, CurlListDeleter>;

// Appends one line to the list; false (the list unchanged) when libcurl cannot.
bool CurlListAppend(CurlList& list, const std::string& line);

struct CurlTransferOptions {
    long connectTimeoutMs = 0;
    long timeoutMs = 0;
    // A PEM file of authorities trusted besides the system's roots; "" for none.
    std::string extraCaFile;
    bool verbose = false;
};

// Sets the options shared by every transfer: no signals, the time-outs, and
// TLS with the peer's certificate and host name verified against the
// process's shared trust store (sm::SharedTrustStore) for the options' CA
// file; TLS sessions are resumed among transfers with the same CA file. The
// transfer counts among those in flight until its handle is cleaned up, and
// ends when they are stopped (sm::CurlStopTransfers). A failing option is
// logged by name and its code returned.
CURLcode CurlSetCommonOptions(CURL* handle, const CurlTransferOptions& options);
