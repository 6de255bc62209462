/*
 * Runs whole fights on a small battlefield and watches units move through their states: a jump out
 * of the wall, a run to the enemy tower and a fight. Painting a full row or column makes the wall
 * spawn units by the next step, and the tests then advance the world in frames until a wanted
 * state or health value appears. The current state is read from the unit's brain, and the targets
 * from its finder. Where a test needs an opponent that stands still, it instantiates a unit by
 * hand and switches off the parts that would move it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflection/FieldAccess.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/time/Tweens.h"
#include "tests/support/Battlefield.h"
#include "units/Fight.h"
#include "units/King_TargetFind.h"
#include "units/ManikinBrainAI.h"
#include "units/ManikinMovement.h"
#include "units/ManikinStats.h"
#include "units/RunToTheTower.h"
#include "units/TargetFinder.h"
#include "units/WakeUp.h"

namespace {

using Engine::Vector3;
using Testing::Battlefield;
using Vitrok::MainTower;
using Vitrok::Manikin;

// The world must be declared before the field, which is built in it; members are destroyed in
// reverse, so the field also goes first.
struct BattleTest : ::testing::Test {
    Engine::World world;
    Battlefield field{world, {.board = {4, 2}}};

    // The brain is looked up among the unit's children on each call, so the answer is the state at
    // that moment.
    static Brennock::UniversalSM::BaseState* StateOf(const Manikin& unit) {
        return unit.GetComponentInChildren<Vitrok::ManikinBrainAI>()->CurrentState();
    }

    template <class State>
    static bool IsIn(const Manikin& unit) {
        // The cast also accepts types derived from State, and a null current state gives false.
        return dynamic_cast<State*>(StateOf(unit)) != nullptr;
    }

    // Runs until `done` or `limit` seconds, in 60 Hz frames; false when the limit came first.
    template <class Done>
    bool RunUntil(Done done, double limit) {
        // The limit counts game time, so it does not depend on how fast the machine runs the test.
        const double end = world.GetTime().Now() + limit;
        // The condition is tested before the first step and again before the time check. A
        // condition that already holds costs no frame, and one met in the last frame still counts.
        while (!done()) {
            if (world.GetTime().Now() > end) {
                return false;
            }
            world.Step(1.0f / 60.0f);
        }
        return true;
    }

    // Four cells are the full width of this board, so the row is complete after the call. The
    // units appear with the next step.
    void PaintRow(int y, E_Owner side) {
        for (int x = 0; x < 4; ++x) {
            field.Paint(x, y, side);
        }
    }
};

TEST_F(BattleTest, UnitsJumpOutRunToTheEnemyTowerAndBringItDown) {
    std::vector<std::string> botTowerEvents;
    // The events are static and raised for both towers, so the listeners filter by owner. Both
    // write to one list, which keeps the order between health changes and the fall.
    auto changes = MainTower::OnHealthChange.Listen([&](MainTower& tower) {
        if (tower.Owner == E_Owner::bot) {
            botTowerEvents.push_back(std::to_string(tower.Health()));
        }
    });
    auto falls = MainTower::OnDestroy.Listen([&](MainTower& tower) {
        if (tower.Owner == E_Owner::bot) {
            botTowerEvents.push_back("destroyed");
        }
    });
    PaintRow(0, E_Owner::player);
    world.Step(1.0f / 60.0f);
    const Engine::Ref<Manikin> first = field.wall->SpawnedUnits().front();
    EXPECT_TRUE(IsIn<Vitrok::WakeUp>(*first));
    EXPECT_EQ(first->_animator->TriggerCount("Jump"), 1);
    // Read one frame after painting, while the end of the jump is noticed only on a frame
    // boundary; the tolerance of 0.3 leaves room for both.
    const float startZ = first->GetTransform().Position().z;
    ASSERT_TRUE(RunUntil([&] { return IsIn<Vitrok::RunToTheTower>(*first); }, 1.0));
    EXPECT_NEAR(first->GetTransform().Position().z - startZ, 3.0f, 0.3f) << "the jump ends 3 units ahead";
    EXPECT_TRUE(first->_animator->GetBool("Running"));

    ASSERT_TRUE(RunUntil([&] { return IsIn<Vitrok::Fight>(*first); }, 10.0));
    EXPECT_FALSE(first->_animator->GetBool("Running"));
    EXPECT_GT(first->GetTransform().Position().z, 9.0f) << "it stopped at the enemy tower";

    ASSERT_TRUE(RunUntil([&] { return field.botTower->Health() == 0; }, 40.0));
    const auto destroyed = std::find(botTowerEvents.begin(), botTowerEvents.end(), "destroyed");
    ASSERT_NE(destroyed, botTowerEvents.end());
    // At least two health reports must precede the fall, so the tower went down in several strikes
    // and not in one.
    ASSERT_GE(destroyed - botTowerEvents.begin(), 2);
    EXPECT_EQ(*(destroyed - 1), "0") << "the clamp is reported before the fall";
    // The bar is reached by field name through reflection, so renaming _hpBar breaks this line at
    // run time and not at compile time.
    EXPECT_EQ(Engine::FieldOf<Engine::Ref<Engine::Image>>(*field.botTower, "_hpBar")->FillAmount(), 0.0f);
    // Only the player's side has units here, so its own tower must keep its full 10.
    EXPECT_EQ(field.playerTower->Health(), 10);
}

TEST_F(BattleTest, AUnitStopsForAnEnemyInReachStrikesItToDeathThenRunsOn) {
    // Placed ahead of the column's path. With its brain disabled and its body's tweens killed, it
    // neither jumps nor runs, but its enabled movement lets others detect it as a standing unit.
    const Engine::Ref<Manikin> enemy = world.Instantiate(*field.unitTemplate, Vector3(-0.6f, 0, 7), Engine::IdentityRotation());
    enemy->SetOwner(E_Owner::bot);
    enemy->GetComponentInChildren<Vitrok::ManikinBrainAI>()->Disable();
    world.GetTweens().Kill(*enemy->GetComponent<Engine::Rigidbody>(), false);
    enemy->GetComponent<Vitrok::ManikinMovement>()->Enable();
    int killsHeard = 0;
    auto heard = enemy->OnKill.Listen([&](Manikin&) { ++killsHeard; });

    field.Paint(1, 0, E_Owner::player);  // a column of two: two player units
    field.Paint(1, 1, E_Owner::player);
    world.Step(1.0f / 60.0f);
    const Engine::Ref<Manikin> attacker = field.wall->SpawnedUnits().front();
    ASSERT_TRUE(RunUntil([&] { return IsIn<Vitrok::Fight>(*attacker); }, 10.0));
    auto& finder = *attacker->GetComponentInChildren<Vitrok::TargetFinder>(true);
    ASSERT_FALSE(finder._targets.empty());
    // The fight must be about the placed enemy. With no tower target yet, the stop cannot have
    // been caused by the tower.
    EXPECT_EQ(finder._targets.front(), enemy);
    EXPECT_FALSE(finder._towerTarget);

    ASSERT_TRUE(RunUntil([&] { return enemy->GetComponent<Vitrok::ManikinStats>()->Health() == 0; }, 20.0));
    EXPECT_EQ(killsHeard, 1);
    EXPECT_TRUE(finder._targets.empty()) << "the dead unit left the list with its death";
    EXPECT_EQ(field.botTower->Health(), 10) << "the tower waits while an enemy unit is in reach";
    // After the kill the attacker has to run on and strike, so the first loss of tower health
    // proves that the fight did not leave it stuck.
    ASSERT_TRUE(RunUntil([&] { return field.botTower->Health() < 10; }, 15.0));
}

TEST_F(BattleTest, AStrikeThatFindsNothingInReachSendsTheUnitRunningAgain) {
    field.Paint(1, 0, E_Owner::player);
    field.Paint(1, 1, E_Owner::player);
    world.Step(1.0f / 60.0f);
    const Engine::Ref<Manikin> unit = field.wall->SpawnedUnits().front();
    auto& brain = *unit->GetComponentInChildren<Vitrok::ManikinBrainAI>();
    auto& fight = *unit->GetComponentInChildren<Vitrok::Fight>(true);
    // Forces the fight with no enemy near. Entering it triggers the attack animation and schedules
    // TryAttack, both before the call returns.
    brain.SetState(fight);
    EXPECT_EQ(unit->_animator->TriggerCount("Attack"), 1);
    EXPECT_TRUE(fight.IsInvoking("TryAttack"));
    // Called directly instead of waiting for the schedule. No step runs in between, so the change
    // of state and the cancelled invoke are the direct result of this call.
    fight.TryAttack();
    EXPECT_TRUE(IsIn<Vitrok::RunToTheTower>(*unit));
    EXPECT_FALSE(fight.IsInvoking("TryAttack")) << "leaving the fight cancels its strikes";
}

TEST_F(BattleTest, UnitsOfTheSameSideDoNotStopEachOther) {
    PaintRow(0, E_Owner::player);
    // Three seconds must outlast the jump and end before the units reach the tower, since a unit
    // that has arrived would be fighting.
    field.Run(3.0);
    for (const auto& unit : field.wall->SpawnedUnits()) {
        const auto& finder = *unit->GetComponentInChildren<Vitrok::TargetFinder>(true);
        EXPECT_TRUE(finder._targets.empty());
        EXPECT_TRUE(IsIn<Vitrok::RunToTheTower>(*unit));
    }
}

TEST_F(BattleTest, AnEnemyArrivingMidJumpStartsAFightThatTheJumpsEndOverrules) {
    PaintRow(0, E_Owner::bot);
    world.Step(1.0f / 60.0f);
    const Engine::Ref<Manikin> unit = field.wall->SpawnedUnits().front();
    ASSERT_TRUE(IsIn<Vitrok::WakeUp>(*unit));
    // Set 2.6 units ahead and half a unit lower, within the 3 units that a jump covers, so the
    // jumping unit meets it before landing.
    const Engine::Ref<Manikin> intruder = world.Instantiate(*field.unitTemplate, unit->GetTransform().Position() + Vector3(0, -0.5f, 2.6f),
                                                            Engine::IdentityRotation());
    intruder->SetOwner(E_Owner::player);
    intruder->GetComponentInChildren<Vitrok::ManikinBrainAI>()->Disable();
    world.GetTweens().Kill(*intruder->GetComponent<Engine::Rigidbody>(), false);
    intruder->GetComponent<Vitrok::ManikinMovement>()->Disable(false);  // a trigger, standing in the air
    // The short limit keeps the fight's start inside the jump. The next wait then sees the end of
    // the jump replace that fight with running.
    ASSERT_TRUE(RunUntil([&] { return IsIn<Vitrok::Fight>(*unit); }, 0.49));
    ASSERT_TRUE(RunUntil([&] { return IsIn<Vitrok::RunToTheTower>(*unit); }, 1.0))
        << "the jump's end switches to running although the enemy is listed";
    // The enemy is still listed, so the switch came from the end of the jump and not from a lost
    // target.
    EXPECT_FALSE(unit->GetComponentInChildren<Vitrok::TargetFinder>(true)->_targets.empty());
}

}  // namespace
