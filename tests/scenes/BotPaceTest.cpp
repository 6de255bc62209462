/*
 * Checks how often the bot throws. The first test looks at BotPace::PeriodFor alone, against the
 * defaults of EnemyAI and BlockLauncher. The scene tests then compare the period set on the bot
 * with that function and time real launches by watching the launcher's ready flag frame by frame.
 * They cover a fresh record, a level gained by victory, a level read from a saved record, and the
 * novice mode in which the player's side is thrown for too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "blocks/BlockLauncher.h"
#include "blocks/EnemyAI.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/reflection/FieldAccess.h"
#include "engine/time/Time.h"
#include "meta/PlayerStats.h"
#include "scenes/BotPace.h"
#include "scenes/GameScene.h"
#include "tests/scenes/GameSceneField.h"
#include "tests/support/TempFolder.h"
#include "units/MainTower.h"

namespace {

using Scenes::BotPace;
using Testing::GameSceneField;

TEST(BotPace, TheBotThrowsSlowlyAtFirstAndFromLevelTwentyAtLeastAsOftenAsItsOwnPaceSays) {
    Engine::World world;
    Engine::GameObject& probe = world.CreateObject("Probe");
    // Freshly added components carry their own default values, so the limits below follow those
    // defaults when someone changes them.
    const float ownPace = probe.AddComponent<Vitrok::EnemyAI>().BlockPushCD();
    const float reload =
        Engine::FieldOf<float>(probe.AddComponent<Vitrok::BlockLauncher>(), "_spawnDelay");

    EXPECT_GE(BotPace::PeriodFor(0), 2.0f * ownPace) << "a new player's first levels";
    for (int level = 1; level <= 200; ++level) {
        // Equal periods are allowed from one level to the next; a longer one is not. The strict
        // comparison of levels 20 and 60 below makes sure the curve is not simply flat.
        EXPECT_LE(BotPace::PeriodFor(level), BotPace::PeriodFor(level - 1))
            << "never slower at level " << level;
        EXPECT_GT(BotPace::PeriodFor(level), reload)
            << "a throw asked for while the launcher reloads is lost";
    }
    EXPECT_LE(BotPace::PeriodFor(20), ownPace);
    EXPECT_LT(BotPace::PeriodFor(60), BotPace::PeriodFor(20)) << "and it still grows stronger";
}

// Launch times of the bot over `seconds` of game time.
std::vector<double> BotLaunches(GameSceneField& field, double seconds) {
    std::vector<double> launches;
    const double end = field.world.GetTime().Now() + seconds;
    while (field.world.GetTime().Now() < end) {
        const bool wasReady = field.botLauncher->IsReady;
        field.Frame();
        // A launch is seen as the flag going from ready to not ready across one frame. The time
        // noted is that after the frame, so it can be late by up to a frame.
        if (wasReady && !field.botLauncher->IsReady) {
            launches.push_back(field.world.GetTime().Now());
        }
    }
    return launches;
}

void ExpectEvenlySpaced(const std::vector<double>& launches, float period) {
    // With fewer than two launches the loop would compare nothing and the test would pass without
    // having measured a gap.
    ASSERT_GE(launches.size(), 2u);
    for (std::size_t i = 1; i < launches.size(); ++i) {
        // Launches can happen on frame boundaries only, so a gap may miss the period by one frame;
        // the extra hundredth leaves room for rounding.
        EXPECT_NEAR(launches[i] - launches[i - 1], period, GameSceneField::kFrame * 1.01)
            << "throw " << i;
    }
}

TEST(BotPace, TheScenesBotThrowsAtThePaceOfTheLevelAndQuickensWithAVictory) {
    GameSceneField field;
    field.Play();
    EXPECT_FLOAT_EQ(field.bot->BlockPushCD(), BotPace::PeriodFor(0));
    // Three periods and half a second more leave room for several launches, so that there are gaps
    // to measure.
    ExpectEvenlySpaced(BotLaunches(field, 3.0 * BotPace::PeriodFor(0) + 0.5),
                       BotPace::PeriodFor(0));

    const auto stats = field.world.FindObjectOfType<Vitrok::PlayerStats>();
    for (const auto& tower : field.world.FindObjectsOfType<Vitrok::MainTower>()) {
        if (tower->Owner == E_Owner::bot) {
            tower->DealDamage(tower->Health());
        }
    }
    // The tower's fall is handled within one frame, after which both the level and the bot's
    // period must have moved on together.
    field.Frame();
    ASSERT_EQ(stats->CurrentLevel(), 1) << "the bot's tower fell: a victory";
    EXPECT_FLOAT_EQ(field.bot->BlockPushCD(), BotPace::PeriodFor(1));
    EXPECT_TRUE(field.Errors().empty());
}

TEST(BotPace, ARecordReadAtTheStartSetsThePaceOfItsLevel) {
    Testing::TempFolder folder;
    {
        // The inner scope destroys the first game before the second opens the same folder, so the
        // second has nothing but the saved record to go by.
        GameSceneField first(1, std::nullopt, folder.Path());
        first.world.FindObjectOfType<Vitrok::PlayerStats>()->SetCurrentLevel(24);
        first.world.Quit();  // which saves
    }
    GameSceneField again(1, std::nullopt, folder.Path());
    ASSERT_EQ(again.world.FindObjectOfType<Vitrok::PlayerStats>()->CurrentLevel(), 24);
    EXPECT_FLOAT_EQ(again.bot->BlockPushCD(), BotPace::PeriodFor(24));
    again.Play();
    ExpectEvenlySpaced(BotLaunches(again, 3.0 * BotPace::PeriodFor(24) + 0.5),
                       BotPace::PeriodFor(24));
}

TEST(GameScene, TheNovicesBotThrowsForThePlayerEveryThreeSeconds) {
    Testing::TempFolder folder;
    Engine::World world;
    world.GetLog().SetSink({});
    world.GetApplication().SetPersistentDataPath(folder.Path());
    Scenes::GameOptions options;
    options.autoplay = true;
    options.novice = true;
    world.LoadScene([&](Engine::World& built) { Scenes::BuildGameScene(built, options); });
    world.Step(1.0f / 60.0f);
    for (const auto& thrower : world.FindObjectsOfType<Vitrok::EnemyAI>()) {
        // Both sides have a thrower in this mode. The player's must run at the fixed novice
        // period, while the bot keeps the period of level 0.
        EXPECT_FLOAT_EQ(thrower->BlockPushCD(), thrower->owner == E_Owner::player
                                                    ? Scenes::kNovicePeriod
                                                    : BotPace::PeriodFor(0));
    }
}

}  // namespace
