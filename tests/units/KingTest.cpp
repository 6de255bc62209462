/*
 * Checks the kings on the two towers: the rhythm of their strikes, how upgrades shorten it, which
 * units they list as targets and which animations end a level. Units are placed by hand near the
 * player's king and held still, and the world is stepped in hundredths of a second so that a drop
 * in health can be dated. Strikes are counted through the animator's triggers and hits through the
 * target's health, which lets a test notice a strike that hit nothing. Some tests write levels and
 * references directly into fields, past the setters, to reproduce a load or a missing upgrade.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflection/FieldAccess.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/time/Tweens.h"
#include "level/LevelManager.h"
#include "meta/KingUpgrade.h"
#include "meta/SaveSystem.h"
#include "scenes/Templates.h"
#include "tests/support/Battlefield.h"
#include "units/King.h"
#include "units/KingBrainAI.h"
#include "units/King_Attack.h"
#include "units/King_TargetFind.h"
#include "units/ManikinBrainAI.h"
#include "units/ManikinMovement.h"
#include "units/ManikinStats.h"

namespace {

using Engine::Vector3;
using Testing::Battlefield;
using Vitrok::King;
using Vitrok::Manikin;

struct KingTest : ::testing::Test {
    Engine::World world;
    // No test here paints the wall, and its origin at x = 40 keeps it well away from the units
    // placed around x = 0.
    Battlefield field{world, {.board = {1, 1}, .wallOrigin = {40, 1.5f, 0}}};
    // Both references come from the field, so these members must stay below it.
    King& playerKing = *field.playerTower->GetComponentInChildren<King>();
    King& botKing = *field.botTower->GetComponentInChildren<King>();

    // Makes a target that keeps its place: without a brain it picks no state, and killing the
    // body's tweens stops the motion it was created with. The returned reference holds only while
    // the unit exists.
    Manikin& StillUnit(E_Owner side, Vector3 at, int health) {
        const Engine::Ref<Manikin> unit = world.Instantiate(*field.unitTemplate, at, Engine::IdentityRotation());
        unit->SetOwner(side);
        // Writes the field by name, past the damage path, so the starting health is set without
        // any hit being reported.
        Engine::SetField(*unit->GetComponent<Vitrok::ManikinStats>(), "_health", health);
        unit->GetComponentInChildren<Vitrok::ManikinBrainAI>()->Disable();
        world.GetTweens().Kill(*unit->GetComponent<Engine::Rigidbody>(), false);
        unit->GetComponent<Vitrok::ManikinMovement>()->Enable();
        return *unit;
    }

    // Game times at which the unit's health dropped, over `seconds`.
    std::vector<double> HitTimes(Manikin& unit, double seconds) {
        std::vector<double> times;
        const auto& stats = *unit.GetComponent<Vitrok::ManikinStats>();
        int last = stats.Health();
        // Adding 0.5 rounds to the nearest step count; plain truncation could lose a step when the
        // division lands just below a whole number.
        for (int i = 0; i < static_cast<int>(seconds / 0.01 + 0.5); ++i) {
            world.Step(0.01f);
            // A time is taken after its step, so it may be up to 0.01 s late, which explains the
            // tolerances of 0.011 in the tests. Two hits within one step count as one.
            if (stats.Health() < last) {
                times.push_back(world.GetTime().Now());
                last = stats.Health();
            }
        }
        return times;
    }
};

TEST_F(KingTest, StrikesAnEnemyInReachOnHisBeatAndIgnoresHisOwnSide) {
    // The two units stand at mirrored places before the king, so reach cannot explain why one is
    // hit and the other is not.
    Manikin& enemy = StillUnit(E_Owner::bot, Vector3(2, 0, -12), 50);
    Manikin& friendly = StillUnit(E_Owner::player, Vector3(-2, 0, -12), 50);
    const auto times = HitTimes(enemy, 10.0);
    // Ten seconds hold the beats near 3, 6 and 9. The remainder below is signed, so a hit at 2.99
    // would give -0.01, where fmod would give 2.99.
    ASSERT_GE(times.size(), 3u);
    // The beat runs from the king's start, with the scene at time 0, every 3 s.
    EXPECT_NEAR(std::remainder(times[0], 3.0), 0.0, 0.011);
    EXPECT_NEAR(times[1] - times[0], 3.0, 1e-3);
    EXPECT_EQ(friendly.GetComponent<Vitrok::ManikinStats>()->Health(), 50);
    EXPECT_GT(playerKing._animator->TriggerCount("Attacking"), 0);
}

TEST_F(KingTest, TheUpgradeShortensTheBeatByItsFactorPerKingLevel) {
    Engine::GameObject& upgradeObject = world.CreateObject("Upgrade");
    auto& upgrade = upgradeObject.AddComponent<Vitrok::KingUpgrade>();
    upgrade.UpdateReferences(true);
    // Set directly, which announces no change; the StartState call below is what makes the king
    // read it.
    field.stats->_kingLevel = 2;
    auto& attack = *playerKing.GetComponentInChildren<Vitrok::King_Attack>(true);
    Engine::SetRef(attack, "_upgrade", upgrade);
    attack.StartState();
    // Level 2 applies the factor twice: 3 * 0.95 * 0.95 = 2.7075 s. Without an upgrade reference
    // the interval returns to the plain 3 s.
    EXPECT_NEAR(attack.Interval(), 3.0f * 0.95f * 0.95f, 1e-5);
    Engine::SetRef(attack, "_upgrade", nullptr);
    attack.StartState();
    EXPECT_FLOAT_EQ(attack.Interval(), 3.0f);
}

TEST_F(KingTest, TheBeatFollowsTheKingLevelAfterALoadAndAfterEachUpgrade) {
    Engine::GameObject& upgradeObject = world.CreateObject("Upgrade");
    auto& upgrade = upgradeObject.AddComponent<Vitrok::KingUpgrade>();
    upgrade.UpdateReferences(true);
    auto& attack = *playerKing.GetComponentInChildren<Vitrok::King_Attack>(true);
    Engine::SetRef(attack, "_upgrade", upgrade);
    // The king is already running with the interval he had before the reference was set, so he is
    // stopped and started to pick up the upgrade. The starting level of 1 gives 2.85 s.
    attack.StopState();
    attack.StartState();
    ASSERT_NEAR(attack.Interval(), 3.0f * 0.95f, 1e-5) << "the beat of the level at the start";
    Manikin& enemy = StillUnit(E_Owner::bot, Vector3(2, 0, -12), 50);

    // A load writes the stored level straight into the record and raises no change of it.
    field.stats->_kingLevel = 10;
    // Nothing else runs between the write and the check, so this event alone must make the king
    // read the level again. Level 10 gives about 1.796 s.
    Vitrok::SaveSystem::OnEndLoad.Raise();
    EXPECT_NEAR(attack.Interval(), 3.0f * std::pow(0.95f, 10.0f), 1e-5);
    const auto loaded = HitTimes(enemy, 6.0);
    ASSERT_GE(loaded.size(), 3u);
    // The first gap is left out because the first hit follows the change of rhythm. The second and
    // third hits both belong to the new beat.
    EXPECT_NEAR(loaded[2] - loaded[1], 3.0 * std::pow(0.95, 10.0), 0.011)
        << "struck on the new beat";

    // The setter is the other path to a new interval: it takes effect without a load event or a
    // restart, at about 1.706 s.
    field.stats->SetKingLevel(11);
    EXPECT_NEAR(attack.Interval(), 3.0f * std::pow(0.95f, 11.0f), 1e-5);
    const auto upgraded = HitTimes(enemy, 6.0);
    ASSERT_GE(upgraded.size(), 3u);
    EXPECT_NEAR(upgraded[2] - upgraded[1], 3.0 * std::pow(0.95, 11.0), 0.011);

    const float botBeat = botKing.GetComponentInChildren<Vitrok::King_Attack>(true)->Interval();
    EXPECT_FLOAT_EQ(botBeat, 3.0f) << "a king without the upgrade keeps his beat";
}

TEST_F(KingTest, ADyingUnitLeavesTheKingsListAndADestroyedOneIsNeverDrawn) {
    Manikin& doomed = StillUnit(E_Owner::bot, Vector3(2, 0, -12), 1);
    Manikin& removed = StillUnit(E_Owner::bot, Vector3(-2, 0, -12), 50);
    Manikin& standing = StillUnit(E_Owner::bot, Vector3(0, 0, -10), 50);
    // The units have to be detected before they can be listed, which takes some steps.
    field.Run(0.2);
    auto& finder = *playerKing.GetComponentInChildren<Vitrok::King_TargetFind>(true);
    ASSERT_EQ(finder._targets.size(), 3u);
    // One point of damage equals its whole health, and no step runs before the next check, so the
    // removal happens within this call.
    doomed.DealDamage(1);
    EXPECT_EQ(finder._targets.size(), 2u) << "its death took it off the list";

    // Removed without dying, as the wall's reset does: no death and no exit is heard of it.
    world.Destroy(removed.GetGameObject());
    // The trigger count accumulates, so only the difference belongs to the period measured.
    const int strikesBefore = playerKing._animator->TriggerCount("Attacking");
    const auto hits = HitTimes(standing, 7.0);
    const int strikes = playerKing._animator->TriggerCount("Attacking") - strikesBefore;
    // The clock stands near 0.2 s when the count begins and near 7.2 s when it ends, so the beats
    // at 3 and 6 fall inside and the one at 9 does not.
    EXPECT_EQ(strikes, 2) << "two beats in 7 s";
    // A strike spent on the destroyed unit would leave fewer hits than strikes.
    EXPECT_EQ(static_cast<int>(hits.size()), strikes)
        << "every beat strikes the unit that is there";
    EXPECT_EQ(finder.Targets().size(), 1u);
}

TEST_F(KingTest, TheKingsListDoesNotGrowAcrossLevels) {
    auto& finder = *playerKing.GetComponentInChildren<Vitrok::King_TargetFind>(true);
    for (int level = 0; level < 5; ++level) {
        std::vector<Manikin*> wave;
        for (int i = 0; i < 3; ++i) {
            wave.push_back(&StillUnit(E_Owner::bot,
                                      Vector3(-2.0f + 2.0f * static_cast<float>(i), 0, -11), 50));
        }
        field.Run(0.2);
        // Reads the raw list and not Targets(), so leftovers would show: entries kept from the
        // first wave would make 6 in the second. Five rounds take about 2 s, less than the 3 s to
        // the first beat, so no strike can have cleared the list.
        EXPECT_EQ(finder._targets.size(), 3u)
            << "level " << level << ": only the units there now are listed";
        for (Manikin* unit : wave) {
            world.Destroy(unit->GetGameObject());
        }
        field.Run(0.2);
    }
    EXPECT_TRUE(finder.Targets().empty());
}

TEST_F(KingTest, LevelEndAnimationsFollowTheWinnerAndTheResetReturnsToIdleOnce) {
    struct Case {
        bool victory;
        const char* player;
        const char* bot;
    };
    // The flag is true when the player wins, so the two kings must receive opposite triggers in
    // both cases.
    for (const Case& c : {Case{true, Scenes::kVictoryTrigger, Scenes::kDefeatTrigger},
                          Case{false, Scenes::kDefeatTrigger, Scenes::kVictoryTrigger}}) {
        const int playerBefore = playerKing._animator->TriggerCount(c.player);
        const int botBefore = botKing._animator->TriggerCount(c.bot);
        Vitrok::LevelManager::OnLevelEnd.Raise(c.victory);
        EXPECT_EQ(playerKing._animator->TriggerCount(c.player), playerBefore + 1);
        EXPECT_EQ(botKing._animator->TriggerCount(c.bot), botBefore + 1);
        const int idles = playerKing._animator->TriggerCount(Scenes::kIdleTrigger);
        // The second reset must add no idle trigger, since the king is already idle. It also
        // returns both kings to idle before the next case.
        Vitrok::Towers::Instance()->Reset();
        Vitrok::Towers::Instance()->Reset();
        EXPECT_EQ(playerKing._animator->TriggerCount(Scenes::kIdleTrigger), idles + 1);
    }
    // The player has won here, so a king still on the player's side would celebrate; the changed
    // owner alone turns it into a defeat.
    playerKing.Owner = E_Owner::neutral;
    Vitrok::LevelManager::OnLevelEnd.Raise(true);
    EXPECT_EQ(playerKing._animator->LatestTrigger(), Scenes::kDefeatTrigger) << "a neutral king always loses";
}

}  // namespace
