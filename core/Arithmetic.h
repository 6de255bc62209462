#pragma once

#include <cstdint>
#include <limits>

namespace Vitrok {

// Coin, price and level arithmetic on 32-bit integers stops at the limits instead of wrapping.

inline std::int32_t Saturate(std::int64_t value) {
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value < kMin ? kMin : value > kMax ? kMax : value);
}

inline std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    return Saturate(static_cast<std::int64_t>(a) + b);
}

inline std::int32_t SaturatingSubtract(std::int32_t a, std::int32_t b) {
    return Saturate(static_cast<std::int64_t>(a) - b);
}

inline std::int32_t SaturatingMultiply(std::int32_t a, std::int32_t b) {
    return Saturate(static_cast<std::int64_t>(a) * b);
}

}  // namespace Vitrok
