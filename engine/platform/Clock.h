#pragma once

#include <optional>

#include "engine/platform/DateTime.h"

namespace Engine {

// The device's local date and time. It follows the system clock unless a test or tool sets it.
class Clock {
public:
    DateTime Now() const;

    // Freezes the clock at `localNow` (a local time).
    void Set(DateTime localNow);
    // Moves a set clock on; a clock that follows the system is first frozen at its present time.
    void Advance(TimeSpan span);
    // Returns to the system clock.
    void FollowSystem() { _fixed.reset(); }

private:
    std::optional<DateTime> _fixed;
};

}  // namespace Engine
