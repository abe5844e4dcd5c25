#include "utils/sm_time.h"

#include <windows.h>

#include <ctime>

namespace sm {

namespace {

constexpr int64_t kNanosPerSecond = 1000000000;
// 100-ns intervals from 1601-01-01 (FILETIME's origin) to 1970-01-01.
constexpr int64_t kFileTimeTo1970 = 116444736000000000;
// The last second of the range the C runtime documents for its 64-bit UTC
// conversion (3000-12-31 23:59:59 UTC). Checked here, together with negative
// times, so that every runtime gives the same answer and none of them reaches
// its invalid-parameter handler.
constexpr int64_t kLastConvertibleSecond = 32535215999;

int64_t WallClockNanoseconds() {
    FILETIME ft;
    GetSystemTimePreciseAsFileTime(&ft);
    const int64_t ticks = (static_cast<int64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    return (ticks - kFileTimeTo1970) * 100;
}

int64_t MonotonicNanoseconds() {
    static const int64_t frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<int64_t>(f.QuadPart);
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    const int64_t c = counter.QuadPart;
    // Whole seconds and the remainder apart, so that the product cannot overflow.
    return c / frequency * kNanosPerSecond + c % frequency * kNanosPerSecond / frequency;
}

// Wall-clock time minus the monotonic reading, taken once on first use.
int64_t ClockBase() {
    static const int64_t base = WallClockNanoseconds() - MonotonicNanoseconds();
    return base;
}

// Takes the base during static initialisation, before the entry function runs.
const int64_t g_clock_base_at_start = ClockBase();

}  // namespace

int64_t NowNanoseconds() { return MonotonicNanoseconds() + ClockBase(); }

int64_t NowMilliseconds() { return NowNanoseconds() / 1000000; }

int64_t NowSeconds() { return NowNanoseconds() / kNanosPerSecond; }

int64_t SystemSeconds() { return WallClockNanoseconds() / kNanosPerSecond; }

DateTime SecondsToDateTime(int64_t seconds) {
    DateTime dt{};
    if (seconds < 0 || seconds > kLastConvertibleSecond) return dt;
    const time_t t = static_cast<time_t>(seconds);
    struct tm tm {};
    if (gmtime_s(&tm, &t) != 0) return dt;
    dt.year = tm.tm_year + 1900;
    dt.month = tm.tm_mon + 1;
    dt.day = tm.tm_mday;
    dt.hour = tm.tm_hour;
    dt.minute = tm.tm_min;
    dt.second = tm.tm_sec;
    dt.isdst = tm.tm_isdst;
    dt.yday = tm.tm_yday;
    dt.wday = tm.tm_wday;
    return dt;
}

}  // namespace sm
