/*
 * Checks the labels and the row of chunks that display PlayerStats, in scenes that a callback
 * passed to MetaScene fills. Changes made through the coin and level methods raise events that the
 * displays follow. Writing the underscored fields directly raises none, so the displays show the
 * old value until OnEndLoad is raised.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "meta/LevelPanel.h"
#include "meta/SaveSystem.h"
#include "tests/support/MetaScene.h"

namespace {

using Testing::MetaScene;
using Vitrok::PlayerStats;
using Vitrok::SaveSystem;

// ---- Coin labels ---------------------------------------------------------------------------

struct CoinLabelTest : ::testing::Test {
    Engine::World world;
    // Declared before the scene, whose constructor runs the callback that assigns it. Declared
    // after, its own initialiser would run later and reset it to null.
    Engine::Text* label = nullptr;
    MetaScene scene{world, [this](MetaScene& s) { label = &s.AddCoinsDisplay(); }};
};

TEST_F(CoinLabelTest, FollowsTheBalanceButNotTheEarnedCoins) {
    EXPECT_EQ(label->GetText(), "0");
    scene.coins->AddCoins(1234567);
    EXPECT_EQ(label->GetText(), "1234567") << "no grouping";
    scene.coins->AddEarnedCoins(15);
    EXPECT_EQ(label->GetText(), "1234567");
    // Moves the 15 earned coins into the balance: 1234567 + 15 = 1234582. Only now does the label
    // change.
    scene.coins->EarnedToCurrent();
    EXPECT_EQ(label->GetText(), "1234582");
    scene.stats->SetCoins(-5);
    EXPECT_EQ(label->GetText(), "-5");
}

TEST_F(CoinLabelTest, RefreshesAfterALoadThatWroteTheBalanceWithoutAnEvent) {
    scene.stats->_coins = 42;
    EXPECT_EQ(label->GetText(), "0");
    SaveSystem::OnEndLoad.Raise();
    EXPECT_EQ(label->GetText(), "42");
}

TEST_F(CoinLabelTest, ShowingItAgainSubscribesItOnce) {
    // The events are static and other components may listen too, so the checks compare with these
    // starting counts and not with fixed numbers.
    const std::size_t coinListeners = PlayerStats::OnCoinChange.ListenerCount();
    const std::size_t loadListeners = SaveSystem::OnEndLoad.ListenerCount();
    Engine::GameObject& object = label->GetGameObject();
    object.SetActive(false);
    EXPECT_EQ(PlayerStats::OnCoinChange.ListenerCount(), coinListeners - 1);
    EXPECT_EQ(SaveSystem::OnEndLoad.ListenerCount(), loadListeners - 1);
    scene.stats->SetCoins(7);
    EXPECT_EQ(label->GetText(), "0") << "a hidden label does not follow";
    object.SetActive(true);
    EXPECT_EQ(label->GetText(), "7") << "and catches up when shown";
    // A count above the starting one would mean that showing the label again had added a second
    // subscription.
    EXPECT_EQ(PlayerStats::OnCoinChange.ListenerCount(), coinListeners);
    EXPECT_EQ(SaveSystem::OnEndLoad.ListenerCount(), loadListeners);
}

TEST(EarnedCoinsLabelTest, ShowsTheEarnedCoinsOfTheMomentItIsShown) {
    Engine::World world;
    Engine::Text* label = nullptr;
    Engine::GameObject* panel = nullptr;
    MetaScene scene(world, [&](MetaScene& s) {
        panel = &s.ui.Element("Panel", *s.canvas);
        label = &s.AddEarnedCoinsDisplay(*panel);
        // Hidden while the scene is still being built, so the showing that the test checks comes
        // after the 23 coins are earned.
        panel->SetActive(false);
    });
    scene.coins->AddEarnedCoins(23);
    panel->SetActive(true);
    EXPECT_EQ(label->GetText(), "+23");
    scene.coins->AddEarnedCoins(2);
    EXPECT_EQ(label->GetText(), "+23") << "no refresh while shown";
    panel->SetActive(false);
    // The label reads the amount on being shown, so hiding and showing it picks up 23 + 2 = 25.
    panel->SetActive(true);
    EXPECT_EQ(label->GetText(), "+25");
}

// ---- Level label and level panel -----------------------------------------------------------

struct LevelCase {
    int level;
    int lit;
};

// Written without spaces, because the text becomes part of the test's name.
void PrintTo(const LevelCase& c, std::ostream* out) {
    *out << "Level" << c.level << "Lights" << c.lit;
}

class LevelDisplaysTest : public ::testing::TestWithParam<LevelCase> {
protected:
    Engine::World world;
    Engine::Text* label = nullptr;
    std::vector<Engine::Image*> chunks;
    MetaScene scene{world, [this](MetaScene& s) {
                        label = &s.AddLevelDisplay();
                        // Ten chunks, the one at index 4 inactive. It has to be coloured in its
                        // place; skipping it would shift the light of the chunks after it.
                        chunks = s.AddLevelPanel(10, {4});
                    }};
};

TEST_P(LevelDisplaysTest, ShowTheLevelAndLightItsCountOfChunks) {
    const LevelCase& c = GetParam();
    scene.stats->SetCurrentLevel(c.level);
    EXPECT_EQ(label->GetText(), "LEVEL " + std::to_string(c.level));
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        // Chunks light from the first one on, so a count of 3 means indices 0, 1 and 2.
        const bool lit = static_cast<int>(i) < c.lit;
        EXPECT_EQ(chunks[i]->GetColor(), lit ? Testing::kHighlight : Testing::kUnlit)
            << "chunk " << i;
    }
    EXPECT_EQ(Vitrok::LevelPanel::LitCount(c.level), c.lit);
}

// The counts follow level % 9 + level / 9 in whole numbers: 8 gives 8 + 0, 9 gives 0 + 1, 17 gives
// 8 + 1, 26 gives 8 + 2 and 27 gives 0 + 3. The pairs sit on both sides of each drop.
INSTANTIATE_TEST_SUITE_P(Levels, LevelDisplaysTest,
                         ::testing::Values(LevelCase{0, 0}, LevelCase{1, 1}, LevelCase{8, 8},
                                           LevelCase{9, 1}, LevelCase{17, 9}, LevelCase{18, 2},
                                           LevelCase{26, 10}, LevelCase{27, 3}),
                         ::testing::PrintToStringParamName());

TEST(LevelPanelTest, LightsEveryChunkItHasWhenTheCountIsLarger) {
    Engine::World world;
    std::vector<Engine::Image*> chunks;
    MetaScene scene(world, [&](MetaScene& s) { chunks = s.AddLevelPanel(3); });
    // Level 8 asks for 8 lit chunks and the panel has 3, so lighting must stop at the last one.
    scene.stats->SetCurrentLevel(8);
    for (Engine::Image* chunk : chunks) {
        EXPECT_EQ(chunk->GetColor(), Testing::kHighlight);
    }
}

TEST(LevelPanelTest, ShowsTheLoadedLevelAfterTheLoadAndCountsInactiveChunks) {
    Engine::World world;
    Engine::Text* label = nullptr;
    std::vector<Engine::Image*> chunks;
    MetaScene scene(world, [&](MetaScene& s) {
        label = &s.AddLevelDisplay();
        // The two inactive chunks are exactly those that level 2 lights. If they were skipped,
        // chunk 2 would be lit instead.
        chunks = s.AddLevelPanel(4, {0, 1});
    });
    EXPECT_EQ(label->GetText(), "LEVEL 0");
    scene.stats->_currentLevel = 2;
    EXPECT_EQ(chunks[0]->GetColor(), Testing::kUnlit);
    SaveSystem::OnEndLoad.Raise();
    EXPECT_EQ(label->GetText(), "LEVEL 2");
    EXPECT_EQ(chunks[0]->GetColor(), Testing::kHighlight) << "an inactive chunk is coloured";
    EXPECT_EQ(chunks[1]->GetColor(), Testing::kHighlight);
    EXPECT_EQ(chunks[2]->GetColor(), Testing::kUnlit);
}

}  // namespace
