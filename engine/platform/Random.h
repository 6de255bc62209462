#pragma once

#include <cstdint>
#include <random>

namespace Engine {

// The engine's random source. Seeded from the machine unless a seed is given, so that runs with
// the same seed draw the same numbers.
class Random {
public:
    Random();
    explicit Random(std::uint32_t seed) { Seed(seed); }

    void Seed(std::uint32_t seed) { _engine.seed(seed); }

    // A float in [0, 1], both ends included.
    float Value();
    // A float in [min, max], both ends included.
    float Range(float min, float max);
    // An integer in [min, max): max itself is never drawn; min when the range is empty.
    int Range(int min, int max);

private:
    std::mt19937 _engine;
};

}  // namespace Engine
