/*
 * Gives the system time converted to local, unless a frozen value is held; Advance builds on Now,
 * so it works from either source.
 */
#include "engine/platform/Clock.h"

#include <chrono>

namespace Engine {

DateTime Clock::Now() const {
    if (_fixed) {
        return *_fixed;
    }
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<nanoseconds>(system_clock::now().time_since_epoch());
    // One tick is 100 ns, so the nanosecond count is divided by 100 before the epoch's ticks are
    // added.
    const DateTime universal{DateTime::kUnixEpochTicks + sinceEpoch.count() / 100, DateTimeKind::Utc};
    return universal.ToLocal();
}

void Clock::Set(DateTime localNow) {
    localNow.kind = DateTimeKind::Local;
    _fixed = localNow;
}

void Clock::Advance(TimeSpan span) {
    _fixed = Now() + span;
}

}  // namespace Engine
