#include "utils/sm_system_roots.h"

#include <windows.h>
#include <wincrypt.h>

#include <cstring>

#include "utils/sm_log.h"

namespace sm {

namespace {

constexpr char kServerAuthOid[] = "1.3.6.1.5.5.7.3.1";

bool ValidNow(const CERT_INFO& info) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return CompareFileTime(&info.NotBefore, &now) <= 0 && CompareFileTime(&now, &info.NotAfter) <= 0;
}

// A certificate without the key-usage extension may sign; one with it must
// have the certificate-signing bit.
bool MaySignCertificates(PCCERT_CONTEXT cert) {
    BYTE usage[2] = {};
    SetLastError(0);
    if (CertGetIntendedKeyUsage(cert->dwCertEncodingType, cert->pCertInfo, usage, sizeof(usage))) {
        return (usage[0] & CERT_KEY_CERT_SIGN_KEY_USAGE) != 0;
    }
    return GetLastError() == 0;
}

// The enhanced key usage (extension and store properties together) names
// server authentication, or the certificate is good for every use.
bool ServesServerAuth(PCCERT_CONTEXT cert, std::vector<BYTE>& buffer) {
    DWORD size = 0;
    if (!CertGetEnhancedKeyUsage(cert, 0, nullptr, &size)) return false;
    if (size > buffer.size()) buffer.resize(size);
    auto* usage = reinterpret_cast<CERT_ENHKEY_USAGE*>(buffer.data());
    if (size == 0 || !CertGetEnhancedKeyUsage(cert, 0, usage, &size)) return false;
    if (usage->cUsageIdentifier == 0) return static_cast<HRESULT>(GetLastError()) == CRYPT_E_NOT_FOUND;
    for (DWORD i = 0; i < usage->cUsageIdentifier; ++i) {
        if (std::strcmp(usage->rgpszUsageIdentifier[i], kServerAuthOid) == 0) return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> SystemServerRoots() {
    std::vector<std::string> roots;
    HCERTSTORE store = CertOpenSystemStoreW(0, L"ROOT");
    if (!store) {
        SM_LOG_ERROR("CertOpenSystemStore(ROOT) failed, last error {}", GetLastError());
        return roots;
    }
    std::vector<BYTE> usage;
    // The enumeration frees the previous context when it hands out the next.
    for (PCCERT_CONTEXT cert = CertEnumCertificatesInStore(store, nullptr); cert;
         cert = CertEnumCertificatesInStore(store, cert)) {
        if (!cert->pbCertEncoded || !ValidNow(*cert->pCertInfo)) continue;
        if (!MaySignCertificates(cert) || !ServesServerAuth(cert, usage)) continue;
        roots.emplace_back(reinterpret_cast<const char*>(cert->pbCertEncoded), cert->cbCertEncoded);
    }
    CertCloseStore(store, 0);
    return roots;
}

}  // namespace sm
