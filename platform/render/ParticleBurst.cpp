/*
 * Computes a particle's state directly from its burst, index and age, with nothing stored between
 * frames. Scatter hashes three integers into a fraction, and ParticleAt feeds it the play count,
 * the index and a distinct number for each trait, so any moment can be evaluated in any order with
 * the same result.
 */
#include "platform/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/math/Math.h"

namespace Vitrok::Platform {

namespace {

std::uint32_t Mix(std::uint32_t value) {
    // A PCG output step: each input bit reaches every output bit.
    value = value * 747796405u + 2891336453u;
    const std::uint32_t word = ((value >> ((value >> 28u) + 4u)) ^ value) * 277803737u;
    return (word >> 22u) ^ word;
}

}  // namespace

float Scatter(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // Dropping 8 bits leaves 24, which a float holds exactly, so the result cannot round up to 1.
    // The nesting makes the order of the arguments matter.
    return float(Mix(a ^ Mix(b ^ Mix(c))) >> 8) / float(1u << 24);
}

bool ParticleAt(const Engine::ParticleSystem& burst, const Engine::Vector3& origin, int index,
                float age, Particle& particle) {
    if (age < 0.0f || burst.lifetime <= 0.0f || age >= burst.lifetime) {
        return false;
    }
    const auto play = static_cast<std::uint32_t>(burst.PlayCount());
    const auto which = static_cast<std::uint32_t>(index);
    const float turn = 2.0f * std::numbers::pi_v<float> * Scatter(play, which, 1);
    // Mostly upwards and outwards: the height of the direction is never far below level.
    const float rise = -0.2f + 1.1f * Scatter(play, which, 2);
    // Completes a direction of unit length: a rise of 0.6 leaves 0.8 for the level part.
    const float level = std::sqrt(std::max(0.0f, 1.0f - rise * rise));
    const Engine::Vector3 direction(level * std::cos(turn), rise, level * std::sin(turn));
    const float speed = burst.speed * (0.55f + 0.45f * Scatter(play, which, 3));
    const Engine::Vector3 gravity(0.0f, -kGravity * burst.gravity, 0.0f);

    particle.position = origin + direction * speed * age + 0.5f * gravity * age * age;
    // The fixed 0.3 keeps the axis from being zero, which could not be normalised.
    const Engine::Vector3 spinAxis = glm::normalize(
        Engine::Vector3(Scatter(play, which, 4) - 0.5f, Scatter(play, which, 5) - 0.5f, 0.3f));
    particle.rotation = glm::angleAxis(age * (4.0f + 8.0f * Scatter(play, which, 6)), spinAxis);
    const float life = age / burst.lifetime;
    particle.size = burst.size * (0.7f + 0.6f * Scatter(play, which, 7)) * (1.0f - 0.4f * life);
    // Fades slowly at first: at half its life a particle still has 75% of its starting alpha.
    particle.color = burst.startColor.WithAlpha(burst.startColor.a * (1.0f - life * life));
    return true;
}

}  // namespace Vitrok::Platform
