#include "store/DateTimeBinary.h"

#include <string>

#include "store/TextForms.h"

namespace Brennock::JsonSS {

namespace {

constexpr std::uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFF;
constexpr std::uint64_t kUniversalFlag = 0x4000'0000'0000'0000;
constexpr std::uint64_t kLocalFlag = 0x8000'0000'0000'0000;
constexpr std::int64_t kTicksCeiling = 0x4000'0000'0000'0000;
constexpr std::int64_t kTicksPerDay = 86'400 * Engine::TimeSpan::kTicksPerSecond;

[[noreturn]] void BadBinary(std::int64_t binary) {
    throw ConversionError("Cannot read " + std::to_string(binary) +
                          " as a date and time: its ticks lie outside year 1 to year 9999");
}

bool InRange(std::int64_t ticks) {
    return ticks >= 0 && ticks <= Engine::DateTime::kMaxTicks;
}

}  // namespace

std::int64_t ToBinary(const Engine::DateTime& value) {
    const auto ticks = static_cast<std::uint64_t>(value.ticks) & kTicksMask;
    switch (value.kind) {
        case Engine::DateTimeKind::Unspecified:
            return static_cast<std::int64_t>(ticks);
        case Engine::DateTimeKind::Utc:
            return static_cast<std::int64_t>(ticks | kUniversalFlag);
        case Engine::DateTimeKind::Local:
            break;
    }
    std::int64_t universal = value.ToUniversal().ticks;
    if (universal < 0) {
        universal += kTicksCeiling;
    }
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(universal) & kTicksMask) |
                                     kLocalFlag);
}

Engine::DateTime FromBinary(std::int64_t binary) {
    const auto bits = static_cast<std::uint64_t>(binary);
    auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    if ((bits & kLocalFlag) == 0) {
        if (!InRange(ticks)) {
            BadBinary(binary);
        }
        const bool universal = (bits & kUniversalFlag) != 0;
        return {ticks, universal ? Engine::DateTimeKind::Utc : Engine::DateTimeKind::Unspecified};
    }
    // A local time whose universal ticks were negative was stored plus 2^62.
    if (ticks > kTicksCeiling - kTicksPerDay) {
        ticks -= kTicksCeiling;
    }
    const std::int64_t probe =
        ticks < 0 ? 0 : (ticks > Engine::DateTime::kMaxTicks ? Engine::DateTime::kMaxTicks : ticks);
    ticks += Engine::LocalOffsetAtUniversal(probe);
    if (ticks < 0) {
        ticks += kTicksPerDay;
    }
    if (!InRange(ticks)) {
        BadBinary(binary);
    }
    return {ticks, Engine::DateTimeKind::Local};
}

}  // namespace Brennock::JsonSS
