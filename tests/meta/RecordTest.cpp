/*
 * Checks the rules of the player's record and of the coin manager that works on it, with both on
 * one object of a small world. Writes through the setters raise class-wide events, while direct
 * writes to fields such as _coins raise none, so a test can set up a balance without disturbing
 * its own counter. The world is stepped only where the first-frame hook matters.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/INeedReference.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "meta/CoinManager.h"
#include "meta/PlayerStats.h"

namespace {

using Vitrok::CoinManager;
using Vitrok::PlayerStats;
using Vitrok::SkinType;

struct RecordTest : ::testing::Test {
    Engine::World world;
    PlayerStats* stats = nullptr;
    CoinManager* coins = nullptr;

    RecordTest() {
        world.LoadScene([this](Engine::World& built) {
            Engine::GameObject& object = built.CreateObject("Record");
            stats = &object.AddComponent<PlayerStats>();
            coins = &object.AddComponent<CoinManager>();
            // Runs after both components exist, because the coin manager's calls in the tests
            // below must reach the record beside it.
            Brennock::RefSystem::UpdateSceneReferences(built);
        });
    }
};

TEST_F(RecordTest, ANewRecordHoldsItsStartValuesAndOwnsTheFirstSkinAfterItsFirstFrame) {
    EXPECT_TRUE(stats->PurchasedSkins.empty());
    // The skin list is empty until this step: the first skin is given in the first frame, not when
    // the component is added.
    world.Step(0.02f);
    EXPECT_EQ(stats->Coins(), 0);
    EXPECT_EQ(stats->CurrentLevel(), 0);
    EXPECT_EQ(stats->KingLevel(), 1);
    EXPECT_EQ(stats->IncomeLevel(), 1);
    EXPECT_EQ(stats->SkinBonusProgress(), 0.0f);
    EXPECT_EQ(stats->PurchasedSkins, std::vector<SkinType>{SkinType::S1});
    EXPECT_EQ(stats->_playerSkin, SkinType::S1);
    EXPECT_EQ(stats->_enemySkin, SkinType::S1);
    EXPECT_TRUE(stats->LastLogin.IsZero());
}

TEST_F(RecordTest, EverySetterRaisesItsEventOnEveryWriteInSubscriptionOrder) {
    std::vector<std::string> heard;
    // The handles stay in locals to the end of the test. The a entries come before the b entries
    // because that listener subscribed first.
    auto first = PlayerStats::OnCoinChange.Listen([&](int value) { heard.push_back("a" + std::to_string(value)); });
    auto second = PlayerStats::OnCoinChange.Listen([&](int value) { heard.push_back("b" + std::to_string(value)); });
    auto levels = PlayerStats::OnLevelChange.Listen([&](int value) { heard.push_back("level" + std::to_string(value)); });
    auto kings = PlayerStats::OnKingLevelChange.Listen([&](int value) { heard.push_back("king" + std::to_string(value)); });
    auto incomes = PlayerStats::OnIncomeLevelChange.Listen([&](int value) { heard.push_back("income" + std::to_string(value)); });
    auto progress = PlayerStats::OnSkinProgressChange.Listen([&](float value) { heard.push_back("skin" + std::to_string(value)); });
    stats->SetCoins(5);
    stats->SetCoins(5);
    stats->SetCurrentLevel(2);
    stats->SetKingLevel(3);
    stats->SetIncomeLevel(4);
    stats->SetSkinBonusProgress(0.5f);
    // Writing 5 over 5 is heard again, so a setter makes no test for an unchanged value.
    // std::to_string prints a float with six decimals, hence skin0.500000.
    EXPECT_EQ(heard, (std::vector<std::string>{"a5", "b5", "a5", "b5", "level2", "king3", "income4", "skin0.500000"}));
}

TEST_F(RecordTest, SkinProgressKeepsThePreviousValue) {
    stats->SetSkinBonusProgress(0.3f);
    stats->SetSkinBonusProgress(0.4f);
    EXPECT_FLOAT_EQ(stats->PrevSkinProgress, 0.3f);
    EXPECT_FLOAT_EQ(stats->SkinBonusProgress(), 0.4f);
}

TEST_F(RecordTest, SpendingRefusesMoreThanTheBalance) {
    int changes = 0;
    auto listening = PlayerStats::OnCoinChange.Listen([&](int) { ++changes; });
    stats->_coins = 9;
    EXPECT_FALSE(coins->TrySpend(10));
    EXPECT_EQ(stats->Coins(), 9);
    EXPECT_EQ(changes, 0);
    // A price equal to the balance is accepted: 10 - 10 leaves 0 and raises one event.
    stats->_coins = 10;
    EXPECT_TRUE(coins->TrySpend(10));
    EXPECT_EQ(stats->Coins(), 0);
    EXPECT_EQ(changes, 1);
}

TEST_F(RecordTest, EarnedCoinsWaitUntilTheyArePaidOutOnce) {
    int changes = 0;
    auto listening = PlayerStats::OnCoinChange.Listen([&](int) { ++changes; });
    coins->AddEarnedCoins(15);
    coins->AddEarnedCoins(8);
    EXPECT_EQ(stats->Coins(), 0);
    EXPECT_EQ(changes, 0) << "earning raises no event";
    coins->EarnedToCurrent();
    EXPECT_EQ(stats->Coins(), 23);
    EXPECT_EQ(stats->EarnedCoins, 0);
    // EarnedCoins is 0 by now, so this adds 0 to the 23.
    coins->EarnedToCurrent();
    EXPECT_EQ(stats->Coins(), 23);
    EXPECT_EQ(changes, 2) << "an empty payout still raises the event";
}

TEST_F(RecordTest, CoinSumsStopAtTheThirtyTwoBitLimits) {
    // INT_MAX - 5 + 100 would pass the limit by 95; the sum is held at INT_MAX instead of wrapping
    // round.
    stats->_coins = INT_MAX - 5;
    coins->AddCoins(100);
    EXPECT_EQ(stats->Coins(), INT_MAX);
    stats->EarnedCoins = INT_MAX;
    coins->AddEarnedCoins(1);
    EXPECT_EQ(stats->EarnedCoins, INT_MAX);
    // 0 - INT_MIN is 2147483648, one above INT_MAX, so a subtraction has to be held at the limit
    // too.
    stats->_coins = 0;
    EXPECT_TRUE(coins->TrySpend(INT_MIN)) << "no test is made on the sign of the amount";
    EXPECT_EQ(stats->Coins(), INT_MAX);
}

}  // namespace
