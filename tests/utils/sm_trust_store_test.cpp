// The process's shared trust stores: the system's roots with libcurl's
// filters, the authorities of an extra PEM file, one store per file shared by
// every caller and rebuilt after a day.

#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "tests/support/log_capture.h"
#include "tests/support/standin.h"
#include "utils/sm_system_roots.h"
#include "utils/sm_trust_store.h"

namespace {

using sm::X509StorePtr;
using Clock = std::chrono::steady_clock;

// Lets unique_ptr release certificates with X509_free.
struct X509Deleter {
    void operator()(X509* cert) const { X509_free(cert); }
};
using X509Ptr = std::unique_ptr<X509, X509Deleter>;

// Returns null when the file cannot be opened or holds no PEM certificate. Only the first
// certificate is read, and the file is closed before returning.
X509Ptr ReadPem(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return nullptr;
    X509Ptr cert(PEM_read_X509(file, nullptr, nullptr, nullptr));
    std::fclose(file);
    return cert;
}

// Whether `cert` verifies against `store` as a TLS server's certificate.
bool Verifies(X509_STORE* store, X509* cert) {
    // The context is freed on every return path.
    std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> ctx(X509_STORE_CTX_new(), X509_STORE_CTX_free);
    // A context that cannot be set up counts as not verified.
    if (!ctx || X509_STORE_CTX_init(ctx.get(), store, cert, nullptr) != 1) return false;
    // The server purpose also makes verification check the chain's extended key usages.
    X509_STORE_CTX_set_purpose(ctx.get(), X509_PURPOSE_SSL_SERVER);
    // Any result other than 1, whether 0 or negative, means not verified.
    return X509_verify_cert(ctx.get()) == 1;
}

// Each root is given as DER bytes and must parse, already be valid and not yet be expired.
TEST(SystemServerRoots, AreCurrentServerAuthorities) {
    const std::vector<std::string> roots = sm::SystemServerRoots();
    ASSERT_FALSE(roots.empty()) << "the ROOT store of the prefix holds the host's authorities";
    for (const std::string& der : roots) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(der.data());
        // d2i_X509 advances bytes past what it read; the size is cast because the call takes a
        // long.
        X509Ptr cert(d2i_X509(nullptr, &bytes, static_cast<long>(der.size())));
        ASSERT_TRUE(cert);
        EXPECT_LT(X509_cmp_current_time(X509_get0_notBefore(cert.get())), 0);
        EXPECT_GT(X509_cmp_current_time(X509_get0_notAfter(cert.get())), 0);
        // A certificate with a key usage may sign certificates; one with an
        // extended key usage names server authentication.
        const uint32_t usage = X509_get_key_usage(cert.get());
        EXPECT_NE(usage & KU_KEY_CERT_SIGN, 0u);
        const uint32_t extended = X509_get_extended_key_usage(cert.get());
        EXPECT_NE(extended & XKU_SSL_SERVER, 0u);
    }
}

TEST(TrustStore, ExtraFileIsTrustedBesidesTheSystemRoots) {
    const X509Ptr standIn = ReadPem(sm_test::StandInCaFile());
    ASSERT_TRUE(standIn) << sm_test::StandInCaFile();
    const X509StorePtr system = sm::BuildTrustStore("");
    const X509StorePtr extra = sm::BuildTrustStore(sm_test::StandInCaFile());
    ASSERT_TRUE(system && extra);
    EXPECT_FALSE(Verifies(system.get(), standIn.get())) << "self-signed, not among the system's roots";
    EXPECT_TRUE(Verifies(extra.get(), standIn.get()));
    EXPECT_EQ(sk_X509_OBJECT_num(X509_STORE_get0_objects(extra.get())),
              sk_X509_OBJECT_num(X509_STORE_get0_objects(system.get())) + 1);
}

// A file that cannot be loaded is logged once with this exact text, and the store keeps only the
// system roots, so the object counts are equal.
TEST(TrustStore, UnreadableExtraFileLeavesTheSystemRoots) {
    const std::string missing = "Z:\\nonexistent\\authorities.pem";
    sm_test::LogCapture log;
    const X509StorePtr store = sm::BuildTrustStore(missing);
    ASSERT_TRUE(store);
    EXPECT_EQ(log.Count("X509_STORE_load_file(" + missing + ") failed, its authorities are not trusted"), 1);
    const X509StorePtr system = sm::BuildTrustStore("");
    EXPECT_EQ(sk_X509_OBJECT_num(X509_STORE_get0_objects(store.get())),
              sk_X509_OBJECT_num(X509_STORE_get0_objects(system.get())));
}

// Each path has one slot, and the same slot pointer comes back each time. Repeated calls on a slot
// return the same store object; different files get different stores.
TEST(TrustStore, OneSharedStorePerFile) {
    sm::TrustStoreSlot* system = sm::TrustStoreSlotFor("");
    sm::TrustStoreSlot* extra = sm::TrustStoreSlotFor(sm_test::StandInCaFile());
    EXPECT_EQ(sm::TrustStoreSlotFor(""), system);
    EXPECT_NE(extra, system);
    const X509StorePtr a = sm::SharedTrustStore(system);
    const X509StorePtr b = sm::SharedTrustStore(system);
    const X509StorePtr c = sm::SharedTrustStore(extra);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), c.get());
    const X509Ptr standIn = ReadPem(sm_test::StandInCaFile());
    ASSERT_TRUE(standIn);
    EXPECT_FALSE(Verifies(a.get(), standIn.get()));
    EXPECT_TRUE(Verifies(c.get(), standIn.get()));
}

// A path of its own gives this test a slot no other test uses. The time is passed in: 23 hours
// reuses the store, 25 hours rebuilds it, and 26 hours reuses the rebuilt one, so the day counts
// from the last build.
TEST(TrustStore, SharedStoreIsRebuiltAfterADay) {
    sm::TrustStoreSlot* slot = sm::TrustStoreSlotFor("Z:\\rebuilt-after-a-day.pem");
    const Clock::time_point now = Clock::now();
    const X509StorePtr first = sm::SharedTrustStore(slot, now);
    const X509StorePtr sameDay = sm::SharedTrustStore(slot, now + std::chrono::hours(23));
    const X509StorePtr nextDay = sm::SharedTrustStore(slot, now + std::chrono::hours(25));
    const X509StorePtr later = sm::SharedTrustStore(slot, now + std::chrono::hours(26));
    ASSERT_TRUE(first && sameDay && nextDay && later);
    EXPECT_EQ(sameDay.get(), first.get());
    EXPECT_NE(nextDay.get(), first.get());
    EXPECT_EQ(later.get(), nextDay.get());
    // The old store lives on for those still holding it.
    EXPECT_GT(sk_X509_OBJECT_num(X509_STORE_get0_objects(first.get())), 0);
}

}  // namespace
