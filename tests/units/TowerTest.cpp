/*
 * Drives two towers through hits, lethal hits and resets, and checks the events, the health bar
 * and the battle progress bar that follow. The events belong to the class, so the fixture's
 * listeners hear both towers and write into one list, whose order the tests compare. Some tests
 * write the health field directly to reach a state without dealing a hit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/reflection/FieldAccess.h"
#include "engine/scene/GameObject.h"
#include "level/ProgressBar.h"
#include "tests/support/Battlefield.h"

namespace {

using Testing::Battlefield;
using Vitrok::MainTower;

struct TowerTest : ::testing::Test {
    Engine::World world;
    Battlefield field{world, {.board = {1, 1}, .wallOrigin = {40, 1.5f, 0}}};
    MainTower& bot = *field.botTower;
    MainTower& player = *field.playerTower;
    std::vector<std::string> heard;
    Engine::Subscription changes = MainTower::OnHealthChange.Listen(
        [this](MainTower& tower) { heard.push_back(std::to_string(tower.Health())); });
    Engine::Subscription falls = MainTower::OnDestroy.Listen([this](MainTower&) { heard.push_back("destroyed"); });

    float BarOf(MainTower& tower) { return Engine::FieldOf<Engine::Ref<Engine::Image>>(tower, "_hpBar")->FillAmount(); }
};

TEST_F(TowerTest, HitsLowerHealthAndTheBarFollows) {
    for (int i = 0; i < 7; ++i) {
        bot.DealDamage(1);
    }
    // Seven hits take 10 to 3, so the bar stands at 3/10, and each hit has raised one change
    // event.
    EXPECT_EQ(bot.Health(), 3);
    EXPECT_FLOAT_EQ(BarOf(bot), 0.3f);
    EXPECT_EQ(heard.size(), 7u);
}

TEST_F(TowerTest, LethalHitReportsTheSubtractionThenTheClampThenTheFallThenEmptiesTheBar) {
    struct Case {
        int health;
        int damage;
        std::vector<std::string> expected;
    };
    // With health 2 and damage 5, listeners hear -3, then the clamped 0, then the fall. With 1 and
    // 1 the clamp changes nothing but is still reported, hence 0 twice.
    for (const Case& c : {Case{1, 1, {"0", "0", "destroyed"}}, Case{2, 5, {"-3", "0", "destroyed"}}}) {
        // Reset refills the bar that the previous case emptied, and the clear below drops the
        // event it raises.
        bot.Reset();
        Engine::SetField(bot, "_health", c.health);
        heard.clear();
        float barWhenDestroyed = -1.0f;
        auto watch = MainTower::OnDestroy.Listen([&](MainTower& tower) { barWhenDestroyed = BarOf(tower); });
        bot.DealDamage(c.damage);
        EXPECT_EQ(heard, c.expected);
        EXPECT_NE(barWhenDestroyed, 0.0f) << "the bar is updated after the level flow heard of the fall";
        EXPECT_EQ(BarOf(bot), 0.0f);
    }
}

TEST_F(TowerTest, ResetRaisesTheChangeEvenWhenNeverHitAndTowersAreFoundBySide) {
    bot.Reset();
    EXPECT_EQ(heard, (std::vector<std::string>{"10"}));
    EXPECT_EQ(Vitrok::Towers::Instance()->GetTower(E_Owner::player).Get(), &player);
    EXPECT_FALSE(Vitrok::Towers::Instance()->GetTower(E_Owner::neutral));
}

TEST_F(TowerTest, ProgressBarShowsTheEnemyShareOfTheCombinedHealth) {
    Engine::GameObject& barObject = world.CreateObject("Battle Bar");
    // The object stays inactive until its references are set, so the bar has them when it is
    // activated.
    barObject.SetActive(false);
    auto& fill = barObject.AddComponent<Engine::Image>();
    auto& bar = barObject.AddComponent<Vitrok::ProgressBar>();
    Engine::SetRef(bar, "_playerTower", player);
    Engine::SetRef(bar, "_enemyTower", bot);
    Engine::SetRef(bar, "_imageFiller", fill);
    barObject.SetActive(true);
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.5f);
    for (int i = 0; i < 7; ++i) {
        bot.DealDamage(1);
    }
    // The bot has 3 and the player 10, so the fill is 3 / (3 + 10).
    EXPECT_FLOAT_EQ(fill.FillAmount(), 3.0f / 13.0f);
    bot.DealDamage(3);
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.0f);
    Vitrok::Towers::Instance()->Reset();
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.5f);

    // The player's tower down while the bot's stands: full.
    player.DealDamage(10);
    EXPECT_FLOAT_EQ(fill.FillAmount(), 1.0f);
    Vitrok::Towers::Instance()->Reset();

    // A lethal hit that reports -1 beside a player tower at 1 sums to 0 for an instant: the bar
    // keeps its fill, then shows the clamped 0.
    player.DealDamage(9);
    // The player is at 1 and the bot at 10, so this is 10/11.
    const float before = fill.FillAmount();
    Engine::SetField(bot, "_health", 1);
    float atTheInstant = -1.0f;
    auto watch = MainTower::OnHealthChange.Listen([&](MainTower& tower) {
        // Only the negative report is recorded; the later one at 0 leaves the value alone.
        if (tower.Health() < 0) {
            atTheInstant = fill.FillAmount();
        }
    });
    bot.DealDamage(2);
    EXPECT_FLOAT_EQ(atTheInstant, before);
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.0f);
    EXPECT_EQ(world.GetLog().Count(Engine::LogLevel::Error, ""), 0u);
}

}  // namespace
