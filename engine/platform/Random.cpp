#include "engine/platform/Random.h"

namespace Engine {

Random::Random() : _engine(std::random_device{}()) {}

float Random::Value() {
    // 24 bits fill a float's mantissa exactly, and dividing by 2^24 - 1 reaches both 0 and 1.
    constexpr float kMaxDraw = static_cast<float>((1u << 24) - 1);
    return static_cast<float>(_engine() >> 8) / kMaxDraw;
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely: drop the draws of the incomplete last round.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw = 0;
    do {
        draw = _engine();
    } while (draw >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

}  // namespace Engine
