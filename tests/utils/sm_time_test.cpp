/*
 * Tests the breakdown of Unix seconds into a UTC DateTime record and checks the process clocks
 * against one another and against the system clock. FieldsOf flattens a record into a 12-element
 * array, so a single EXPECT_EQ compares every field. Breakdown is checked from 0 through
 * 32535215999, the last second of the year 3000; times outside that range give an all-zero record.
 */
#include "utils/sm_time.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <limits>

namespace {

using Fields = std::array<int32_t, 12>;

// The order matches Utc's parameters, followed by the sub-second, daylight and day fields.
Fields FieldsOf(const sm::DateTime& d) {
    return {d.year,        d.month,       d.day,        d.hour,  d.minute, d.second,
            d.millisecond, d.microsecond, d.nanosecond, d.isdst, d.yday,   d.wday};
}

// A UTC record: no sub-second parts, no daylight saving.
Fields Utc(int32_t y, int32_t mo, int32_t d, int32_t h, int32_t mi, int32_t s, int32_t yday, int32_t wday) {
    return {y, mo, d, h, mi, s, 0, 0, 0, 0, yday, wday};
}

TEST(SmSecondsToDateTime, BreaksDownAsUtc) {
    // yday counts from 0, so 31 December of leap year 2000 is 365. wday counts from Sunday as 0,
    // so 1 January 1970 is 4. For example, 5097600 = 59 * 86400 lands on 1 March 1970, yday 59.
    // 2147483648 is one second past the 32-bit limit and still breaks down.
    const std::pair<int64_t, Fields> cases[] = {
        {0, Utc(1970, 1, 1, 0, 0, 0, 0, 4)},
        {86399, Utc(1970, 1, 1, 23, 59, 59, 0, 4)},
        {5097600, Utc(1970, 3, 1, 0, 0, 0, 59, 0)},
        {951782400, Utc(2000, 2, 29, 0, 0, 0, 59, 2)},
        {978307199, Utc(2000, 12, 31, 23, 59, 59, 365, 0)},
        {1709168461, Utc(2024, 2, 29, 1, 1, 1, 59, 4)},
        {2147483647, Utc(2038, 1, 19, 3, 14, 7, 18, 2)},
        {2147483648, Utc(2038, 1, 19, 3, 14, 8, 18, 2)},
        {32535215999, Utc(3000, 12, 31, 23, 59, 59, 364, 3)},
    };
    for (const auto& [seconds, fields] : cases) EXPECT_EQ(FieldsOf(sm::SecondsToDateTime(seconds)), fields) << seconds;
}

TEST(SmSecondsToDateTime, TimesOutsideTheRangeGiveAnAllZeroRecord) {
    const Fields zero{};
    // -1 is one second before the range and 32535216000 one second after it.
    for (int64_t seconds : {int64_t{-1}, int64_t{-86400}, std::numeric_limits<int64_t>::min(), int64_t{32535216000},
                            std::numeric_limits<int64_t>::max()}) {
        EXPECT_EQ(FieldsOf(sm::SecondsToDateTime(seconds)), zero) << seconds;
    }
}

TEST(SmClock, NeverGoesBackAndMovesOn) {
    int64_t previous = sm::NowNanoseconds();
    const int64_t first = previous;
    for (int i = 0; i < 100000; ++i) {
        const int64_t now = sm::NowNanoseconds();
        // The clock must not go back over 100000 readings in a row.
        ASSERT_GE(now, previous);
        previous = now;
    }
    // The 2 ms sleep makes sure the clock has visibly moved on.
    Sleep(2);
    EXPECT_GT(sm::NowNanoseconds(), first);
}

TEST(SmClock, UnitsAgree) {
    for (int i = 0; i < 1000; ++i) {
        // Readings are nested so each coarser pair brackets the nanosecond reading. This holds
        // only if every unit truncates the same underlying count.
        const int64_t s1 = sm::NowSeconds();
        const int64_t ms1 = sm::NowMilliseconds();
        const int64_t ns = sm::NowNanoseconds();
        const int64_t ms2 = sm::NowMilliseconds();
        const int64_t s2 = sm::NowSeconds();
        ASSERT_LE(ms1, ns / 1000000);
        ASSERT_LE(ns / 1000000, ms2);
        ASSERT_LE(s1, ns / 1000000000);
        ASSERT_LE(ns / 1000000000, s2);
    }
}

int64_t SystemMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The clock carries the wall-clock time of process start forward; with the
// system clock left alone the two agree up to the reading gap at start.
TEST(SmClock, AgreesWithTheSystemClock) {
    // The slack covers the gap between the two clocks' readings at process start.
    constexpr int64_t kSlackMs = 50;
    const int64_t before = SystemMilliseconds();
    const int64_t now = sm::NowMilliseconds();
    const int64_t after = SystemMilliseconds();
    EXPECT_GE(now, before - kSlackMs);
    EXPECT_LE(now, after + kSlackMs);
}

// The services' time stamps read the system's clock itself.
TEST(SmClock, SystemSecondsAreTheSystemClock) {
    // No slack here: whole seconds of the system clock must lie between the surrounding readings.
    const int64_t before = SystemMilliseconds() / 1000;
    const int64_t now = sm::SystemSeconds();
    const int64_t after = SystemMilliseconds() / 1000;
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
}

}  // namespace
