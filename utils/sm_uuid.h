#pragma once
// OpenSSL-backed helpers for the service signatures and identifiers: SHA-256,
// HMAC, lower-case hex text, and random version-4 UUIDs. Digests and MACs are
// raw bytes in a std::string; only ToHex turns them into text.

#include <guiddef.h>

#include <string>

namespace sm {

// The 32 digest bytes of all of `bytes` (the empty message included).
std::string Sha256(const std::string& bytes);

// Two lower-case hex digits per byte, in order; empty for an empty input.
std::string ToHex(const std::string& bytes);

// HMAC of `data` under `key` with the digest named `digest` (only "sha256" is
// known); empty for any other name and when the MAC cannot be computed.
std::string Hmac(const std::string& digest, const std::string& key, const std::string& data);

// Fills `uuid` with random bytes marked as an RFC 4122 version-4 UUID.
bool UuidGen(GUID& uuid);

// A new random UUID as 32 lower-case hex digits without dashes or braces;
// `out` is left unchanged on failure.
bool UuidGenWithoutDash(std::string& out);

}  // namespace sm
