/*
 * Computes SHA-256 digests and HMAC-SHA-256 tags with OpenSSL's one-shot calls, turns bytes into
 * lower-case hex, and makes random version-4 UUIDs from RAND_bytes. The functions share no state.
 * UuidGenWithoutDash builds on UuidGen, and the digests stay raw bytes until passed through ToHex.
 */
#include "utils/sm_uuid.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cstdio>

#include "utils/sm_log.h"

namespace sm {

std::string Sha256(const std::string& bytes) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    return std::string(reinterpret_cast<const char*>(digest), sizeof(digest));
}

std::string ToHex(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // High nibble first, so the byte 0xA7 becomes "a7" and the output is always twice the
        // input's length.
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0x0F];
    }
    return hex;
}

std::string Hmac(const std::string& digest, const std::string& key, const std::string& data) {
    if (digest != "sha256") return std::string();
    // 64 bytes hold a digest up to SHA-512. mac_len goes in as that room and comes back as the
    // tag's length, 32 for SHA-256.
    unsigned char mac[64];
    unsigned int mac_len = sizeof(mac);
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(data.data()), data.size(), mac, &mac_len)) {
        return std::string();
    }
    return std::string(reinterpret_cast<const char*>(mac), mac_len);
}

bool UuidGen(GUID& uuid) {
    const int rc = RAND_bytes(reinterpret_cast<unsigned char*>(&uuid), sizeof(uuid));
    if (rc == 1) {
        // Forces the top four bits of Data3 to 0100, the version 4 mark. For example, 0xBEEF
        // becomes 0x4EEF.
        uuid.Data3 = static_cast<unsigned short>((uuid.Data3 & 0x0FFF) | 0x4000);
        // Forces the top two bits of Data4[0] to 10, the RFC 4122 variant. For example, 0xFF
        // becomes 0xBF.
        uuid.Data4[0] = static_cast<unsigned char>((uuid.Data4[0] & 0x3F) | 0x80);
        return true;
    }
    // RAND_bytes returns 1 on success, 0 on failure and -1 when the method does not support the
    // operation.
    if (rc == 0) {
        SM_LOG_ERROR("RAND_bytes failed with {}, error {}", rc, ERR_get_error());
    } else {
        SM_LOG_ERROR("RAND_bytes not supported, failed with {}, error {}", rc, ERR_get_error());
    }
    return false;
}

bool UuidGenWithoutDash(std::string& out) {
    GUID uuid{};
    if (!UuidGen(uuid)) {
        SM_LOG_WARN("UuidGen failed");
        return false;
    }
    // Data1 gives 8 digits, Data2 and Data3 give 4 each, and the eight Data4 bytes give 2 each, 32
    // in all, plus the terminator.
    char text[33];
    std::snprintf(text, sizeof(text), "%08lx%04x%04x%02x%02x%02x%02x%02x%02x%02x%02x", uuid.Data1, uuid.Data2,
                  uuid.Data3, uuid.Data4[0], uuid.Data4[1], uuid.Data4[2], uuid.Data4[3], uuid.Data4[4], uuid.Data4[5],
                  uuid.Data4[6], uuid.Data4[7]);
    // out is assigned only here, after generation succeeded.
    out.assign(text, 32);
    return true;
}

}  // namespace sm
