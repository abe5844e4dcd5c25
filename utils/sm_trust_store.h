#pragma once
// The authorities TLS connections trust, built once per process and shared by
// every connection: the system's roots (SystemServerRoots) plus those of an
// optional PEM file. Importing the system's store costs tens of milliseconds
// of CPU, too much to pay on every connection.

#include <openssl/x509_vfy.h>

#include <chrono>
#include <memory>
#include <string>

namespace sm {

struct X509StoreDeleter {
    void operator()(X509_STORE* store) const { X509_STORE_free(store); }
};
// One reference to a store; the store itself lives until its last reference
// is released.
using X509StorePtr = std::unique_ptr<X509_STORE, X509StoreDeleter>;

// A store rebuilt after this long, so that roots added to the system are seen.
constexpr std::chrono::hours kTrustStoreLifetime{24};

// A new store: the system's roots, then the certificates of `caFile` when it
// names one (a file that cannot be read is logged and left out). Chains are
// checked as libcurl sets its own stores up: trusted certificates first, and
// an intermediate in the store is an anchor of its own. Null without memory.
X509StorePtr BuildTrustStore(const std::string& caFile);

// The process's entry for the stores of one PEM file ("" for the system's
// roots alone). It stays valid until the process ends, so it can be handed to
// a callback as its data.
struct TrustStoreSlot;
TrustStoreSlot* TrustStoreSlotFor(const std::string& caFile);

// A reference to the slot's store, built on first use and again once it is
// kTrustStoreLifetime old at `now`. Null when it cannot be built.
X509StorePtr SharedTrustStore(TrustStoreSlot* slot,
                              std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());

}  // namespace sm
