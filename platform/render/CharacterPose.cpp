/*
 * Computes a character's pose from its animator's flags and trigger times alone; nothing is kept
 * between calls, so the same inputs give the same pose. PoseOf resets the limbs, lets MotionOf
 * choose the motion, and passes the pose to that motion's function. Jump and Strike follow the
 * game time since their trigger, Run loops on game time, and Idle, Cheer and Slump loop on
 * unscaled time.
 */
#include "platform/render/CharacterPose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/math/Math.h"

namespace Vitrok::Platform {

namespace {

using Engine::Quaternion;
using Engine::Vector3;

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
constexpr float kRunStridesPerSecond = 2.4f;

// A turn about the model's sideways axis: positive swings a hanging limb forward (towards +z).
Quaternion Swing(float degrees) {
    return glm::angleAxis(glm::radians(-degrees), Engine::kRight);
}

// A turn about the vertical axis, as a twist of the body.
Quaternion Twist(float degrees) {
    return glm::angleAxis(glm::radians(degrees), Engine::kUp);
}

// A turn about the forward axis: positive lifts a right arm sideways, a left arm likewise
// when given its negative.
Quaternion Roll(float degrees) {
    return glm::angleAxis(glm::radians(degrees), Engine::kForward);
}

void Set(CharacterPose& pose, Limb limb, const Quaternion& turn) {
    pose.limbs[static_cast<std::size_t>(limb)] = turn;
}

// A trigger that was never set has a negative time and counts as 1e9 seconds old, which puts it
// outside the strike and jump windows and lets a real trigger win in std::min.
double SinceTrigger(const Engine::Animator& animator, std::string_view trigger, double gameTime) {
    const double last = animator.LastTriggerTime(trigger);
    return last < 0.0 ? 1e9 : gameTime - last;
}

// The king's latest end-of-level trigger, when "Idle" has not come after it.
std::optional<Motion> KingMotion(const Engine::Animator& animator) {
    struct Candidate {
        std::string_view trigger;
        std::optional<Motion> motion;
    };
    constexpr Candidate kCandidates[] = {
        {"Victory", Motion::Cheer}, {"Defeat", Motion::Slump}, {"Idle", std::nullopt}};
    const Candidate* latest = nullptr;
    double latestTime = -1.0;
    for (const Candidate& candidate : kCandidates) {
        const double time = animator.LastTriggerTime(candidate.trigger);
        if (time < 0.0) {
            continue;
        }
        // Set in the same frame: the one set last wins.
        const bool newer = time > latestTime ||
                           (time == latestTime && animator.LatestTrigger() == candidate.trigger);
        if (!latest || newer) {
            latest = &candidate;
            latestTime = time;
        }
    }
    // Victory at 12.0 followed by Idle at 15.0 selects the Idle entry, whose empty motion ends the
    // cheer. That result and no trigger at all look the same to MotionOf, which then goes on to
    // the weaker motions.
    return latest ? latest->motion : std::nullopt;
}

// A sine between -1 and 1, with phase counted in cycles, so 0.25 is a quarter cycle ahead. Whole
// cycles are dropped while the value is still a double; narrowing a large time to float first
// would make the motion jerky after a long run.
float Wave(double time, float cyclesPerSecond, float phase) {
    return std::sin(kTau * (float(std::fmod(time * cyclesPerSecond, 1.0)) + phase));
}

void Idle(CharacterPose& pose, const PoseTimes& times) {
    const float breath = Wave(times.unscaledTime, 0.8f, times.phase);
    // Adding 1 shifts the breath to 0..2, so the model rises by 0 to 0.06 and does not sink into
    // the ground.
    pose.rootOffset = Vector3(0.0f, 0.03f * (breath + 1.0f), 0.0f);
    // The right factor of a quaternion product acts first: the arm is spread sideways, then swung.
    // The two arms need opposite roll signs to spread to both sides.
    Set(pose, Limb::ArmL, Swing(4.0f * breath) * Roll(-6.0f));
    Set(pose, Limb::ArmR, Swing(-4.0f * breath) * Roll(6.0f));
    Set(pose, Limb::Head, Swing(3.0f * breath));
}

void Run(CharacterPose& pose, const PoseTimes& times) {
    const float stride = Wave(times.gameTime, kRunStridesPerSecond, times.phase);
    // A quarter cycle ahead of the stride, the bounce peaks as the legs pass each other and is
    // zero when they are furthest apart. The absolute value makes two bounces of each cycle, one
    // per step.
    const float bounce = std::abs(Wave(times.gameTime, kRunStridesPerSecond, times.phase + 0.25f));
    pose.rootOffset = Vector3(0.0f, 0.12f * bounce, 0.0f);
    Set(pose, Limb::Body, Swing(12.0f) * Twist(8.0f * stride));
    Set(pose, Limb::Head, Swing(-8.0f));
    Set(pose, Limb::LegL, Swing(45.0f * stride));
    Set(pose, Limb::LegR, Swing(-45.0f * stride));
    // Each arm swings against the leg of its own side.
    Set(pose, Limb::ArmL, Swing(-50.0f * stride));
    Set(pose, Limb::ArmR, Swing(50.0f * stride));
}

// The factor air is 0 at the start, 1 at progress 0.5 and 0 again at the end, so the limbs leave
// and reach their rest position smoothly. The root offset stays zero: the pose adds no height of
// its own.
void Jump(CharacterPose& pose, float progress) {
    // Crouch, stretch in the air, tuck for the landing.
    const float air = std::sin(std::clamp(progress, 0.0f, 1.0f) * kTau / 2.0f);
    Set(pose, Limb::Body, Swing(-10.0f * air));
    Set(pose, Limb::ArmL, Swing(150.0f * air) * Roll(-20.0f * air));
    Set(pose, Limb::ArmR, Swing(150.0f * air) * Roll(20.0f * air));
    Set(pose, Limb::LegL, Swing(35.0f * air));
    Set(pose, Limb::LegR, Swing(-15.0f * air));
}

void Strike(CharacterPose& pose, float progress) {
    // Wind up over the first third, swing through, then come back.
    const float t = std::clamp(progress, 0.0f, 1.0f);
    // Both branches meet at 160 degrees when t is 0.35. At 0.675, halfway through the second part,
    // the arm is at 160 - 105 = 55, and at the end at -50; the lean goes from -8 to 18 over the
    // same part.
    const float arm = t < 0.35f ? 160.0f * (t / 0.35f) : 160.0f - 210.0f * ((t - 0.35f) / 0.65f);
    const float lean = t < 0.35f ? -8.0f * (t / 0.35f) : -8.0f + 26.0f * ((t - 0.35f) / 0.65f);
    Set(pose, Limb::Body, Swing(lean) * Twist(t < 0.35f ? -20.0f : 25.0f));
    Set(pose, Limb::ArmR, Swing(arm));
    Set(pose, Limb::ArmL, Swing(-25.0f));
    Set(pose, Limb::LegL, Swing(25.0f));
    Set(pose, Limb::LegR, Swing(-20.0f));
}

// This pose has no clock: it stays the same for as long as "Died" is set.
void Fallen(CharacterPose& pose) {
    // On its back, lifted by half a body's depth so that it lies on the ground, not in it.
    pose.rootTurn = glm::angleAxis(glm::radians(-90.0f), Engine::kRight);
    pose.rootOffset = Vector3(0.0f, 0.25f, 0.0f);
    Set(pose, Limb::ArmL, Swing(30.0f) * Roll(-40.0f));
    Set(pose, Limb::ArmR, Swing(30.0f) * Roll(40.0f));
    Set(pose, Limb::LegL, Roll(-12.0f));
    Set(pose, Limb::LegR, Roll(12.0f));
    Set(pose, Limb::Head, Twist(30.0f));
}

void Cheer(CharacterPose& pose, const PoseTimes& times) {
    // The absolute value doubles 1.2 cycles to 2.4 hops a second, the rate of the arms' wave, so
    // hops and waving keep in step.
    const float hop = std::abs(Wave(times.unscaledTime, 1.2f, times.phase));
    const float wave = Wave(times.unscaledTime, 2.4f, times.phase);
    pose.rootOffset = Vector3(0.0f, 0.35f * hop, 0.0f);
    Set(pose, Limb::ArmL, Swing(165.0f) * Roll(-25.0f - 15.0f * wave));
    Set(pose, Limb::ArmR, Swing(165.0f) * Roll(25.0f + 15.0f * wave));
    Set(pose, Limb::Head, Swing(-15.0f));
    Set(pose, Limb::LegL, Swing(10.0f * hop));
    Set(pose, Limb::LegR, Swing(-10.0f * hop));
}

void Slump(CharacterPose& pose, const PoseTimes& times) {
    const float sigh = Wave(times.unscaledTime, 0.4f, times.phase);
    // The bend varies between 22 and 28 degrees.
    Set(pose, Limb::Body, Swing(25.0f + 3.0f * sigh));
    Set(pose, Limb::Head, Swing(30.0f));
    // The roll signs are the reverse of the other poses', which turns the arms inwards.
    Set(pose, Limb::ArmL, Swing(15.0f) * Roll(8.0f));
    Set(pose, Limb::ArmR, Swing(15.0f) * Roll(-8.0f));
}

}  // namespace

std::optional<Limb> LimbNamed(std::string_view name) {
    // The order must match Limb, because the index found is cast to it: "ArmR" at index 3 becomes
    // Limb::ArmR. The match is exact, including case.
    constexpr std::string_view kNames[kLimbCount] = {"Body", "Head", "ArmL",
                                                     "ArmR", "LegL", "LegR"};
    for (std::size_t i = 0; i < kLimbCount; ++i) {
        if (kNames[i] == name) {
            return static_cast<Limb>(i);
        }
    }
    return std::nullopt;
}

Motion MotionOf(const Engine::Animator& animator, double gameTime) {
    if (animator.GetBool("Died")) {
        return Motion::Fallen;
    }
    if (const std::optional<Motion> king = KingMotion(animator)) {
        return *king;
    }
    // The smaller age belongs to the more recent of the two triggers.
    const double sinceStrike = std::min(SinceTrigger(animator, "Attack", gameTime),
                                        SinceTrigger(animator, "Attacking", gameTime));
    // The lower bound leaves out a trigger stamped later than gameTime.
    if (sinceStrike >= 0.0 && sinceStrike < kStrikeSeconds) {
        return Motion::Strike;
    }
    // A jump hidden by a strike is not restarted. With "Attack" at 10.0 and "Jump" at 10.1, the
    // strike shows until about 10.33, and the jump then appears at progress 0.47 and ends at 10.6.
    const double sinceJump = SinceTrigger(animator, "Jump", gameTime);
    if (sinceJump >= 0.0 && sinceJump < kJumpSeconds) {
        return Motion::Jump;
    }
    return animator.GetBool("Running") ? Motion::Run : Motion::Idle;
}

CharacterPose PoseOf(const Engine::Animator& animator, const PoseTimes& times) {
    CharacterPose pose;
    // The motions write only the limbs they move; Idle, for one, leaves the body and legs alone.
    // The others must already hold "no turn".
    pose.limbs.fill(Engine::IdentityRotation());
    pose.motion = MotionOf(animator, times.gameTime);
    switch (pose.motion) {
        case Motion::Idle:
            Idle(pose, times);
            break;
        case Motion::Run:
            Run(pose, times);
            break;
        case Motion::Jump:
            Jump(pose, float(SinceTrigger(animator, "Jump", times.gameTime) / kJumpSeconds));
            break;
        case Motion::Strike: {
            // The same triggers and clock as in MotionOf, so the age lies within the strike's
            // window and the progress stays below 1.
            const double since = std::min(SinceTrigger(animator, "Attack", times.gameTime),
                                          SinceTrigger(animator, "Attacking", times.gameTime));
            Strike(pose, float(since / kStrikeSeconds));
            break;
        }
        case Motion::Fallen:
            Fallen(pose);
            break;
        case Motion::Cheer:
            Cheer(pose, times);
            break;
        case Motion::Slump:
            Slump(pose, times);
            break;
    }
    return pose;
}

}  // namespace Vitrok::Platform
