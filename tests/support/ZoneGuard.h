#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

namespace Testing {

// Sets the time zone (the TZ variable) for the life of the guard.
struct ZoneGuard {
    explicit ZoneGuard(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            saved = old;
            hadZone = true;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneGuard() {
        if (hadZone) {
            setenv("TZ", saved.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    ZoneGuard(const ZoneGuard&) = delete;
    ZoneGuard& operator=(const ZoneGuard&) = delete;

    std::string saved;
    bool hadZone = false;
};

}  // namespace Testing
