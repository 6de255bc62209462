/*
 * Checks how a unit's motion and limb pose follow from the booleans and triggers on its animator
 * together with the game time. The fixture builds a world holding one animator; the tests set
 * parameters, move the clock in small steps and read the motion back through Now. The last pose
 * test asks for whole poses instead and measures the turn of single limbs, since there the size of
 * a movement matters and not only its kind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "platform/render/CharacterPose.h"

namespace {

using Vitrok::Platform::CharacterPose;
using Vitrok::Platform::Limb;
using Vitrok::Platform::Motion;
using Vitrok::Platform::MotionOf;

// A world whose game time moves in whole frames, with one animator in it.
class Pose : public ::testing::Test {
protected:
    // The tests use the pointer straight away, so they rely on LoadScene having run this callback
    // by the time it returns.
    Pose() {
        world.LoadScene([this](Engine::World& w) {
            animator = &w.CreateObject("Unit").AddComponent<Engine::Animator>();
        });
    }
    void Wait(float seconds) {
        // A part of a frame counts as a whole one: 0.3033 s takes 31 steps, or 0.31 s. The small
        // margin keeps rounding in the summed t from adding a step when the time is a whole number
        // of frames.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.01f) {
            world.Step(0.01f);
        }
    }
    Motion Now() const { return MotionOf(*animator, world.GetTime().Now()); }

    Engine::World world;
    // Points at a component made inside the world, so it is of use only while the world keeps that
    // object.
    Engine::Animator* animator = nullptr;
};

TEST_F(Pose, IdleUntilAskedAndRunningWhileTheBooleanHolds) {
    EXPECT_EQ(Now(), Motion::Idle);
    animator->SetBool("Running", true);
    EXPECT_EQ(Now(), Motion::Run);
    animator->SetBool("Running", false);
    EXPECT_EQ(Now(), Motion::Idle);
}

struct Timed {
    const char* trigger;
    Motion motion;
    float lasts;
};

// PrintToStringParamName builds the test's name from this text, so triggers must differ and hold
// only letters, digits and underscores.
void PrintTo(const Timed& sample, std::ostream* out) {
    *out << sample.trigger;
}

class TimedMotion : public Pose, public ::testing::WithParamInterface<Timed> {};

TEST_P(TimedMotion, LastsItsTimeAfterTheTriggerThenGivesWay) {
    // Moves the clock off zero, so that a motion timed from the start of the world would not pass
    // for one timed from its trigger.
    world.Step(0.5f);
    // With the boolean held underneath, the end of the timed motion shows as Run.
    animator->SetBool("Running", true);
    animator->SetTrigger(GetParam().trigger);
    EXPECT_EQ(Now(), GetParam().motion);
    // Looks just before and just after the end. For a jump of 0.5 s the checks fall at about 0.47
    // s and 0.53 s.
    Wait(GetParam().lasts - 0.03f);
    EXPECT_EQ(Now(), GetParam().motion);
    Wait(0.06f);
    EXPECT_EQ(Now(), Motion::Run);
}

INSTANTIATE_TEST_SUITE_P(Triggers, TimedMotion,
                         ::testing::Values(Timed{"Jump", Motion::Jump, 0.5f},
                                           Timed{"Attack", Motion::Strike, 1.0f / 3.0f},
                                           Timed{"Attacking", Motion::Strike, 1.0f / 3.0f}),
                         ::testing::PrintToStringParamName());

TEST_F(Pose, AStrikeOutranksAJumpAndDeathOutranksEverything) {
    world.Step(1.0f);
    animator->SetTrigger("Jump");
    animator->SetTrigger("Attack");
    EXPECT_EQ(Now(), Motion::Strike);
    animator->SetBool("Died", true);
    EXPECT_EQ(Now(), Motion::Fallen);
    // Longer than any of the timed motions above, so a Fallen that ran out like them would be
    // seen.
    Wait(2.0f);
    EXPECT_EQ(Now(), Motion::Fallen) << "a dead unit lies as long as the boolean holds";
}

TEST_F(Pose, AKingCheersOrSlumpsUntilIdle) {
    animator->SetTrigger("Victory");
    EXPECT_EQ(Now(), Motion::Cheer);
    Wait(5.0f);
    EXPECT_EQ(Now(), Motion::Cheer) << "the cheer loops";
    animator->SetTrigger("Idle");
    EXPECT_EQ(Now(), Motion::Idle);
    // Puts Idle and Defeat in different frames; from here on no time passes, so only the order of
    // the calls can decide.
    world.Step(0.1f);
    animator->SetTrigger("Defeat");
    EXPECT_EQ(Now(), Motion::Slump);
    // Both in one frame: the later call wins.
    animator->SetTrigger("Idle");
    EXPECT_EQ(Now(), Motion::Idle);
    animator->SetTrigger("Victory");
    EXPECT_EQ(Now(), Motion::Cheer);
}

TEST_F(Pose, PosesMoveTheLimbsTheirMotionNeeds) {
    // The angle is a size without a direction, which is why the check on the legs multiplies it by
    // the axis of the turn.
    const auto angle = [](const CharacterPose& pose, Limb limb) {
        return glm::degrees(glm::angle(pose.Of(limb)));
    };
    const Vitrok::Platform::PoseTimes times{world.GetTime().Now(), 0.3, 0.0f};
    const CharacterPose idle = Vitrok::Platform::PoseOf(*animator, times);
    EXPECT_LT(angle(idle, Limb::LegL), 1.0f);

    animator->SetBool("Running", true);
    const CharacterPose run = Vitrok::Platform::PoseOf(*animator, {0.1, 0.1, 0.0f});
    EXPECT_GT(angle(run, Limb::LegL), 20.0f);
    // Legs swing opposite ways.
    EXPECT_LT(glm::dot(glm::axis(run.Of(Limb::LegL)) * angle(run, Limb::LegL),
                       glm::axis(run.Of(Limb::LegR)) * angle(run, Limb::LegR)),
              0.0f);

    animator->SetBool("Died", true);
    const CharacterPose fallen = Vitrok::Platform::PoseOf(*animator, times);
    EXPECT_NEAR(glm::degrees(glm::angle(fallen.rootTurn)), 90.0f, 0.5f);
    EXPECT_GT(fallen.rootOffset.y, 0.0f) << "lies on the ground, not in it";

    // Death outranks the other motions, so it has to be cleared before the cheer can show.
    animator->SetBool("Died", false);
    animator->SetTrigger("Victory");
    const CharacterPose cheer = Vitrok::Platform::PoseOf(*animator, times);
    EXPECT_GT(angle(cheer, Limb::ArmL), 120.0f) << "arms up";
    EXPECT_GT(angle(cheer, Limb::ArmR), 120.0f);
}

TEST(LimbNames, AreTheSixNamesExactly) {
    EXPECT_EQ(Vitrok::Platform::LimbNamed("ArmR"), Limb::ArmR);
    EXPECT_EQ(Vitrok::Platform::LimbNamed("Head"), Limb::Head);
    EXPECT_FALSE(Vitrok::Platform::LimbNamed("arm"));
    EXPECT_FALSE(Vitrok::Platform::LimbNamed("Bodyguard"));
}

}  // namespace
