#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/math/Math.h"

namespace Vitrok::Platform {

// The limbs of a blocky character: descendants of its animator's object with these names, each
// turned about its own object's origin (the shoulder, the hip, the neck, the waist).
enum class Limb { Body, Head, ArmL, ArmR, LegL, LegR };
inline constexpr std::size_t kLimbCount = 6;

std::optional<Limb> LimbNamed(std::string_view name);

// What the character is doing, read from its animator's parameters.
enum class Motion { Idle, Run, Jump, Strike, Fallen, Cheer, Slump };

// A pose: an offset and a turn of the whole model about its origin (its feet), in the units of a
// model two units tall (the renderer scales the offset to the model's own height), and a turn
// of each limb. Applied while drawing only.
struct CharacterPose {
    Motion motion = Motion::Idle;
    Engine::Vector3 rootOffset{0.0f};
    Engine::Quaternion rootTurn = Engine::IdentityRotation();
    std::array<Engine::Quaternion, kLimbCount> limbs{};

    const Engine::Quaternion& Of(Limb limb) const { return limbs[static_cast<std::size_t>(limb)]; }
};

struct PoseTimes {
    double gameTime = 0.0;      // the clock of the triggers
    double unscaledTime = 0.0;  // the clock of the loops, which go on while the game is paused
    float phase = 0.0f;         // in [0, 1): keeps neighbours out of step
};

inline constexpr float kJumpSeconds = 0.5f;
inline constexpr float kStrikeSeconds = 1.0f / 3.0f;

// Which motion the parameters ask for, strongest first: "Died" lies fallen; a king's latest
// "Victory" or "Defeat" (not yet followed by "Idle") cheers or slumps; a recent "Attack" or
// "Attacking" strikes; a recent "Jump" jumps; "Running" runs; otherwise idle.
Motion MotionOf(const Engine::Animator& animator, double gameTime);

// The pose for the animator's motion at the given times.
CharacterPose PoseOf(const Engine::Animator& animator, const PoseTimes& times);

}  // namespace Vitrok::Platform
