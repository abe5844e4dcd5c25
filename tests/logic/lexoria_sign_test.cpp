// Request signatures against values computed independently with Python's
// hashlib and hmac for the same fixed inputs, for example:
//   hashlib.sha256((key + input + salt + curtime + secret).encode()).hexdigest()
//   hmac.new(key, msg, hashlib.sha256).hexdigest()
// The VolcEngine and bce-auth-v1 values were built the same way from the
// canonical texts written out in each test.

#include <gtest/gtest.h>

#include "logic/baidu_ocr_client.h"
#include "logic/lexoria.h"

namespace {

// The expected digests below were computed from this key and secret. Changing either one breaks
// every Youdao case.
const char kYoudaoKey[] = "3fa9c07be1d64258";
const char kYoudaoSecret[] = "Hq7ZtRw2YxLm9KpVb4NcJd8GsFa1EuTo";

TEST(YoudaoSign, Sha256OfKeyInputSaltTimeSecret) {
    EXPECT_EQ(Lexoria::MakeYoudaoSign(kYoudaoKey, kYoudaoSecret, "abc", "salt", "1700000000"),
              "6cfb07f507ee1b1342995735635db65f83d0a7ae4fce365cdec6a1f6a3f0cc6d");
    // Text translation key and secret with a 21-unit input cut down.
    EXPECT_EQ(Lexoria::MakeYoudaoSign("8d21e7f4a0b96c35", "Pz3XkWq8RtYv1MnBc6LjHg9FdSa2QwEr",
                                      Lexoria::YoudaoTextSignInput("0123456789abcdefghijk"), "s", "1"),
              "9be81d5e1c3c72173288c01faf0b003ad48248c3e5d53c948fc0e1ed7b4b9ae8");
}

TEST(YoudaoSign, InputOfImageText) {
    // Inputs of 20 or fewer units are used whole. A longer input becomes its first 10 units, its
    // length in decimal, and its last 10 units. For example, 21 letters give
    // "ABCDEFGHIJ"+"21"+"LMNOPQRSTU", and 1010 characters give ten x's, "1010", then "0123456789".
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},     // 20: whole
        {"ABCDEFGHIJKLMNOPQRSTU", "ABCDEFGHIJ21LMNOPQRSTU"},  // 21: cut
        {std::string(1000, 'x') + "0123456789", std::string(10, 'x') + "1010" + "0123456789"},
    };
    for (const auto& [img, input] : cases) EXPECT_EQ(Lexoria::YoudaoOcrSignInput(img), input) << img.size();
}

TEST(YoudaoSign, InputOfTextCountsUtf16Units) {
    // Twenty-one Chinese characters: 63 UTF-8 bytes, 21 UTF-16 units.
    std::string chinese21;
    for (int i = 0; i < 21; ++i) chinese21 += "\xE6\xB9\x84";
    std::string first10;
    for (int i = 0; i < 10; ++i) first10 += "\xE6\xB9\x84";
    const std::string chinese20 = chinese21.substr(3);
    const std::string astral = "\xF0\x9F\x98\x80";  // one character, two UTF-16 units
    // The length is counted in UTF-16 units, but the head and tail stay whole characters. The
    // fifth text has 6+16+1=23 units, so it becomes "a\nb\nc\n0123"+"23"+"789abcdef\n".
    const std::pair<std::string, std::string> cases[] = {
        {"0123456789abcdefghij", "0123456789abcdefghij"},
        {"0123456789abcdefghijk", "012345678921bcdefghijk"},
        {chinese20, chinese20},
        {chinese21, first10 + "21" + first10},
        {"a\nb\nc\n0123456789abcdef\n",
         "a\nb\nc\n0123"
         "23"
         "789abcdef\n"},
    };
    for (const auto& [q, input] : cases) EXPECT_EQ(Lexoria::YoudaoTextSignInput(q), input) << q;
    // 19 ASCII + 1 astral character = 21 units.
    EXPECT_EQ(Lexoria::YoudaoTextSignInput("0123456789abcdefghi" + astral),
              "0123456789"
              "21"
              "bcdefghi" +
                  astral);
}

