/*
 * Checks single units: health and death, skin and colour by side, walking, and how collider and
 * body switch with movement. The fixture makes a unit that neither thinks nor jumps, so a test's
 * own calls drive it. The tests then act on its components and step the world where time matters.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflection/FieldAccess.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Tweens.h"
#include "tests/support/Battlefield.h"
#include "units/ManikinBrainAI.h"
#include "units/ManikinMovement.h"
#include "units/ManikinStats.h"
#include "units/SkinChanger.h"

namespace {

using Engine::Vector3;
using Testing::Battlefield;
using Vitrok::Manikin;
using Vitrok::ManikinMovement;
using Vitrok::ManikinStats;

struct UnitBodyTest : ::testing::Test {
    Engine::World world;
    Battlefield field{world, {.board = {1, 1}, .wallOrigin = {40, 1.5f, 0}}};

    // A unit of `side` whose brain is off and whose jump out of the panel is cancelled.
    Manikin& StillUnit(E_Owner side, Vector3 at = Vector3(0, 0, 0)) {
        const Engine::Ref<Manikin> unit = world.Instantiate(*field.unitTemplate, at, Engine::IdentityRotation());
        unit->SetOwner(side);
        unit->GetComponentInChildren<Vitrok::ManikinBrainAI>()->Disable();
        // The jump tween is registered under the rigidbody, so that is the key to cancel it by.
        world.GetTweens().Kill(*unit->GetComponent<Engine::Rigidbody>(), false);
        // Leaves the body non-kinematic and the collider solid, the state the tests start from.
        unit->GetComponent<ManikinMovement>()->Enable();
        // The world keeps the unit alive, not this reference, which dangles once the unit is
        // destroyed. A test that runs past the death needs a Ref.
        return *unit;
    }
};

TEST_F(UnitBodyTest, HealthNeverReadsBelowZeroAndEveryHitAtZeroKills) {
    Manikin& unit = StillUnit(E_Owner::bot);
    ManikinStats& stats = *unit.GetComponent<ManikinStats>();
    int kills = 0;
    auto listening = unit.OnKill.Listen([&](Manikin&) { ++kills; });
    // A unit starts with 3: two hits leave 1, and the hit of 5 stops at 0 instead of -4.
    unit.DealDamage(1);
    unit.DealDamage(1);
    EXPECT_EQ(stats.Health(), 1);
    EXPECT_EQ(kills, 0);
    unit.DealDamage(5);
    EXPECT_EQ(stats.Health(), 0);
    EXPECT_EQ(kills, 1);
    EXPECT_TRUE(stats.DealDamage(0)) << "a hit of 0 at 0 counts as lethal again";
}

TEST_F(UnitBodyTest, DyingTellsListenersFirstThenStopsBrainAndBodyAndGoesTwoSecondsLater) {
    Manikin& unit = StillUnit(E_Owner::bot);
    const Engine::Ref<Manikin> alive(unit);
    auto& brain = *unit.GetComponentInChildren<Vitrok::ManikinBrainAI>();
    // StillUnit turned the brain off; it has to run here so that its stopping can be seen.
    brain.Enable();
    bool physicsOnWhenTold = false;
    auto listening = unit.OnKill.Listen([&](Manikin& dying) {
        physicsOnWhenTold = !dying.GetComponent<Engine::Rigidbody>()->IsKinematic() && brain.CurrentState();
    });
    unit.DealDamage(3);
    EXPECT_TRUE(physicsOnWhenTold) << "listeners hear of the death while the unit is whole";
    EXPECT_TRUE(unit._animator->GetBool("Died"));
    EXPECT_EQ(brain.CurrentState(), nullptr);
    EXPECT_TRUE(unit.GetComponent<Engine::Rigidbody>()->IsKinematic());
    EXPECT_FALSE(unit.GetComponent<Engine::Collider>()->Enabled());
    // The two runs bracket the delay: the unit is still there at 1.98 seconds and gone at 2.02.
    field.Run(1.98);
    EXPECT_TRUE(alive);
    field.Run(0.04);
    EXPECT_FALSE(alive);
}

TEST_F(UnitBodyTest, NeutralUnitWearsTheEnemySkinAndTheTableColourForNeutral) {
    // Different skins for the two sides show which one a neutral unit falls back to.
    field.stats->_enemySkin = Vitrok::SkinType::S3;
    field.stats->_playerSkin = Vitrok::SkinType::S5;
    Manikin& unit = StillUnit(E_Owner::neutral);
    const auto& changer = *unit.GetComponent<Vitrok::SkinChanger>();
    EXPECT_EQ(changer._current->_type, Vitrok::SkinType::S3);
    const auto body = changer._current->GetGameObject().GetComponentInChildren<Engine::Renderer>(true);
    EXPECT_EQ(body->OwnMaterial().GetColor("_BaseColor"), Engine::Color::White()) << "no neutral entry: white";
}

TEST_F(UnitBodyTest, WalkingSetsTheVelocityEachStepAndEndsWithoutBraking) {
    Manikin& unit = StillUnit(E_Owner::player, Vector3(0, 0, 0));
    ManikinMovement& movement = *unit.GetComponent<ManikinMovement>();
    Engine::Rigidbody& body = *unit.GetComponent<Engine::Rigidbody>();
    field.Run(0.3);
    const float speed = Engine::FieldOf<float>(movement, "_moveSpeed");

    movement.MoveTo(unit.GetTransform().Position() + Vector3(0.05f, 0, 0));
    world.Step(0.02f);
    // The step sets the velocity before the walk ends within the stop distance, so the body is
    // left moving at full speed.
    EXPECT_FALSE(movement.IsWalking()) << "0.05 away with a stop distance above it: one step";
    EXPECT_NEAR(body.Velocity().x, speed, 0.2f) << "the velocity is not reset when the walk ends";

    // The target lies 45 degrees upward, so the horizontal share is 10 / sqrt(200), about 0.71 of
    // the speed and below the limit of 0.8.
    movement.MoveTo(unit.GetTransform().Position() + Vector3(0, 10, 10));
    world.Step(0.02f);
    const Vector3 uphill = body.Velocity();
    EXPECT_LT(glm::length(Vector3(uphill.x, 0, uphill.z)), speed * 0.8f) << "a height difference slows the walk";
    EXPECT_NEAR(unit.GetTransform().Forward().y, 0.0f, 1e-4) << "it turns about the vertical only";

    // Stopping by call zeroes the velocity, unlike a walk that ends at its target.
    movement.StopMove();
    EXPECT_EQ(body.Velocity(), Vector3(0.0f));
    EXPECT_FALSE(movement.IsWalking());
}

TEST_F(UnitBodyTest, DisableKeepsATriggerOrSwitchesTheColliderOffAndEnableRestoresASolid) {
    Manikin& unit = StillUnit(E_Owner::player);
    ManikinMovement& movement = *unit.GetComponent<ManikinMovement>();
    Engine::Collider& collider = *unit.GetComponent<Engine::Collider>();
    // The argument chooses how the collider leaves play: false keeps it on as a trigger, true
    // switches it off. Enable brings back a solid collider and a non-kinematic body.
    movement.Disable(false);
    EXPECT_TRUE(collider.Enabled());
    EXPECT_TRUE(collider.IsTrigger());
    EXPECT_TRUE(unit.GetComponent<Engine::Rigidbody>()->IsKinematic());
    movement.Enable();
    EXPECT_TRUE(collider.Enabled());
    EXPECT_FALSE(collider.IsTrigger());
    EXPECT_FALSE(unit.GetComponent<Engine::Rigidbody>()->IsKinematic());
    movement.Disable(true);
    EXPECT_FALSE(collider.Enabled());
}

}  // namespace
