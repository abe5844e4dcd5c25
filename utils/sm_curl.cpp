#include "utils/sm_curl.h"

#include <openssl/ssl.h>

#include <map>
#include <mutex>

#include "utils/sm_curl_transfers.h"
#include "utils/sm_log.h"
#include "utils/sm_trust_store.h"

void CurlEasyDeleter::operator()(CURL* handle) const {
    // Once the transfer has returned none of its sockets has a wait pending:
    // cleaning up from here on closes them safely, even when the process ends
    // meanwhile.
    sm::CurlUntrackTransfer(handle);
    curl_easy_cleanup(handle);
}

bool CurlListAppend(CurlList& list, const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (!grown) return false;
    list.release();  // the old head is part of the list `grown` starts
    list.reset(grown);
    return true;
}

namespace {

// What the transfers that trust the same authorities share: the trust store,
// and the TLS sessions, so that a later connection to a host resumes the
// session of an earlier one instead of a full handshake. A session is only
// resumed by a transfer that trusts what the one that made it trusted.
struct CurlTrust {
    sm::TrustStoreSlot* slot = nullptr;
    CURLSH* share = nullptr;
    std::mutex locks[CURL_LOCK_DATA_LAST];
};

void LockShare(CURL*, curl_lock_data data, curl_lock_access, void* trust) {
    static_cast<CurlTrust*>(trust)->locks[data].lock();
}

void UnlockShare(CURL*, curl_lock_data data, void* trust) { static_cast<CurlTrust*>(trust)->locks[data].unlock(); }

// Namespace-scope and never freed, like the trust stores: transfers may
// still run while the process runs its exit-time destructors.
std::mutex g_trustsMutex;
std::map<std::string, CurlTrust>* g_trusts = nullptr;

// The shared state of the transfers trusting `caFile`; a share that cannot be
// made leaves sessions unshared.
CurlTrust* TrustFor(const std::string& caFile) {
    std::lock_guard<std::mutex> lock(g_trustsMutex);
    if (!g_trusts) g_trusts = new std::map<std::string, CurlTrust>();
    CurlTrust& trust = (*g_trusts)[caFile];
    if (trust.slot) return &trust;
    trust.slot = sm::TrustStoreSlotFor(caFile);
    CURLSH* share = curl_share_init();
    if (share && curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &LockShare) == CURLSHE_OK &&
        curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &UnlockShare) == CURLSHE_OK &&
        curl_share_setopt(share, CURLSHOPT_USERDATA, static_cast<void*>(&trust)) == CURLSHE_OK &&
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION) == CURLSHE_OK) {
        trust.share = share;
    } else {
        SM_LOG_ERROR("curl_share_init or curl_share_setopt failed, TLS sessions are not shared");
        if (share) curl_share_cleanup(share);
    }
    return &trust;
}

// Called by libcurl for every new TLS connection: the connection's context
// takes a reference to the shared store instead of importing the system's
// roots itself. libcurl then only sets on the store the verification flags it
// already has, as no CA file, folder or native import is configured.
CURLcode UseSharedTrustStore(CURL*, void* sslContext, void* trust) {
    sm::X509StorePtr store = sm::SharedTrustStore(static_cast<CurlTrust*>(trust)->slot);
    if (!store) return CURLE_SSL_CACERT_BADFILE;
    SSL_CTX_set_cert_store(static_cast<SSL_CTX*>(sslContext), store.release());  // the context owns the reference
    return CURLE_OK;
}

// Sets one option unless an earlier one failed; a failure is logged by name.
template <typename T>
void SetOption(CURL* handle, CURLcode& rc, CURLoption option, const char* name, T value) {
    if (rc != CURLE_OK) return;
    rc = curl_easy_setopt(handle, option, value);
    if (rc != CURLE_OK) {
        SM_LOG_ERROR("curl_easy_setopt(..., {}, ...) failed with {}, {}", name, static_cast<int>(rc),
                     curl_easy_strerror(rc));
    }
}

}  // namespace

CURLcode CurlSetCommonOptions(CURL* handle, const CurlTransferOptions& options) {
    CurlTrust* trust = TrustFor(options.extraCaFile);
    const char* none = nullptr;
    CURLcode rc = CURLE_OK;
    SetOption(handle, rc, CURLOPT_NOSIGNAL, "CURLOPT_NOSIGNAL", 1L);
    SetOption(handle, rc, CURLOPT_CONNECTTIMEOUT_MS, "CURLOPT_CONNECTTIMEOUT_MS", options.connectTimeoutMs);
    SetOption(handle, rc, CURLOPT_TIMEOUT_MS, "CURLOPT_TIMEOUT_MS", options.timeoutMs);
    SetOption(handle, rc, CURLOPT_SSL_VERIFYPEER, "CURLOPT_SSL_VERIFYPEER", 1L);
    SetOption(handle, rc, CURLOPT_SSL_VERIFYHOST, "CURLOPT_SSL_VERIFYHOST", 2L);
    // No file or folder of libcurl's own: the shared store holds every authority.
    SetOption(handle, rc, CURLOPT_CAINFO, "CURLOPT_CAINFO", none);
    SetOption(handle, rc, CURLOPT_CAPATH, "CURLOPT_CAPATH", none);
    SetOption(handle, rc, CURLOPT_SSL_CTX_FUNCTION, "CURLOPT_SSL_CTX_FUNCTION", &UseSharedTrustStore);
    SetOption(handle, rc, CURLOPT_SSL_CTX_DATA, "CURLOPT_SSL_CTX_DATA", static_cast<void*>(trust));
    if (trust->share) SetOption(handle, rc, CURLOPT_SHARE, "CURLOPT_SHARE", trust->share);
    SetOption(handle, rc, CURLOPT_VERBOSE, "CURLOPT_VERBOSE", options.verbose ? 1L : 0L);
    if (rc == CURLE_OK) rc = sm::CurlTrackTransfer(handle);
    return rc;
}
