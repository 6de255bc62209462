/*
 * Checks how skins are bought, worn and earned, by tapping buttons and running frames in a small
 * scene built for each test. The scene's builder callback runs while the scene is constructed and
 * fills the pointers that the tests use later. Tests then write the player's record, and compare
 * it with the sprites and texts on show. After a direct write to the record, a widget is switched
 * off and on so that it reads the new state. The bonus bar is likewise activated only after its
 * start and target progress are set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "meta/BonusSkin.h"
#include "tests/support/MetaScene.h"

namespace {

using Testing::MetaScene;
using Testing::SkinButtonView;
using Vitrok::PlayerStats;
using Vitrok::SkinType;

// Returns the skins in enum order, so a skin's numeric value is also its index. The fixture builds
// its buttons from this list, and the sorted purchases are compared with it.
std::vector<SkinType> AllSkins() {
    std::vector<SkinType> skins;
    for (int value = 0; value < Vitrok::kSkinTypeCount; ++value) {
        skins.push_back(static_cast<SkinType>(value));
    }
    return skins;
}

// The shop's buy button and a button for each of the nine skins, after the record's first frame
// (which makes S1 owned).
struct ShopTest : ::testing::Test {
    ShopTest() {
        world.GetRandom().Seed(3);
        scene.Frames(1);
    }

    // Declaration order matters: the scene's callback writes to the members above it, so they must
    // be initialized first. If they came after the scene, their own initializers would wipe the
    // stored pointers. The world outlives the scene that refers to it.
    Engine::World world;
    Engine::Button* buy = nullptr;
    Engine::Text* price = nullptr;
    std::vector<SkinButtonView> skins;
    MetaScene scene{world, [this](MetaScene& s) {
                        price = &s.AddBuySkinButton(buy);
                        for (SkinType skin : AllSkins()) {
                            skins.push_back(s.AddSkinButton(skin));
                        }
                    }};

    PlayerStats& Stats() const { return *scene.stats; }
};

TEST_F(ShopTest, TheFirstSkinCostsSevenHundredFiftyThenOneThousand) {
    price->GetGameObject().SetActive(false);  // refreshed on activation, after S1 became owned
    price->GetGameObject().SetActive(true);
    buy->GetGameObject().SetActive(false);
    buy->GetGameObject().SetActive(true);
    EXPECT_EQ(price->GetText(), "OPEN:\n750");
    int selections = 0;
    auto listening = Vitrok::Shop::OnSkinSelect.Listen([&](E_Owner owner) {
        EXPECT_EQ(owner, E_Owner::player);
        ++selections;
    });

    // One coin short of the price with one skin owned, 500 + 250 * 1 = 750, so the tap must change
    // neither the record nor the label.
    Stats().SetCoins(749);
    scene.ui.Tap(*buy);
    EXPECT_EQ(Stats().Coins(), 749);
    EXPECT_EQ(Stats().PurchasedSkins, std::vector<SkinType>{SkinType::S1});
    EXPECT_EQ(price->GetText(), "OPEN:\n750");
    EXPECT_EQ(selections, 0);

    Stats().SetCoins(750);
    scene.ui.Tap(*buy);
    EXPECT_EQ(Stats().Coins(), 0);
    ASSERT_EQ(Stats().PurchasedSkins.size(), 2u);
    const SkinType bought = Stats().PurchasedSkins.back();
    EXPECT_NE(bought, SkinType::S1);
    EXPECT_EQ(Stats()._playerSkin, bought) << "a bought skin is worn at once";
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(price->GetText(), "OPEN:\n1000");
    // Buttons were added in enum order, so the skin's value finds its button whichever skin was
    // picked.
    const SkinButtonView& boughtButton = skins[static_cast<std::size_t>(bought)];
    EXPECT_TRUE(boughtButton.skin->ActiveSelf());
    EXPECT_FALSE(boughtButton.lock->ActiveSelf());
    EXPECT_EQ(boughtButton.image->GetSprite(), scene.selectedSprite);
}

TEST_F(ShopTest, WithEverySkinOwnedTheButtonSaysSoAndBuysNothing) {
    Stats().PurchasedSkins = AllSkins();
    Stats().SetCoins(100000);
    buy->GetGameObject().SetActive(false);
    buy->GetGameObject().SetActive(true);
    EXPECT_EQ(price->GetText(), "All boughted!");
    scene.ui.Tap(*buy);
    EXPECT_EQ(Stats().Coins(), 100000);
    EXPECT_EQ(Stats().PurchasedSkins.size(), 9u);
}

TEST_F(ShopTest, EveryUnownedSkinIsBoughtOnceAtARisingPrice) {
    Stats().SetCoins(1000000);
    int spent = 0;
    // Counting starts at one because S1 is already owned. The eight purchases cost 750, 1000 and
    // so on up to 500 + 250 * 8 = 2500.
    for (int owned = 1; owned < 9; ++owned) {
        const int before = Stats().Coins();
        scene.ui.Tap(*buy);
        spent += before - Stats().Coins();
        EXPECT_EQ(before - Stats().Coins(), 500 + 250 * owned);
    }
    // The order of purchase does not matter here, so a sorted copy is compared. Equality with the
    // full list also rules out a skin bought twice.
    std::vector<SkinType> owned = Stats().PurchasedSkins;
    std::sort(owned.begin(), owned.end());
    EXPECT_EQ(owned, AllSkins());
    // The sum over one to eight owned skins: 8 * 500 + 250 * 36 = 13000.
    EXPECT_EQ(spent, 13000);
    EXPECT_EQ(price->GetText(), "All boughted!");
}

TEST_F(ShopTest, SkinButtonsSelectOwnedSkinsOnlyAndAllFollowTheSelection) {
    Stats().PurchasedSkins = {SkinType::S1, SkinType::S5};
    for (const SkinButtonView& view : skins) {
        view.button->GetGameObject().SetActive(false);
        view.button->GetGameObject().SetActive(true);
    }
    EXPECT_EQ(skins[0].image->GetSprite(), scene.selectedSprite);
    EXPECT_TRUE(skins[4].skin->ActiveSelf());
    EXPECT_FALSE(skins[4].lock->ActiveSelf());
    EXPECT_FALSE(skins[2].skin->ActiveSelf());
    EXPECT_TRUE(skins[2].lock->ActiveSelf());

    scene.ui.Tap(*skins[2].button);
    EXPECT_EQ(Stats()._playerSkin, SkinType::S1) << "a locked skin does nothing";

    scene.ui.Tap(*skins[4].button);
    EXPECT_EQ(Stats()._playerSkin, SkinType::S5);
    for (std::size_t i = 0; i < skins.size(); ++i) {
        EXPECT_EQ(skins[i].image->GetSprite(), i == 4 ? scene.selectedSprite : scene.defaultSprite)
            << i;
    }
    // Moving the record back to S1 between the two raises makes the check meaningful: a button
    // that reacted to the bot's event would now take the selected sprite off S5.
    Vitrok::Shop::OnSkinSelect.Raise(E_Owner::bot);
    Stats()._playerSkin = SkinType::S1;
    Vitrok::Shop::OnSkinSelect.Raise(E_Owner::bot);
    EXPECT_EQ(skins[4].image->GetSprite(), scene.selectedSprite)
        << "another side's selection is ignored";
}

// ---- The skin-bonus bar --------------------------------------------------------------------

struct BonusCase {
    // Doubles as the test's name suffix through PrintTo, so it must be unique and hold only
    // letters, digits or underscores.
    const char* name;
    float previous;
    float progress;
    bool everySkinOwned;
    // Counts S1, which the fixture's first frame has already added, so 1 means that nothing was
    // granted.
    std::size_t ownedAfter;
    bool earned;
    float progressAfter;
    float fillAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BonusCase. PrintToStringParamName uses its output to name each case.
void PrintTo(const BonusCase& c, std::ostream* out) {
    *out << c.name;
}

class BonusBarTest : public ::testing::TestWithParam<BonusCase> {
protected:
    BonusBarTest() {
        world.GetRandom().Seed(9);
        scene.Frames(1);
    }

    Engine::World world;
    Engine::GameObject* holder = nullptr;
    Engine::Image* filler = nullptr;
    MetaScene scene{world, [this](MetaScene& s) { filler = &s.AddBonusBar(holder); }};
};

// The bar is shown with the game paused, as after a level: it fills on real time.
TEST_P(BonusBarTest, FillsFromThePreviousProgressAndGrantsASkinWhenFull) {
    const BonusCase& c = GetParam();
    PlayerStats& stats = *scene.stats;
    if (c.everySkinOwned) {
        stats.PurchasedSkins = AllSkins();
    }
    stats._skinBonusProgress = c.progress;
    stats.PrevSkinProgress = c.previous;
    int earned = 0;
    auto listening = Vitrok::BonusSkin::OnSkinEarned.Listen([&] { ++earned; });
    // With a time scale of zero, a fill driven by scaled time would never leave its starting
    // value.
    world.GetTime().SetTimeScale(0.0f);
    holder->SetActive(true);
    EXPECT_FLOAT_EQ(filler->FillAmount(), std::min(c.previous, 1.0f));
    scene.Frames(15);  // a quarter of the fill's half second
    // Halfway between the two values: "Over" gives 0.3 + 0.8 * 0.5 = 0.7. One frame moves the bar
    // by a thirtieth of the distance, at most 0.033 in these cases, so the tolerance allows for a
    // frame of difference.
    EXPECT_NEAR(filler->FillAmount(), std::min(c.previous + (c.progress - c.previous) * 0.5f, 1.0f),
                0.05f);
    EXPECT_EQ(earned, 0);
    // Brings the total to 35 frames, about 0.58 seconds, which is past the end of the fill.
    scene.Frames(20);
    EXPECT_EQ(earned, c.earned ? 1 : 0);
    EXPECT_EQ(stats.PurchasedSkins.size(), c.ownedAfter);
    EXPECT_FLOAT_EQ(stats.SkinBonusProgress(), c.progressAfter);
    EXPECT_FLOAT_EQ(filler->FillAmount(), c.fillAfter);
    if (c.earned) {
        EXPECT_FLOAT_EQ(stats.PrevSkinProgress, c.progress) << "the reset keeps the full value";
    }
}

// The target decides the grant, not the start: "AfterTheReset" starts full, sinks to zero and
// earns nothing. "FullWithEverySkin" still raises the event and resets the progress, but the list
// stays at nine.
INSTANTIATE_TEST_SUITE_P(
    Fills, BonusBarTest,
    ::testing::Values(BonusCase{"Below", 0.3f, 0.4f, false, 1u, false, 0.4f, 0.4f},
                      BonusCase{"Full", 0.9f, 1.0f, false, 2u, true, 0.0f, 0.0f},
                      BonusCase{"Over", 0.3f, 1.1f, false, 2u, true, 0.0f, 0.0f},
                      BonusCase{"FullWithEverySkin", 0.9f, 1.0f, true, 9u, true, 0.0f, 0.0f},
                      BonusCase{"AfterTheReset", 1.0f, 0.0f, false, 1u, false, 0.0f, 0.0f}),
    ::testing::PrintToStringParamName());

TEST(BonusBarGrantTest, TheGrantedSkinIsOneThePlayerLacked) {
    Engine::World world;
    world.GetRandom().Seed(21);
    Engine::GameObject* holder = nullptr;
    MetaScene scene(world, [&](MetaScene& s) { s.AddBonusBar(holder); });
    scene.Frames(1);
    // Leaves out S5 alone, so the expected grant does not depend on the random seed. The list is
    // replaced after the first frame, which adds S1 by itself.
    scene.stats->PurchasedSkins = {SkinType::S1, SkinType::S2, SkinType::S3, SkinType::S4,
                                   SkinType::S6, SkinType::S7, SkinType::S8, SkinType::S9};
    scene.stats->_skinBonusProgress = 1.0f;
    holder->SetActive(true);
    scene.Frames(40);
    EXPECT_EQ(scene.stats->PurchasedSkins.back(), SkinType::S5);
    EXPECT_EQ(scene.stats->PurchasedSkins.size(), 9u);
    EXPECT_EQ(scene.stats->_playerSkin, SkinType::S1) << "a bonus skin is not worn by itself";
}

}  // namespace
