// Built twice: with the project's own version resource and with one of
// another shape; the build says what each executable's resource should give.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "utils/sm_env.h"

namespace {

TEST(Version, NumberAndTextComeFromTheProductVersionOfTheResource) {
    EXPECT_EQ(sm::VersionNumber(), SUNMERE_TEST_VERSION_NUMBER);
    EXPECT_EQ(sm::VersionString(), SUNMERE_TEST_VERSION_TEXT);
}

TEST(Version, EveryThreadSeesTheSameVersion) {
    std::vector<std::thread> threads;
    std::vector<std::string> texts(8);
    for (size_t i = 0; i < texts.size(); ++i) {
        threads.emplace_back([&texts, i] { texts[i] = sm::VersionString(); });
    }
    for (std::thread& t : threads) t.join();
    for (const std::string& text : texts) EXPECT_EQ(text, SUNMERE_TEST_VERSION_TEXT);
}

}  // namespace
