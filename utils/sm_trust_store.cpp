#include "utils/sm_trust_store.h"

#include <openssl/x509.h>

#include <map>
#include <mutex>

#include "utils/sm_log.h"
#include "utils/sm_system_roots.h"

namespace sm {

struct TrustStoreSlot {
    std::string caFile;
    X509StorePtr store;
    std::chrono::steady_clock::time_point built;
};

namespace {

// Namespace-scope and never freed: a transfer may still connect while the
// process runs its exit-time destructors (the HTTP client joins its threads
// there).
std::mutex g_slotsMutex;
std::map<std::string, TrustStoreSlot>* g_slots = nullptr;

bool AddDer(X509_STORE* store, const std::string& der) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.data());
    X509* cert = d2i_X509(nullptr, &bytes, static_cast<long>(der.size()));
    if (!cert) return false;
    // A duplicate is refused by OpenSSL (the system's store allows them): skipped.
    const bool added = X509_STORE_add_cert(store, cert) == 1;
    X509_free(cert);
    return added;
}

}  // namespace

X509StorePtr BuildTrustStore(const std::string& caFile) {
    X509StorePtr store(X509_STORE_new());
    if (!store) {
        SM_LOG_ERROR("X509_STORE_new failed");
        return nullptr;
    }
    X509_STORE_set_flags(store.get(), X509_V_FLAG_TRUSTED_FIRST | X509_V_FLAG_PARTIAL_CHAIN);
    int system = 0;
    for (const std::string& der : SystemServerRoots()) system += AddDer(store.get(), der) ? 1 : 0;
    if (!caFile.empty() && X509_STORE_load_file(store.get(), caFile.c_str()) != 1) {
        SM_LOG_WARN("X509_STORE_load_file({}) failed, its authorities are not trusted", caFile);
    }
    SM_LOG_INFO("trust store built: {} system roots, extra authorities \"{}\"", system, caFile);
    return store;
}

TrustStoreSlot* TrustStoreSlotFor(const std::string& caFile) {
    std::lock_guard<std::mutex> lock(g_slotsMutex);
    if (!g_slots) g_slots = new std::map<std::string, TrustStoreSlot>();
    TrustStoreSlot& slot = (*g_slots)[caFile];
    slot.caFile = caFile;
    return &slot;
}

X509StorePtr SharedTrustStore(TrustStoreSlot* slot, std::chrono::steady_clock::time_point now) {
    if (!slot) return nullptr;
    std::lock_guard<std::mutex> lock(g_slotsMutex);
    if (!slot->store || now - slot->built >= kTrustStoreLifetime) {
        // Connections made with the old store keep their own references; a
        // failed rebuild keeps the old store.
        X509StorePtr fresh = BuildTrustStore(slot->caFile);
        if (fresh) {
            slot->store = std::move(fresh);
            slot->built = now;
        }
        if (!slot->store) return nullptr;
    }
    if (X509_STORE_up_ref(slot->store.get()) != 1) {
        SM_LOG_ERROR("X509_STORE_up_ref failed");
        return nullptr;
    }
    return X509StorePtr(slot->store.get());
}

}  // namespace sm
