#pragma once
// Time stamps and broken-down UTC time. The Now* functions follow the
// monotonic clock from a base taken once at process start: they keep the
// wall-clock time of the start plus the time elapsed since, and never move
// when the system's clock is changed while the program runs.

#include <cstdint>

namespace sm {

struct DateTime {
    int32_t year;         // full year, such as 2026
    int32_t month;        // 1-12
    int32_t day;          // 1-31
    int32_t hour;         // 0-23
    int32_t minute;       // 0-59
    int32_t second;       // 0-60
    int32_t millisecond;  // 0-999, the parts of the second below the whole second
    int32_t microsecond;  // 0-999
    int32_t nanosecond;   // 0-999
    int32_t isdst;        // daylight-saving flag as in struct tm (0 for UTC)
    int32_t yday;         // day of the year, 0-365
    int32_t wday;         // day of the week, 0-6, Sunday 0
};

// Since 1970-01-01 00:00:00 UTC.
int64_t NowNanoseconds();
int64_t NowMilliseconds();
int64_t NowSeconds();

// The system's wall clock now, in whole seconds since 1970-01-01 UTC. Unlike
// the Now* functions it follows every change of the system's clock; the
// services' request time stamps use it.
int64_t SystemSeconds();

// UTC broken-down time of `seconds` since 1970-01-01; all fields 0 for a
// negative time or one beyond the C runtime's range.
DateTime SecondsToDateTime(int64_t seconds);

}  // namespace sm