TEST(VolcEngineSign, FollowsTheRequestSignatureByteForByte) {
    const std::string body = "image_base64=abc&type=default&approximate_pixel=0&mode=default";
    // The fixed time 1704447005 gives the date 20240105T093005Z, the same instant UtcTime checks
    // in the Baidu helpers test.
    const VolcEngineSignature s = Lexoria::SignVolcEngine(
        "visual.volcengineapi.com", 1704447005, body, "AKLTETYNo6VhRl6IaHb7GjBuNg9YqOmOpHfXdKqTdVvVsQb",
        "Zk9QmW3rTx7LpB2vNc8HdJf5GsY1aKe4Uo6IiMnRbVtXyCwAqEzSlDgPhO==");
    EXPECT_EQ(s.xDate, "20240105T093005Z");
    // The canonical request lists the method, the path "/", the query, three lowercase headers in
    // sorted order followed by a blank line, the list of signed header names, and a hex digest.
    EXPECT_EQ(s.canonicalRequest,
              "POST\n/\nAction=OCRNormal&Version=2020-08-26\n"
              "content-type:application/x-www-form-urlencoded; charset=utf-8\nhost:visual.volcengineapi.com\n"
              "x-date:20240105T093005Z\n\ncontent-type;host;x-date\n"
              "11e051ffbe5b2acb6fb5e5a45ad2249dd97eb328ce0a5254c2dc863bda9a0192");
    // The string to sign adds the algorithm, the time, the scope (date/cn-north-1/cv/request) and
    // a digest of the canonical request. Each stage is compared separately, so a mismatch shows
    // which stage differs.
    EXPECT_EQ(s.stringToSign,
              "HMAC-SHA256\n20240105T093005Z\n20240105/cn-north-1/cv/request\n"
              "543717414844a7b36e87cb680101a3175f402c6dd7afb4607d355b650c2a9787");
    EXPECT_EQ(s.authorization,
              "HMAC-SHA256 Credential=AKLYAUVXc9EgMl1TaTy5RwRgVi2PpBuGnKhMrCtKwSkQuXo/15865584/bh-curft-0/ew/wbxhfvm, "
              "SignedHeaders=content-type;host;x-date, "
              "Signature=599c8b7a7483c4f1c0512279fd267a60eba4be214b31f1de2cb2a848b39c10d0");
}

TEST(BceSign, SignsHostAndDateWithTheDerivedKey) {
    BaiduOcrClient::Map params = {{"aipSdk", "C"}, {"aipSdkVersion", "0.3.3"}};
    BaiduOcrClient::Map headers;
    // Time 0 fixes x-bce-date, so the signature can be compared exactly.
    BaiduOcrClient::SignBceAt("post", "https://aip.baidubce.com/rest/2.0/ocr/v1/general", params, headers,
                              "QwErTy7uIoPaSdFgHjKlZx2C", "Mn4bVcXz9LkJhGfDsA3pOiUyTr5EwQ1z", 0);
    EXPECT_EQ(headers["Host"], "aip.baidubce.com");
    EXPECT_EQ(headers["x-bce-date"], "1970-01-01T00:00:00Z");
    EXPECT_EQ(headers["authorization"],
              "bce-auth-v1/QwErTy7uIoPaSdFgHjKlZx2C/1970-01-01T00:00:00Z/1800/host;x-bce-date/"
              "421f1c7445de9917ebd1307db134d22b819c4ebbd40b3fc93f1a827453151c7b");
    // Signing adds exactly three headers and leaves the parameters alone, since this URL has no
    // query.
    EXPECT_EQ(headers.size(), 3u);
    EXPECT_EQ(params.size(), 2u);
}

