#pragma once

#include <compare>
#include <cstdint>

namespace Engine {

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

// A span of time in 100-nanosecond ticks.
struct TimeSpan {
    std::int64_t ticks = 0;

    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;

    static constexpr TimeSpan FromSeconds(std::int64_t seconds) { return {seconds * kTicksPerSecond}; }
    static constexpr TimeSpan FromMinutes(std::int64_t minutes) { return {minutes * kTicksPerMinute}; }
    double TotalMinutes() const { return static_cast<double>(ticks) / kTicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
};

// A date and time of the device clock: 100-nanosecond ticks since 00:00 on 1 January of year 1,
// with a kind that tells local from universal time. Zero means "never set".
struct DateTime {
    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 31 Dec 9999, 23:59:59.9999999

    // From a calendar date and time of day; no range check beyond the calendar's own.
    static DateTime FromCivil(int year, int month, int day, int hour, int minute, int second,
                              DateTimeKind kind);
    static DateTime FromUnixSeconds(std::int64_t seconds, DateTimeKind kind);

    bool IsZero() const { return ticks == 0; }
    std::int64_t UnixSeconds() const;

    // The same instant in universal time; a local time is read in the machine's time zone.
    DateTime ToUniversal() const;
    // The same instant in the machine's local time.
    DateTime ToLocal() const;

    // Compares the tick counts only, as the kind does not take part in ordering.
    friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks == b.ticks; }
    friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.ticks <=> b.ticks; }
    friend TimeSpan operator-(const DateTime& a, const DateTime& b) { return {a.ticks - b.ticks}; }
    friend DateTime operator+(const DateTime& a, TimeSpan span) { return {a.ticks + span.ticks, a.kind}; }
};

// The machine's local time zone offset from universal time at a universal instant, in ticks.
std::int64_t LocalOffsetAtUniversal(std::int64_t universalTicks);

}  // namespace Engine
