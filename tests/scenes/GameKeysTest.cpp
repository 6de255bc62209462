/*
 * Plays the shipped game scene through button presses, Back, taps and focus changes, then checks
 * which screens show, whether a quit was requested and how fast game time runs. Each test brings
 * the fixture's scene to one state, sends the event and reads the outcome from the world. Together
 * they fix who takes Back first: an open popup or panel closes, a battle pauses, and the start
 * screen with nothing over it quits. A pause is seen in the time scale, which is zero under the
 * veil and returns to its earlier value afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Application.h"
#include "engine/time/Time.h"
#include "meta/IncomePanel.h"
#include "meta/PlayerStats.h"
#include "scenes/PauseVeil.h"
#include "tests/scenes/GameSceneFixture.h"

// "Back" (Escape on a keyboard) and the loss of focus in the shipped game scene.
namespace {

using Testing::GameSceneTest;

// The name ends up in the GoogleTest test name, so it must be unique and hold only letters, digits
// and underscores. The opener is the button to press, the popup the path that must show and then
// vanish.
struct PopupCase {
    const char* name;
    const char* opener;
    const char* popup;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PopupCase. PrintToStringParamName builds the test names from it; the default byte dump would not
// make a valid name.
void PrintTo(const PopupCase& sample, std::ostream* out) {
    *out << sample.name;
}

class BackOnAPopup : public GameSceneTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(BackOnAPopup, ClosesItAndNothingElse) {
    Press(GetParam().opener);
    ASSERT_TRUE(Shown(GetParam().popup));
    Back();
    EXPECT_FALSE(Shown(GetParam().popup));
    EXPECT_TRUE(Shown("Start Screen"));
    EXPECT_FALSE(world.GetApplication().QuitRequested());
}

INSTANTIATE_TEST_SUITE_P(Popups, BackOnAPopup,
                         ::testing::Values(PopupCase{"Shop", "Open Shop", "Start Screen/Shop"},
                                           PopupCase{"Roulette", "Open Roulette",
                                                     "Start Screen/Roulette"}),
                         ::testing::PrintToStringParamName());

TEST_F(GameSceneTest, BackOnTheStartScreenQuitsAtOnceAndSaves) {
    const auto record = folder.Path() / "ldata.data";
    // If the record were already there, finding it after the quit would prove nothing.
    ASSERT_FALSE(std::filesystem::exists(record));
    Back();
    EXPECT_TRUE(world.GetApplication().QuitRequested());
    EXPECT_TRUE(std::filesystem::exists(record)) << "the quit saved the record";
}

TEST_F(GameSceneTest, BackOnTheIncomePanelCollectsTheReward) {
    const auto stats = world.FindObjectOfType<Vitrok::PlayerStats>();
    const int before = stats->Coins();
    world.FindObjectOfType<Vitrok::IncomePanel>(true)->Enable(120);
    ASSERT_TRUE(Shown("Income Screen/Income Panel"));
    Back();
    EXPECT_FALSE(Shown("Income Screen/Income Panel"));
    EXPECT_EQ(stats->Coins(), before + 120);
    EXPECT_FALSE(world.GetApplication().QuitRequested()) << "the start screen beneath stays";
}

TEST_F(GameSceneTest, BackOnTheResultPanelGoesOnToTheStartScreenWithTheCoins) {
    const auto stats = world.FindObjectOfType<Vitrok::PlayerStats>();
    Press("Play");
    WinTheLevel();
    ASSERT_TRUE(Shown("Result Screen/Result Panel"));
    const int earned = stats->EarnedCoins;
    // Without coins earned, the zero expected after Back would hold even if nothing had been
    // handed over.
    ASSERT_GT(earned, 0);
    Back();
    EXPECT_FALSE(Shown("Result Screen/Result Panel"));
    EXPECT_TRUE(Shown("Start Screen"));
    EXPECT_EQ(stats->EarnedCoins, 0);
    EXPECT_FALSE(world.GetApplication().QuitRequested());
}

TEST_F(GameSceneTest, BackInABattlePausesItUnderTheVeilAndAgainGoesOn) {
    Press("Play");
    // A pace other than the usual 1 shows that resuming restores the earlier scale instead of
    // setting 1.
    world.GetTime().SetTimeScale(2.0f);
    Back();
    EXPECT_TRUE(Shown("Pause Screen/Veil"));
    EXPECT_EQ(world.GetTime().TimeScale(), 0.0f);
    const double now = world.GetTime().Now();
    Frames(30);
    EXPECT_EQ(world.GetTime().Now(), now) << "game time stands while paused";
    Back();
    EXPECT_FALSE(Shown("Pause Screen/Veil"));
    EXPECT_EQ(world.GetTime().TimeScale(), 2.0f) << "at the pace it had";
    EXPECT_FALSE(world.GetApplication().QuitRequested());
}

TEST_F(GameSceneTest, LosingFocusInABattleSavesAndPausesUntilATap) {
    Press("Play");
    const auto record = folder.Path() / "ldata.data";
    world.SetFocus(false);
    EXPECT_TRUE(std::filesystem::exists(record)) << "the save on focus loss stays";
    Frames(1);
    EXPECT_TRUE(Shown("Pause Screen/Veil"));
    EXPECT_EQ(world.GetTime().TimeScale(), 0.0f);
    world.SetFocus(true);
    // Several focused frames give an unwanted automatic resume time to show itself.
    Frames(5);
    EXPECT_TRUE(Shown("Pause Screen/Veil")) << "the focus back is not a tap";
    EXPECT_EQ(world.GetTime().TimeScale(), 0.0f);
    Tap({100.0f, 800.0f});  // anywhere on the veil
    EXPECT_FALSE(Shown("Pause Screen/Veil"));
    EXPECT_EQ(world.GetTime().TimeScale(), 1.0f);
}

TEST_F(GameSceneTest, LosingFocusOutsideABattleVeilsNothing) {
    // No frame runs between loss and return, so the frames after them would reveal a pause left
    // pending.
    world.SetFocus(false);
    world.SetFocus(true);
    Frames(2);
    EXPECT_FALSE(Shown("Pause Screen/Veil"));
    Press("Play");
    EXPECT_EQ(world.GetTime().TimeScale(), 1.0f) << "PLAY starts the level as ever";
    WinTheLevel();
    world.SetFocus(false);
    Frames(1);
    EXPECT_FALSE(Shown("Pause Screen/Veil")) << "nor over the result panel";
    EXPECT_TRUE(Shown("Result Screen/Result Panel"));
}

}  // namespace
