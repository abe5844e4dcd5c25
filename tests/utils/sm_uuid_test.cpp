/*
 * Tests the SHA-256 digest, hex rendering, HMAC-SHA256 and random version-4 UUID generation.
 * Sha256 and Hmac return raw 32-byte strings, and ToHex turns them into text for comparison with
 * known values. The UUID tests check the version and variant bits and that UUIDs made on several
 * threads at once do not repeat.
 */
#include "utils/sm_uuid.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// FIPS 180 / NIST example messages.
TEST(SmSha256, KnownDigests) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& [message, digest] : cases) {
        const std::string raw = sm::Sha256(message);
        EXPECT_EQ(raw.size(), 32u);
        EXPECT_EQ(sm::ToHex(raw), digest) << "message of " << message.size() << " bytes";
    }
}

// Input is hashed by its length, not up to the first zero byte, so embedded and lone zero bytes
// change the digest.
TEST(SmSha256, HashesEmbeddedZeroBytes) {
    EXPECT_NE(sm::Sha256(std::string("a\0b", 3)), sm::Sha256("a"));
    EXPECT_NE(sm::Sha256(std::string(1, '\0')), sm::Sha256(""));
}

TEST(SmToHex, TwoLowerCaseDigitsPerByte) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {std::string("\x00\x0F\xAB", 3), "000fab"},
        {"\xFF\x80\x7F", "ff807f"},
        {"AZ", "415a"},
    };
    for (const auto& [bytes, hex] : cases) EXPECT_EQ(sm::ToHex(bytes), hex);

    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string hex = sm::ToHex(all);
    // Two digits per byte: 256 bytes give 512 characters, and substr(504) holds the last four
    // bytes.
    ASSERT_EQ(hex.size(), 512u);
    EXPECT_TRUE(std::regex_match(hex, std::regex("[0-9a-f]{512}")));
    EXPECT_EQ(hex.substr(0, 8), "00010203");
    EXPECT_EQ(hex.substr(504), "fcfdfeff");
}

// RFC 4231 test cases 1, 2, 6 and 7 (6 and 7 use a key longer than the block).
TEST(SmHmac, Sha256KnownMacs) {
    // 131 bytes is longer than SHA-256's 64-byte block, so the key is hashed first.
    const std::string long_key(131, '\xAA');
    const struct {
        std::string key, data, mac;
    } cases[] = {
        {std::string(20, '\x0B'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {long_key, "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {long_key,
         "This is a test using a larger than block-size key and a larger than block-size data. The key needs to be "
         "hashed before being used by the HMAC algorithm.",
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
        {"", "", "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
    };
    for (const auto& c : cases) {
        // The algorithm is chosen by name.
        const std::string mac = sm::Hmac("sha256", c.key, c.data);
        EXPECT_EQ(mac.size(), 32u);
        EXPECT_EQ(sm::ToHex(mac), c.mac) << c.data;
    }
}

TEST(SmHmac, OnlyTheExactNameSha256IsKnown) {
    // The name must match "sha256" exactly: no other case, no padding and no other algorithm. Any
    // other name gives an empty result.
    for (const char* name : {"SHA256", "sha1", "", "sha256 ", "sha"}) {
        EXPECT_EQ(sm::Hmac(name, "key", "data"), "") << '"' << name << '"';
    }
}

TEST(SmUuidGen, SetsVersion4AndTheRfc4122Variant) {
    for (int i = 0; i < 1000; ++i) {
        // Zeroed first, so the bits checked below come from the call.
        GUID uuid{};
        ASSERT_TRUE(sm::UuidGen(uuid));
        // The high nibble of Data3 holds version 4, and the top two bits of Data4[0] are 10 for
        // the variant.
        EXPECT_EQ(uuid.Data3 & 0xF000, 0x4000);
        EXPECT_EQ(uuid.Data4[0] & 0xC0, 0x80);
    }
}

TEST(SmUuidGenWithoutDash, GivesDistinctVersion4Texts) {
    // 32 lower-case hex digits with no dashes; the 13th is the version digit 4 and the 17th is 8,
    // 9, a or b for the variant.
    const std::regex shape("[0-9a-f]{12}4[0-9a-f]{3}[89ab][0-9a-f]{15}");
    constexpr int kThreads = 4;
    constexpr int kPerThread = 1000;
    // Each thread writes only its own vector, so no lock is needed; the vectors are read only
    // after every thread is joined.
    std::vector<std::vector<std::string>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&made, t] {
            for (int i = 0; i < kPerThread; ++i) {
                std::string id;
                if (sm::UuidGenWithoutDash(id)) made[t].push_back(id);
            }
        });
    }
    for (auto& thread : threads) thread.join();

    std::set<std::string> distinct;
    for (const auto& ids : made) {
        // Every call must have succeeded.
        ASSERT_EQ(ids.size(), static_cast<size_t>(kPerThread));
        for (const auto& id : ids) {
            EXPECT_TRUE(std::regex_match(id, shape)) << id;
            distinct.insert(id);
        }
    }
    // All 4000 texts, across every thread, must differ.
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kThreads * kPerThread));
}

TEST(SmUuidGenWithoutDash, ReplacesThePreviousContent) {
    // Longer than the result, so any leftover tail would show in the size.
    std::string id = "previous content that is longer than thirty-two characters";
    ASSERT_TRUE(sm::UuidGenWithoutDash(id));
    EXPECT_EQ(id.size(), 32u);
}

}  // namespace
