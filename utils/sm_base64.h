#pragma once
// Standard Base64 encoder (RFC 4648 section 4, '=' padding, no line breaks).

#include <cstddef>

// Encodes `srclen` bytes of `src` into `out`, which must hold 4 * ceil(srclen / 3)
// characters; stores the number written in `*outlen`. No terminating zero is
// written. `flags` is reserved and must be 0.
void base64_encode(const char* src, size_t srclen, char* out, size_t* outlen, int flags);
