/*
 * Encodes bytes to Base64 by turning each full group of three bytes into four alphabet characters,
 * then padding a final group of one or two bytes with '='; `flags` is ignored.
 */
#include "utils/sm_base64.h"

void base64_encode(const char* src, size_t srclen, char* out, size_t* outlen, int /*flags*/) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const unsigned char* in = reinterpret_cast<const unsigned char*>(src);
    size_t o = 0;
    size_t i = 0;
    for (; i + 3 <= srclen; i += 3) {
        const unsigned v = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
        out[o++] = kAlphabet[(v >> 18) & 0x3F];
        out[o++] = kAlphabet[(v >> 12) & 0x3F];
        out[o++] = kAlphabet[(v >> 6) & 0x3F];
        out[o++] = kAlphabet[v & 0x3F];
    }
    const size_t rest = srclen - i;
    if (rest > 0) {
        // The missing bytes count as zero: one trailing byte 0x4D gives v = 0x4D0000, indices 19
        // and 16, so "TQ==".
        const unsigned v = (in[i] << 16) | (rest == 2 ? in[i + 1] << 8 : 0);
        out[o++] = kAlphabet[(v >> 18) & 0x3F];
        out[o++] = kAlphabet[(v >> 12) & 0x3F];
        out[o++] = rest == 2 ? kAlphabet[(v >> 6) & 0x3F] : '=';
        out[o++] = '=';
    }
    if (outlen) *outlen = o;
}