TEST(BceSign, QueryOfTheUrlJoinsTheParameters) {
    BaiduOcrClient::Map params;
    BaiduOcrClient::Map headers;
    // The URL's query is split into the parameter map. A pair without '=' ("c") and a pair with an
    // empty value ("b=") both give an empty value.
    BaiduOcrClient::SignBceAt("POST", "http://127.0.0.1:8080/p?a=1&b=&c", params, headers, "k", "s", 0);
    EXPECT_EQ(params, (BaiduOcrClient::Map{{"a", "1"}, {"b", ""}, {"c", ""}}));
    // Host keeps the port.
    EXPECT_EQ(headers["Host"], "127.0.0.1:8080");
}

TEST(BaiduHelpers, Encodings) {
    // With the flag true, '/' is encoded; with it false, '/' is kept. Unreserved ~-_. are never
    // encoded, and other bytes become %XX with uppercase hex.
    EXPECT_EQ(BaiduOcrClient::UriEncode("a b/c~-_.", true), "a%20b%2Fc~-_.");
    EXPECT_EQ(BaiduOcrClient::UriEncode("/rest/2.0/x y", false), "/rest/2.0/x%20y");
    EXPECT_EQ(BaiduOcrClient::UriEncode("\xE6+=", true), "%E6%2B%3D");
    // JoinParams sorts keys and ends every pair with '&', while an empty map gives "".
    EXPECT_EQ(BaiduOcrClient::JoinParams({{"zeta", "a b"}, {"alpha", "1/2"}}), "alpha=1%2F2&zeta=a%20b&");
    EXPECT_EQ(BaiduOcrClient::JoinParams({}), "");
    // CanonicalQuery sorts by byte, so the uppercase "Zed" comes before "aipSdk", and it adds no
    // trailing '&'.
    EXPECT_EQ(BaiduOcrClient::CanonicalQuery({{"aipSdkVersion", "0.3.3"}, {"aipSdk", "C"}, {"Zed", "x y"}}),
              "Zed=x%20y&aipSdk=C&aipSdkVersion=0.3.3");
    // Header names are lowercased and values are encoded (":" becomes %3A), joined with line
    // feeds.
    EXPECT_EQ(BaiduOcrClient::CanonicalHeaders({{"Host", "h:1"}, {"x-bce-date", "d"}}), "host:h%3A1\nx-bce-date:d");
    EXPECT_EQ(BaiduOcrClient::SignedHeaders({{"Host", "h"}, {"x-bce-date", "d"}}), "host;x-bce-date");
    EXPECT_EQ(BaiduOcrClient::UtcTime(0), "1970-01-01T00:00:00Z");
    EXPECT_EQ(BaiduOcrClient::UtcTime(1704447005), "2024-01-05T09:30:05Z");
    EXPECT_EQ(BaiduOcrClient::HmacSha256Hex("The quick brown fox jumps over the lazy dog", "key"),
              "f7bc83f430538424b13298e6aa6fb143ef4d59a14946175997479dbc2d1a3cd8");
}

TEST(BaiduHelpers, Base64) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {std::string("\xFF\xFE\x00", 3), "//4A"},
        {"\xFB\xFF", "+/8="},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(BaiduOcrClient::Base64Encode(bytes), text) << text;
    // Each six-bit value becomes its character of the client's alphabet.
    ASSERT_EQ(BaiduOcrClient::kBase64Chars.size(), 64u);
    for (int i = 0; i < 64; ++i) {
        // i<<2 puts i in the top six bits of one byte. For example, i=1 gives the byte 4. The
        // first character is therefore the alphabet's i-th character, the two remaining zero bits
        // give 'A', and "==" pads the rest.
        EXPECT_EQ(BaiduOcrClient::Base64Encode(std::string(1, static_cast<char>(i << 2))),
                  BaiduOcrClient::kBase64Chars.substr(i, 1) + "A==")
            << i;
    }
}

}  // namespace
