/*
 * Plays levels in the LevelField scene, from the tap on the start button through painting,
 * spawning and fighting to the result panel and the next level. Painted panels send out units, a
 * tower brought to zero health raises the end-of-level event, and the rewards are in PlayerStats
 * when the result shows. Game time stands still on the start and result screens, so the tests step
 * frames there and compare the clock before and after. The closing tests build small scenes of
 * their own for the game starter and the camera holder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/INeedReference.h"
#include "engine/math/Math.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "level/CameraMovement.h"
#include "level/GameStarter.h"
#include "meta/BonusSkin.h"
#include "scenes/Templates.h"
#include "tests/support/LevelField.h"

namespace {

using Testing::LevelField;
using Vitrok::LevelManager;
using Vitrok::MainTower;

constexpr float kFrame = 1.0f / 60.0f;

int Triggers(const Vitrok::King& king, const char* trigger) {
    return king._animator->TriggerCount(trigger);
}

// ---- A whole level on real physics ---------------------------------------------------------

struct LevelCase {
    const char* name;
    bool victory;
    std::vector<int> playerRows;  // rows of the 4 × 3 wall painted for each side at the start
    std::vector<int> botRows;
    // Four units for each row of the player: 8 in the victory case, 4 in the defeat.
    int spawnedForPlayer;
    int level;
    // One coin for each of the player's units plus 15 for a victory: 8 + 15 = 23 when won, 4 + 0
    // when lost.
    int earned;
    float progress;
    const char* label;
};

// GoogleTest finds this overload through the argument's namespace, and PrintToStringParamName
// turns its output into the test's name suffix. The names must therefore be unique and hold only
// letters, digits and underscores.
void PrintTo(const LevelCase& c, std::ostream* out) {
    *out << c.name;
}

class WholeLevelTest : public ::testing::TestWithParam<LevelCase> {
protected:
    // A fixed seed makes what is drawn from the world's generator repeatable from run to run.
    WholeLevelTest() { world.GetRandom().Seed(11); }

    void PaintRow(int y, E_Owner side) const {
        for (int x = 0; x < 4; ++x) {
            field.field.Paint(x, y, side);
        }
    }

    // Declared before the field, which is built into this world and has to be destroyed before it.
    Engine::World world;
    LevelField field{world};
};

// Eight units of the winning side against four of the losing side, which come out later: the
// losing side's tower falls first, and units of both sides spawn, so the player earns coins
// either way.
TEST_P(WholeLevelTest, PlaysFromTheStartScreenToTheNextLevel) {
    const LevelCase& c = GetParam();
    Vitrok::PlayerStats& stats = *field.field.stats;
    MainTower& playerTower = *field.field.playerTower;
    MainTower& botTower = *field.field.botTower;
    MainTower& fallen = c.victory ? botTower : playerTower;
    MainTower& standing = c.victory ? playerTower : botTower;
    Vitrok::King& playerKing = field.KingOf(playerTower);
    Vitrok::King& botKing = field.KingOf(botTower);
    std::vector<bool> results;
    // OnLevelEnd is static and outlives the test. The handle is declared after the vector, so it
    // is destroyed first, before the vector its callback writes to.
    auto listening =
        LevelManager::OnLevelEnd.Listen([&](bool victory) { results.push_back(victory); });

    // The start screen holds game time until the player begins.
    world.Step(kFrame);
    EXPECT_EQ(world.GetTime().TimeScale(), 0.0f);
    // The stop takes effect during the first frame, so the reference time is read after that frame
    // and not before it.
    const double pausedAt = world.GetTime().Now();
    field.Frames(30);
    EXPECT_EQ(world.GetTime().Now(), pausedAt);
    field.ui.Tap(*field.startButton);
    EXPECT_FALSE(field.startScreen->ActiveSelf());
    EXPECT_EQ(world.GetTime().TimeScale(), 1.0f);

    // The winner's rows first, the loser's once the winner's units are out.
    const std::vector<int>& winnerRows = c.victory ? c.playerRows : c.botRows;
    const std::vector<int>& loserRows = c.victory ? c.botRows : c.playerRows;
    const E_Owner winner = c.victory ? E_Owner::player : E_Owner::bot;
    const E_Owner loser = c.victory ? E_Owner::bot : E_Owner::player;
    for (int y : winnerRows) {
        PaintRow(y, winner);
    }
    // Two rows of four panels give 8 units. The assertion ends the test if they are not out within
    // 600 frames, since the phases below build on them.
    ASSERT_TRUE(
        field.FramesUntil([&] { return field.field.wall->SpawnedUnits().size() == 8u; }, 600));
    for (int y : loserRows) {
        PaintRow(y, loser);
    }
    // The list counts both sides together: the winner's 8 and the loser's 4.
    ASSERT_TRUE(
        field.FramesUntil([&] { return field.field.wall->SpawnedUnits().size() == 12u; }, 600));
    EXPECT_EQ(stats.EarnedCoins, c.spawnedForPlayer) << "one coin for every unit of the player";

    // Waits for the event itself, so stepping ends with the level. A fight that never finishes
    // fails here after 7200 frames.
    ASSERT_TRUE(field.FramesUntil([&] { return !results.empty(); }, 60 * 120));
    EXPECT_EQ(fallen.Health(), 0);
    EXPECT_GT(standing.Health(), 0);
    EXPECT_EQ(results, std::vector<bool>{c.victory});

    // The rewards, paid into the record before the result shows.
    EXPECT_EQ(stats.CurrentLevel(), c.level);
    EXPECT_EQ(stats.EarnedCoins, c.earned);
    EXPECT_FLOAT_EQ(stats.SkinBonusProgress(), c.progress);
    EXPECT_EQ(stats.Coins(), 0) << "earned coins wait for the panel to close";
    EXPECT_TRUE(field.resultPanel->ActiveSelf());
    EXPECT_EQ(field.resultLabel->GetText(), c.label);
    EXPECT_EQ(field.earnedLabel->GetText(), "+" + std::to_string(c.earned));
    // Each king shows the result of its own side, so the two get opposite triggers, and a count of
    // 1 shows that neither was fired twice.
    EXPECT_EQ(Triggers(playerKing, c.victory ? Scenes::kVictoryTrigger : Scenes::kDefeatTrigger),
              1);
    EXPECT_EQ(Triggers(botKing, c.victory ? Scenes::kDefeatTrigger : Scenes::kVictoryTrigger), 1);

    // Game time stops, the in-game interface hides and the battlefield is cleared.
    EXPECT_EQ(world.GetTime().TimeScale(), 0.0f);
    EXPECT_FALSE(field.inGameUI->ActiveSelf());
    const double endedAt = world.GetTime().Now();
    // Taken before the sixty frames below and compared after them, so that a unit still striking
    // the winner's tower would show as lost health.
    const int standingHealth = standing.Health();
    field.Frames(60);
    EXPECT_EQ(world.GetTime().Now(), endedAt);
    EXPECT_TRUE(field.field.LiveUnits().empty());
    EXPECT_TRUE(field.field.wall->SpawnedUnits().empty());
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 3; ++y) {
            EXPECT_FALSE(field.field.Panel(x, y).IsBroken()) << x << "," << y;
            EXPECT_TRUE(field.field.Panel(x, y).IsOwner(E_Owner::neutral)) << x << "," << y;
        }
    }
    EXPECT_EQ(standing.Health(), standingHealth);
    EXPECT_EQ(fallen.Health(), 0) << "the fallen tower waits for the reset";
    EXPECT_FLOAT_EQ(field.bonusFiller->FillAmount(), c.progress)
        << "the bonus bar fills on real time while the game is paused";

    // Closing the panel credits the earned coins once.
    field.ui.Tap(*field.closeButton);
    EXPECT_FALSE(field.resultPanel->ActiveSelf());
    EXPECT_EQ(stats.Coins(), c.earned);
    EXPECT_EQ(stats.EarnedCoins, 0);
    // Called directly, since the tap has already closed the panel. EarnedCoins is 0 by now, so the
    // call adds nothing to the balance.
    field.endPanel->Disable();
    EXPECT_EQ(stats.Coins(), c.earned) << "a second close has nothing left to credit";

    // The next level: towers and kings reset, the interface back, and play resumes on start.
    field.PrepareNextLevel();
    EXPECT_EQ(playerTower.Health(), 10);
    EXPECT_EQ(botTower.Health(), 10);
    EXPECT_EQ(Triggers(playerKing, Scenes::kIdleTrigger), 1);
    EXPECT_EQ(Triggers(botKing, Scenes::kIdleTrigger), 1);
    EXPECT_EQ(field.levelLabel->GetText(), "LEVEL " + std::to_string(c.level));
    EXPECT_EQ(field.coinsLabel->GetText(), std::to_string(c.earned));
    field.Frames(10);
    EXPECT_EQ(world.GetTime().Now(), endedAt) << "game time waits for the start button";
    field.ui.Tap(*field.startButton);
    EXPECT_EQ(world.GetTime().TimeScale(), 1.0f);
    PaintRow(0, E_Owner::player);
    ASSERT_TRUE(
        field.FramesUntil([&] { return field.field.wall->SpawnedUnits().size() == 4u; }, 600));
    EXPECT_GT(world.GetTime().Now(), endedAt);
    // Only the four units of the new level count, because closing the panel took the earlier
    // earnings back to 0.
    EXPECT_EQ(stats.EarnedCoins, 4);
    EXPECT_TRUE(results.size() == 1u);
}

// Each case paints all three rows of the wall, two for the winner and one for the loser, so no row
// is claimed by both sides.
INSTANTIATE_TEST_SUITE_P(
    Results, WholeLevelTest,
    ::testing::Values(LevelCase{"Victory", true, {0, 1}, {2}, 8, 1, 23, 0.1f, "Victory!"},
                      LevelCase{"Defeat", false, {2}, {0, 1}, 4, 0, 4, 0.0f, "Lose!"}),
    ::testing::PrintToStringParamName());

// ---- The end of a level, tower by tower ----------------------------------------------------

struct LevelEndTest : ::testing::Test {
    LevelEndTest() {
        world.GetRandom().Seed(5);
        // Starts play, because game time would otherwise stay stopped by the start screen.
        field.ui.Tap(*field.startButton);
    }

    Engine::World world;
    LevelField field{world};
};

TEST_F(LevelEndTest, AnyTowerButThePlayersIsAVictory) {
    struct Case {
        E_Owner owner;
        bool victory;
    };
    for (const Case& c :
         {Case{E_Owner::bot, true}, Case{E_Owner::neutral, true}, Case{E_Owner::player, false}}) {
        SCOPED_TRACE(static_cast<int>(c.owner));
        MainTower& tower = *field.field.botTower;
        const E_Owner owner = tower.Owner;
        // One tower plays all three roles by having its owner overwritten. The real owner is put
        // back right after the fall, before the next level is prepared.
        tower.Owner = c.owner;
        const int level = field.field.stats->CurrentLevel();
        std::vector<bool> results;
        auto listening =
            LevelManager::OnLevelEnd.Listen([&](bool victory) { results.push_back(victory); });
        field.Fell(tower);
        tower.Owner = owner;
        EXPECT_EQ(results, std::vector<bool>{c.victory});
        // Compared with the level read in this round, since levels carry over: 1 after the first
        // case, 2 after the second and still 2 after the third.
        EXPECT_EQ(field.field.stats->CurrentLevel(), level + (c.victory ? 1 : 0));
        EXPECT_EQ(field.resultLabel->GetText(), c.victory ? "Victory!" : "Lose!");
        // Closing, preparing and starting again gives the next case a running level with its
        // towers at full health.
        field.ui.Tap(*field.closeButton);
        field.PrepareNextLevel();
        field.ui.Tap(*field.startButton);
    }
}

TEST_F(LevelEndTest, ATowerHitAgainAtZeroEndsTheLevelAgainWithItsRewards) {
    MainTower& tower = *field.field.botTower;
    field.Fell(tower);
    // The tower is already at zero, yet this hit ends the level once more, so the rewards add up:
    // two levels and 2 × 15 = 30 earned coins.
    tower.DealDamage(1);
    EXPECT_EQ(field.field.stats->CurrentLevel(), 2);
    EXPECT_EQ(field.field.stats->EarnedCoins, 30);
    EXPECT_EQ(field.resultLabel->GetText(), "Victory!");
}

// Ten victories in a row, each shown on the result panel whose bar fills on real time: the
// tenth step of 0.1, summed in 32-bit floats, fills the bar and grants one skin.
TEST_F(LevelEndTest, TenVictoriesFillTheBonusBarAndGrantOneSkin) {
    Vitrok::PlayerStats& stats = *field.field.stats;
    int earned = 0;
    auto listening = Vitrok::BonusSkin::OnSkinEarned.Listen([&] { ++earned; });
    for (int victory = 1; victory <= 10; ++victory) {
        SCOPED_TRACE(victory);
        field.Fell(*field.field.botTower);
        if (victory == 10) {
            // Ten additions of 0.1f come to about 1.0000001, hence the comparison by "at least".
            // It is read right after the fall, because by the end of the test the progress is back
            // at 0.
            EXPECT_GE(stats.SkinBonusProgress(), 1.0f);
        }
        field.Frames(40);  // two thirds of a second of real time, game time stopped
        EXPECT_EQ(earned, victory == 10 ? 1 : 0);
        // One skin, S1, is owned from the start, so the grant makes it two.
        EXPECT_EQ(stats.PurchasedSkins.size(), victory == 10 ? 2u : 1u);
        field.ui.Tap(*field.closeButton);
        field.PrepareNextLevel();
        field.ui.Tap(*field.startButton);
    }
    EXPECT_EQ(stats.SkinBonusProgress(), 0.0f);
    EXPECT_EQ(field.bonusFiller->FillAmount(), 0.0f);
    EXPECT_EQ(stats.PurchasedSkins.front(), Vitrok::SkinType::S1);
    EXPECT_NE(stats.PurchasedSkins.back(), Vitrok::SkinType::S1);
    EXPECT_EQ(stats.CurrentLevel(), 10);
    // Ten closed panels credit 15 coins each. No panels are painted here, so no unit coins are
    // added.
    EXPECT_EQ(stats.Coins(), 150);
}

// ---- The start screen and the camera holder ------------------------------------------------

TEST(GameStarterTest, StopsTimeFromItsFirstFrameAndHidesTheFirstActiveCanvasOnBegin) {
    Engine::World world;
    Vitrok::GameStarter* starter = nullptr;
    Engine::GameObject* hidden = nullptr;
    Engine::GameObject* shown = nullptr;
    world.LoadScene([&](Engine::World& built) {
        Engine::GameObject& screen = built.CreateObject("Start");
        starter = &screen.AddComponent<Vitrok::GameStarter>();
        // Made before the shown canvas, so a search that counted inactive children would find this
        // one first and leave the shown one on the screen.
        hidden = &built.CreateObject("Hidden Canvas", &screen.GetTransform());
        hidden->AddComponent<Engine::Canvas>();
        hidden->SetActive(false);
        shown = &built.CreateObject("Shown Canvas", &screen.GetTransform());
        shown->AddComponent<Engine::Canvas>();
        // Comes last in the load, when the canvases exist and can be found.
        Brennock::RefSystem::UpdateSceneReferences(built);
    });
    EXPECT_EQ(world.GetTime().TimeScale(), 1.0f) << "time stops with the first frame";
    world.Step(kFrame);
    EXPECT_EQ(world.GetTime().TimeScale(), 0.0f);
    starter->BeginPlay();
    EXPECT_FALSE(shown->ActiveSelf());
    EXPECT_EQ(world.GetTime().TimeScale(), 1.0f);
    world.Step(kFrame);
    EXPECT_GT(world.GetTime().Now(), 0.0);
}

TEST(CameraMovementTest, HoldsItsCameraAndZoomTargetAndMovesNothing) {
    Engine::World world;
    CameraMovement* holder = nullptr;
    Engine::Camera* camera = nullptr;
    Engine::GameObject* target = nullptr;
    world.LoadScene([&](Engine::World& built) {
        Engine::GameObject& rig = built.CreateObject("Camera Rig");
        holder = &rig.AddComponent<CameraMovement>();
        Engine::GameObject& lens = built.CreateObject("Lens", &rig.GetTransform());
        camera = &lens.AddComponent<Engine::Camera>();
        lens.SetActive(false);
        target = &built.CreateObject("Target");
        // Placed away from the rig, so that any movement towards it would change the camera's
        // position.
        target->GetTransform().SetPosition(Engine::Vector3(5, 0, 5));
    });
    // The load above fills no references, so both fills are made by hand. The one with false goes
    // first, while no camera found by the other could still be stored.
    holder->UpdateReferences(false);
    EXPECT_FALSE(holder->GetCamera()) << "a template has no camera of the scene";
    holder->UpdateReferences(true);
    EXPECT_EQ(holder->GetCamera().Get(), camera) << "inactive children count";
    holder->ZoomTo(target->GetTransform());
    EXPECT_EQ(holder->TargetTransform().Get(), &target->GetTransform());
    const Engine::Vector3 before = camera->GetTransform().Position();
    for (int i = 0; i < 30; ++i) {
        world.Step(kFrame);
    }
    // Compared exactly: ZoomTo records its target, and thirty frames later the camera must not
    // have moved at all.
    EXPECT_EQ(camera->GetTransform().Position(), before);
}

}  // namespace
