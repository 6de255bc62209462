/*
 * Converts calendar dates and Unix seconds to ticks, and moves times between local and universal
 * using the C library's time zone rules. Calendar dates pass through a day count from 1970, then
 * seconds, then ticks. Divisions that may meet times before 1970 round down, so the part of a
 * second left over is never negative.
 */
#include "engine/platform/DateTime.h"

#include <ctime>

namespace Engine {

namespace {

constexpr std::int64_t kTicksPerSecond = TimeSpan::kTicksPerSecond;
constexpr std::int64_t kSecondsPerDay = 86'400;

// Days from 1970-01-01 to a civil date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last in its year.
    year -= month <= 2;
    // Rounds down for negative years too: year -1 gives era -1 and year 399 of that era.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // March is month 0 here: 1 March gives day 0, 1 April gives (153 + 2) / 5 = 31.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01 the era is 4 and the day of the era 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// Division rounded towards minus infinity: -1 / 10 gives -1, where the built-in division gives 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                             DateTimeKind kind) {
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    const std::int64_t seconds = days * kSecondsPerDay + hour * 3600LL + minute * 60LL + second;
    return FromUnixSeconds(seconds, kind);
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds, DateTimeKind kind) {
    return {kUnixEpochTicks + seconds * kTicksPerSecond, kind};
}

std::int64_t DateTime::UnixSeconds() const {
    return FloorDiv(ticks - kUnixEpochTicks, kTicksPerSecond);
}

std::int64_t LocalOffsetAtUniversal(std::int64_t universalTicks) {
    const std::time_t seconds = static_cast<std::time_t>(FloorDiv(universalTicks - DateTime::kUnixEpochTicks, kTicksPerSecond));
    std::tm local{};
    // When the library cannot convert the instant, the offset is zero and local time equals
    // universal time.
    if (!localtime_r(&seconds, &local)) {
        return 0;
    }
    return static_cast<std::int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

DateTime DateTime::ToUniversal() const {
    // An unspecified kind counts as universal: the ticks stay and only the label changes. ToLocal
    // reads it the same way.
    if (kind != DateTimeKind::Local) {
        return {ticks, DateTimeKind::Utc};
    }
    // The offset that applies is the one in force at that local moment: ask the zone rules by
    // converting the local calendar time back to an instant.
    const std::int64_t wholeSeconds = FloorDiv(ticks - kUnixEpochTicks, kTicksPerSecond);
    // mktime works in whole seconds, so the ticks below a second are set aside here and added back
    // to the result.
    const std::int64_t fraction = ticks - kUnixEpochTicks - wholeSeconds * kTicksPerSecond;
    const std::time_t asIfUniversal = static_cast<std::time_t>(wholeSeconds);
    std::tm fields{};
    gmtime_r(&asIfUniversal, &fields);
    // A negative flag makes mktime work out whether daylight saving time applies; the zero left by
    // gmtime_r would claim that it does not.
    fields.tm_isdst = -1;
    const std::time_t instant = std::mktime(&fields);
    // mktime reports failure as -1. The fallback subtracts the offset found by reading the local
    // ticks as a universal instant.
    if (instant == static_cast<std::time_t>(-1)) {
        return {ticks - LocalOffsetAtUniversal(ticks), DateTimeKind::Utc};
    }
    return {kUnixEpochTicks + static_cast<std::int64_t>(instant) * kTicksPerSecond + fraction,
            DateTimeKind::Utc};
}

DateTime DateTime::ToLocal() const {
    if (kind == DateTimeKind::Local) {
        return *this;
    }
    return {ticks + LocalOffsetAtUniversal(ticks), DateTimeKind::Local};
}

}  // namespace Engine
