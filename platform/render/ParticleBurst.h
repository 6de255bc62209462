#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/ParticleSystem.h"

namespace Vitrok::Platform {

// One small cube of a burst at a moment of its life.
struct Particle {
    Engine::Vector3 position{0.0f};
    Engine::Quaternion rotation = Engine::IdentityRotation();
    float size = 0.0f;
    Engine::Color color;
};

inline constexpr float kGravity = 9.81f;

// Particle `index` of a burst played at `origin`, `age` seconds after it was played: thrown out
// along its own direction (mostly upwards), falling with the burst's share of gravity, shrinking
// a little and fading out over its lifetime. Nothing when it has lived out its time. The same
// burst (its play count) always throws its particles the same way.
bool ParticleAt(const Engine::ParticleSystem& burst, const Engine::Vector3& origin, int index,
                float age, Particle& particle);

// A number in [0, 1) drawn from three others without state, so that drawing never touches the
// engine's random source.
float Scatter(std::uint32_t a, std::uint32_t b, std::uint32_t c);

}  // namespace Vitrok::Platform
