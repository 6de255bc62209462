/*
 * Checks the prices, effects and button displays of the king and income upgrades, and the coins
 * offered for time spent away. Setters on the player's record refresh the upgrade button at once,
 * while direct writes to its fields show only after the end-of-load event. The income tests set
 * the last login and the clock, then raise that event, which works out the reward and shows or
 * hides the offer panel. Saving closes the circle by stamping the login time that a later load
 * measures from.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "engine/platform/Clock.h"
#include "engine/platform/DateTime.h"
#include "meta/SaveSystem.h"
#include "tests/support/MetaScene.h"

namespace {

using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::TimeSpan;
using Testing::MetaScene;
using Testing::UpgradeView;
using Vitrok::SaveSystem;

// ---- King upgrade --------------------------------------------------------------------------

struct KingUpgradeTest : ::testing::Test {
    Engine::World world;
    UpgradeView view;
    MetaScene scene{world, [this](MetaScene& s) { view = s.AddKingUpgradeButton(); }};
};

TEST_F(KingUpgradeTest, PricesGrowByOneHundredFiftyAndEachLevelShortensTheBeat) {
    struct Case {
        int level;
        int price;
        float factor;
    };
    // The price is 150 times the level and the factor is 0.95 raised to the level, so level 3
    // gives 450 and 0.95 * 0.95 * 0.95 = 0.857375.
    for (const Case& c : {Case{1, 150, 0.95f}, Case{2, 300, 0.9025f}, Case{3, 450, 0.857375f},
                          Case{5, 750, 0.7737809f}, Case{10, 1500, 0.5987369f}}) {
        scene.stats->SetKingLevel(c.level);
        EXPECT_EQ(scene.king->GetUpgradeCost(), c.price) << c.level;
        EXPECT_NEAR(scene.king->GetBonusSpeed(), c.factor, 1e-6f) << c.level;
    }
    // INT_MAX / 100 is 21474836, and 150 times that is about 3.2 billion, more than an int can
    // hold. The price must stop at the limit instead of wrapping to a negative number, which any
    // balance would cover.
    scene.stats->SetKingLevel(INT_MAX / 100);
    EXPECT_EQ(scene.king->GetUpgradeCost(), INT_MAX) << "prices stop at the 32-bit limit";
}

TEST_F(KingUpgradeTest, TheButtonShowsLevelPriceAndWhetherTheBalanceCoversIt) {
    scene.stats->SetCoins(149);
    EXPECT_EQ(view.background->GetSprite(), scene.disabledSprite);
    EXPECT_EQ(view.level->GetText(), "1");
    EXPECT_EQ(view.cost->GetText(), "150");
    scene.ui.Tap(*view.button);
    EXPECT_EQ(scene.stats->Coins(), 149) << "a disabled button stays pressable and buys nothing";
    EXPECT_EQ(scene.stats->KingLevel(), 1);

    scene.stats->SetCoins(150);
    EXPECT_EQ(view.background->GetSprite(), scene.defaultSprite) << "exactly the price is enough";
    int levelsHeard = 0;
    auto listening =
        Vitrok::PlayerStats::OnKingLevelChange.Listen([&](int level) { levelsHeard = level; });
    scene.ui.Tap(*view.button);
    EXPECT_EQ(scene.stats->Coins(), 0);
    EXPECT_EQ(scene.stats->KingLevel(), 2);
    EXPECT_EQ(levelsHeard, 2);
    EXPECT_EQ(view.level->GetText(), "2");
    EXPECT_EQ(view.cost->GetText(), "300");
    // The purchase left no coins against a new price of 300, so the background must turn disabled
    // again in the same tap.
    EXPECT_EQ(view.background->GetSprite(), scene.disabledSprite);
}

TEST_F(KingUpgradeTest, TheButtonShowsTheLoadedLevelAfterTheLoad) {
    // Writing the fields skips the setters and their notifications, which is why the label still
    // reads "1" until the event is raised. At level 4 the price is 4 * 150 = 600, exactly the
    // loaded balance.
    scene.stats->_kingLevel = 4;
    scene.stats->_coins = 600;
    EXPECT_EQ(view.level->GetText(), "1");
    SaveSystem::OnEndLoad.Raise();
    EXPECT_EQ(view.level->GetText(), "4");
    EXPECT_EQ(view.cost->GetText(), "600");
    EXPECT_EQ(view.background->GetSprite(), scene.defaultSprite);
}

// ---- Income upgrade ------------------------------------------------------------------------

struct IncomeTest : ::testing::Test {
    Engine::World world;
    UpgradeView view;
    MetaScene scene{world, [this](MetaScene& s) { view = s.AddIncomeButton(); }};

    // A start whose load found `lastLogin` in the record, `away` before the present.
    void LoadAfter(TimeSpan away, DateTime lastLogin = DateTime::FromCivil(2025, 6, 1, 12, 0, 0,
                                                                           DateTimeKind::Local)) {
        // Both the stamp and the clock must be in place before the event, because the reward is
        // worked out from their difference while it is raised. A negative `away` puts the present
        // before the last login.
        scene.stats->LastLogin = lastLogin;
        world.GetClock().Set(lastLogin + away);
        SaveSystem::OnEndLoad.Raise();
    }
};

TEST_F(IncomeTest, PricesAreOneHundredTimesTheLevel) {
    for (int level : {1, 2, 3, 7}) {
        scene.stats->SetIncomeLevel(level);
        EXPECT_EQ(scene.income->GetUpgradeCost(), 100 * level);
    }
}

TEST_F(IncomeTest, AnUpgradeWithExactlyThePriceLeavesNothing) {
    scene.stats->SetCoins(99);
    EXPECT_EQ(view.background->GetSprite(), scene.disabledSprite);
    // The direct call checks the refusal itself, apart from the button: 99 coins do not cover the
    // level 1 price of 100.
    EXPECT_FALSE(scene.income->TryUpgrade());
    scene.stats->SetCoins(100);
    EXPECT_EQ(view.background->GetSprite(), scene.defaultSprite);
    scene.ui.Tap(*view.button);
    EXPECT_EQ(scene.stats->Coins(), 0);
    EXPECT_EQ(scene.stats->IncomeLevel(), 2);
    EXPECT_EQ(view.level->GetText(), "2");
    EXPECT_EQ(view.cost->GetText(), "200");
    EXPECT_EQ(view.background->GetSprite(), scene.disabledSprite);
}

TEST_F(IncomeTest, TheRewardIsOfferedFromSixtyCoinsOn) {
    struct Case {
        const char* name;
        int incomeLevel;
        TimeSpan away;
        int reward;
        bool offered;
    };
    // One second short of an hour. Only whole minutes count, so it yields 59 and stays below the
    // offer threshold.
    const TimeSpan almostAnHour{TimeSpan::FromMinutes(60).ticks - TimeSpan::kTicksPerSecond};
    // The reward is whole minutes away times the income level, as in 20 * 3 = 60 or 120 * 2 = 240.
    // The threshold applies to that product and not to the time, so 20 minutes are enough at level
    // 3. A clock set back gives a negative reward, which is kept but not offered.
    for (const Case& c : {Case{"59 min 59 s", 1, almostAnHour, 59, false},
                          Case{"60 min", 1, TimeSpan::FromMinutes(60), 60, true},
                          Case{"20 min at level 3", 3, TimeSpan::FromMinutes(20), 60, true},
                          Case{"2 h at level 2", 2, TimeSpan::FromMinutes(120), 240, true},
                          Case{"a clock set back", 1, TimeSpan::FromMinutes(-90), -90, false}}) {
        SCOPED_TRACE(c.name);
        // Hides the panel left open by the case before, so that each case shows its own result.
        scene.incomeHolder->SetActive(false);
        scene.stats->_incomeLevel = c.incomeLevel;
        LoadAfter(c.away);
        EXPECT_EQ(scene.income->Reward(), c.reward);
        EXPECT_EQ(scene.incomeHolder->ActiveSelf(), c.offered);
        if (c.offered) {
            EXPECT_EQ(scene.incomeText->GetText(), std::to_string(c.reward));
        }
    }
}

TEST_F(IncomeTest, AFirstStartWithoutASaveOffersNothing) {
    // LastLogin keeps its initial value here. The reward must be zero and not the whole span from
    // that value to the present.
    world.GetClock().Set(DateTime::FromCivil(2025, 6, 1, 12, 0, 0, DateTimeKind::Local));
    SaveSystem::OnEndLoad.Raise();
    EXPECT_EQ(scene.income->Reward(), 0);
    EXPECT_FALSE(scene.incomeHolder->ActiveSelf());
}

TEST_F(IncomeTest, CollectingPaysTheOfferOnceAndHidesThePanel) {
    scene.stats->_coins = 10;
    LoadAfter(TimeSpan::FromMinutes(75));
    ASSERT_TRUE(scene.incomeHolder->ActiveSelf());
    EXPECT_EQ(scene.incomePanel->Offer(), 75);
    scene.ui.Tap(*scene.collectButton);
    EXPECT_EQ(scene.stats->Coins(), 85);
    EXPECT_FALSE(scene.incomeHolder->ActiveSelf());
    // Calls the handler directly, since the panel and its button are now hidden. The 75 coins were
    // already added to the 10, and the offer must not pay again.
    scene.incomePanel->GainCoins();
    EXPECT_EQ(scene.stats->Coins(), 85) << "a second press pays nothing";
}

TEST_F(IncomeTest, AStampFromCenturiesAgoStopsTheRewardAtTheLimit) {
    // The span is the target date less one tick and the stamp is tick 1, so the clock lands
    // exactly on the start of the year 9000. That is more minutes than an int can hold, which is
    // reached after roughly 4083 years.
    LoadAfter(TimeSpan{DateTime::FromCivil(9000, 1, 1, 0, 0, 0, DateTimeKind::Local).ticks - 1},
              DateTime{1, DateTimeKind::Local});
    EXPECT_EQ(scene.income->Reward(), INT_MAX);
    EXPECT_EQ(scene.incomeText->GetText(), "2147483647");
    // Five coins plus a reward of INT_MAX would overflow, so the balance has to stop at the limit
    // as well.
    scene.stats->_coins = 5;
    scene.ui.Tap(*scene.collectButton);
    EXPECT_EQ(scene.stats->Coins(), INT_MAX);
}

TEST_F(IncomeTest, EverySaveStampsTheMomentOfTheSave) {
    const DateTime now = DateTime::FromCivil(2025, 7, 14, 9, 5, 30, DateTimeKind::Local);
    world.GetClock().Set(now);
    SaveSystem::OnBeginSave.Raise();
    EXPECT_EQ(scene.stats->LastLogin, now);
    // Checked separately so that the stamp is known to keep its local kind as well as its moment.
    EXPECT_EQ(scene.stats->LastLogin.kind, DateTimeKind::Local);
}

}  // namespace
