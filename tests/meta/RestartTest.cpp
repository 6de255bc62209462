/*
 * Plays the menu through several starts on one folder and checks what passes from run to run
 * through the saved files. A run sets the folder and the clock, builds the menu, steps two frames
 * so that the start-up load is done and, if another run follows, quits to save. The next run has a
 * later clock, and the minutes since the saved LastLogin decide the offline income. A run that
 * hands over to another sits in a block of its own, so its world is gone before the next begins.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DateTime.h"
#include "tests/support/MetaScene.h"

namespace {

using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::TimeSpan;
using Testing::MetaOptions;
using Testing::MetaScene;
using Testing::UpgradeView;
using Vitrok::SkinType;

// The clocks of the runs are set at offsets from this moment, so the elapsed minutes can be read
// from the offsets.
const DateTime kQuitAt = DateTime::FromCivil(2025, 11, 3, 21, 15, 0, DateTimeKind::Local);

// One run of the game on a persistent folder: the menu's labels and buttons over the record,
// with the save system that loads one frame after the start and saves on quit.
struct MenuRun {
    MenuRun(const std::filesystem::path& folder, DateTime now) {
        world.GetApplication().SetPersistentDataPath(folder);
        world.GetClock().Set(now);
        // Built in the constructor's body, not in the initializer list: the callback fills members
        // declared after scene, and their own initializers would otherwise run later and wipe what
        // it stored.
        scene = std::make_unique<MetaScene>(
            world,
            [this](MetaScene& s) {
                coinsLabel = &s.AddCoinsDisplay();
                levelLabel = &s.AddLevelDisplay();
                chunks = s.AddLevelPanel(9);
                kingButton = s.AddKingUpgradeButton();
                incomeButton = s.AddIncomeButton();
            },
            MetaOptions{.saveSystem = true, .coinsPerMinute = 2});
    }

    // Declared before scene, so it is destroyed after the scene that was built on it.
    Engine::World world;
    std::unique_ptr<MetaScene> scene;
    Engine::Text* coinsLabel = nullptr;
    Engine::Text* levelLabel = nullptr;
    std::vector<Engine::Image*> chunks;
    UpgradeView kingButton;
    UpgradeView incomeButton;
};

// Each run reads the key file the first one made in the folder, as the game does.
struct RestartTest : ::testing::Test {
    Testing::ScratchFolder folder;
};

TEST_F(RestartTest, TheMenuShowsTheStoredRecordAndOffersTheIncomeSinceTheLastSave) {
    {
        MenuRun first(folder.Path(), kQuitAt + TimeSpan::FromMinutes(-30));
        first.scene->Frames(2);  // the start-up load finds nothing yet
        EXPECT_FALSE(first.scene->incomeHolder->ActiveSelf());
        Vitrok::PlayerStats& stats = *first.scene->stats;
        stats.SetCoins(1000);
        first.scene->ui.Tap(*first.kingButton.button);    // 150 for king level 2
        first.scene->ui.Tap(*first.incomeButton.button);  // 100 for income level 2
        first.scene->ui.Tap(*first.kingButton.button);    // 300 for king level 3
        stats.SetCurrentLevel(12);
        // 1000 - 150 - 100 - 300 = 450.
        EXPECT_EQ(first.coinsLabel->GetText(), "450");
        first.world.GetClock().Set(kQuitAt);
        first.world.Quit();
        EXPECT_EQ(stats.LastLogin, kQuitAt) << "the save stamps its own moment";
    }

    // Ninety minutes later: 2 coins a minute at income level 2.
    MenuRun second(folder.Path(), kQuitAt + TimeSpan::FromMinutes(90));
    second.scene->Frames(1);
    EXPECT_EQ(second.coinsLabel->GetText(), "0") << "before the load the labels show the start";
    EXPECT_EQ(second.levelLabel->GetText(), "LEVEL 0");
    second.scene->Frames(1);
    EXPECT_EQ(second.coinsLabel->GetText(), "450");
    EXPECT_EQ(second.levelLabel->GetText(), "LEVEL 12");
    // Level 12 on nine chunks lights indices 0 to 3, which agrees with 12 % 9 = 3 as the last lit
    // one.
    for (std::size_t i = 0; i < second.chunks.size(); ++i) {
        EXPECT_EQ(second.chunks[i]->GetColor(), i < 4 ? Testing::kHighlight : Testing::kUnlit) << i;
    }
    EXPECT_EQ(second.kingButton.level->GetText(), "3");
    EXPECT_EQ(second.kingButton.cost->GetText(), "450");
    // A boundary case: the balance of 450 is exactly the cost of the next king level.
    EXPECT_EQ(second.kingButton.background->GetSprite(), second.scene->defaultSprite);
    EXPECT_EQ(second.incomeButton.level->GetText(), "2");
    EXPECT_EQ(second.incomeButton.cost->GetText(), "200");

    ASSERT_TRUE(second.scene->incomeHolder->ActiveSelf());
    // 90 minutes × 2 coins × income level 2 = 360; collecting makes 450 + 360 = 810.
    EXPECT_EQ(second.scene->incomeText->GetText(), "360");
    second.scene->ui.Tap(*second.scene->collectButton);
    EXPECT_EQ(second.coinsLabel->GetText(), "810");
    EXPECT_FALSE(second.scene->incomeHolder->ActiveSelf());
}

TEST_F(RestartTest, ARewardLeftUncollectedIsLostWithTheNextSave) {
    {
        MenuRun first(folder.Path(), kQuitAt);
        // Two frames let the start-up load run. A quit before it would save nothing and leave the
        // second run no time to measure from.
        first.scene->Frames(2);
        first.world.Quit();
    }
    {
        MenuRun second(folder.Path(), kQuitAt + TimeSpan::FromMinutes(45));
        second.scene->Frames(2);
        ASSERT_TRUE(second.scene->incomeHolder->ActiveSelf());
        // 45 minutes × 2 coins × income level 1 = 90.
        EXPECT_EQ(second.scene->incomeText->GetText(), "90");
        second.world.Quit();
    }
    MenuRun third(folder.Path(), kQuitAt + TimeSpan::FromMinutes(65));
    third.scene->Frames(2);
    // 65 - 45 = 20 minutes at 2 coins make 40. The amount is worked out, yet the holder stays
    // hidden, while 90 was enough to show it.
    EXPECT_EQ(third.scene->income->Reward(), 40) << "measured from the second run's save";
    EXPECT_FALSE(third.scene->incomeHolder->ActiveSelf());
    EXPECT_EQ(third.coinsLabel->GetText(), "0");
}

}  // namespace
