/*
 * Runs the whole game scene frame by frame and checks how levels end, what the save folder then
 * holds, and what a second world reads back from it. Nearly every test sets a fresh temporary
 * folder as the data path, loads the scene with options that can report each ended level, and
 * steps frames of a sixtieth of a second until a condition or a frame limit is met. A restart is
 * imitated by two worlds, one after the other, over the same folder. Where a run must be
 * repeatable, the random generator is seeded before the scene is built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "blocks/Block.h"
#include "blocks/BlockChunk.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/Texture.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "level/GameStarter.h"
#include "meta/KingUpgradeButton.h"
#include "meta/PlayerStats.h"
#include "scenes/GameScene.h"
#include "store/JsonSS.h"
#include "store/StoreCipher.h"
#include "tests/scenes/GameSceneField.h"
#include "tests/support/TempFolder.h"
#include "units/King.h"
#include "units/King_Attack.h"
#include "units/MainTower.h"
#include "wall/GlassPlacer.h"

namespace {

using Scenes::LevelReport;

// Binary mode keeps newline translation away from the bytes, which matters because the result is
// handed to decryption. A file that can't be opened gives an empty string.
std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Plays `levels` levels of the game scene by itself with a seed, as the headless program does.
std::vector<LevelReport> Autoplay(unsigned seed, int levels, Engine::World& world) {
    world.GetLog().SetSink({});
    // The seed comes before the scene is loaded, so that draws made while it is being built follow
    // it too.
    world.GetRandom().Seed(seed);
    std::vector<LevelReport> reports;
    Scenes::GameOptions options;
    options.autoplay = true;
    options.levels = levels;
    options.onLevelEnded = [&](const LevelReport& report) { reports.push_back(report); };
    world.LoadScene([&](Engine::World& built) { Scenes::BuildGameScene(built, options); });
    // The limit is 36000 frames, ten minutes of game time. A game that never asks to quit thus
    // ends with fewer reports, which the callers' size checks catch, instead of hanging the test.
    for (int frame = 0; frame < 60 * 60 * 10 && !world.GetApplication().QuitRequested(); ++frame) {
        world.Step(1.0f / 60.0f);
    }
    return reports;
}

// Launched blocks, and the debris of their chunks: waiting blocks and previews are kinematic.
int BlocksInTheAir(const Engine::World& world) {
    int flying = 0;
    for (const auto& block : world.FindObjectsOfType<Vitrok::Block>()) {
        const auto body = block->GetComponent<Engine::Rigidbody>();
        // A block without a rigid body counts as not flying.
        flying += body && !body->IsKinematic() ? 1 : 0;
    }
    return flying;
}

// A block in the air when a level ends goes with the level: nothing of it hangs over the start
// screen while time stands still, and the next level begins on a fresh wall.
TEST(GameScene, ABlockInTheAirWhenALevelEndsGoesWithIt) {
    Testing::GameSceneField field;
    field.Play();
    field.SilenceBot();
    // Up to 600 frames, ten seconds of game time, are allowed for the launcher to become ready; a
    // throw before that would not test a flying block.
    for (int frame = 0; frame < 600 && !field.launcher->IsReady; ++frame) {
        field.Frame();
    }
    // Pointer events are queued and arrive with the next frame. The press and the drag share one
    // frame and the release gets the next, so the stick has been read in its new position before
    // the finger lifts.
    field.Press();
    field.DragTo({0.0f, 0.5f});
    field.Frame();
    field.Release();
    field.Frame();
    field.Frame();
    // Without a block in the air here, the zero expected after the level's end would hold
    // trivially.
    ASSERT_EQ(BlocksInTheAir(field.world), 1) << "the throw is on its way";
    for (const auto& tower : field.world.FindObjectsOfType<Vitrok::MainTower>()) {
        if (tower->Owner == E_Owner::bot) {
            // Damage equal to all the health the tower has left fells it in one blow, which wins
            // the level.
            tower->DealDamage(tower->Health());
        }
    }
    field.Frame();
    field.Frame();
    // With time at a standstill the block can't finish its jump, so the count of zero below means
    // it was removed.
    EXPECT_EQ(field.world.GetTime().TimeScale(), 0.0f) << "the level is over";
    EXPECT_EQ(BlocksInTheAir(field.world), 0);

    for (const auto& button : field.world.FindObjectsOfType<Engine::Button>()) {
        if (button->GetGameObject().Name() == "Continue") {
            const Engine::ScreenRect rect =
                button->GetComponent<Engine::UiRect>()->ScreenRectangle();
            // The tap goes to the middle of the button: a rectangle at x 170 that is 200 wide is
            // tapped at x 270. Pointer 7 keeps it apart from pointer 1, which the field uses for
            // the joystick.
            const Engine::Vector2 at{rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
            field.world.GetUi().QueuePointerDown(7, at);
            field.world.GetUi().QueuePointerUp(7, at);
        }
    }
    for (int frame = 0; frame < 5; ++frame) {
        field.Frame();
    }
    field.Play();
    // Nobody throws in this level, so a player's cell on the wall could only come from the block
    // of the level before.
    field.SilenceBot();
    field.Run(2.0);  // a jump takes a second
    EXPECT_TRUE(field.CellsOf(E_Owner::player).empty())
        << "the next level's wall shows " << Testing::Describe(field.CellsOf(E_Owner::player));
    EXPECT_TRUE(field.Errors().empty());
}

// Three levels run without input on a fresh record, so the reports must be numbered 1, 2 and 3,
// and the run must ask to quit by itself after the last.
TEST(GameScene, LevelsFollowOneAnotherByThemselvesAndTheRunQuitsAfterThem) {
    Testing::TempFolder folder;
    Engine::World world;
    world.GetApplication().SetPersistentDataPath(folder.Path());
    const auto reports = Autoplay(1, 3, world);
    // Fewer than three reports also means that the frame limit ran out first.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_TRUE(world.GetApplication().QuitRequested());
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const LevelReport& report = reports[i];
        EXPECT_EQ(report.number, static_cast<int>(i) + 1);
        EXPECT_GT(report.seconds, 5.0);
        // With 12 player units a victory is worth 12 + 15 = 27 coins, and a defeat 12.
        EXPECT_EQ(report.coins, report.playerUnits + (report.victory ? 15 : 0))
            << "a coin for every unit spawned for the player, and the victory bonus";
    }
    for (const auto& message : world.GetLog().Messages(Engine::LogLevel::Error)) {
        // Each logged error becomes a failure of its own, so its text shows up in the test's
        // output.
        ADD_FAILURE() << message;
    }
}

// Pictures are drawn when a screen first shows them: a headless game draws none, and each is
// there to draw when it is asked for (the refused upgrade's greyed card darker than its own).
TEST(GameScene, AHeadlessGameDrawsNoPictureUntilOneIsShown) {
    Testing::TempFolder folder;
    Engine::World world;
    world.GetApplication().SetPersistentDataPath(folder.Path());
    ASSERT_EQ(Autoplay(1, 1, world).size(), 1u);
    std::vector<std::shared_ptr<Engine::Sprite>> sprites;
    for (const auto& image : world.FindObjectsOfType<Engine::Image>(true)) {
        if (image->GetSprite()) {
            sprites.push_back(image->GetSprite());
        }
    }
    // The loops below would pass on an empty list, so a fair number of pictures must have been
    // found first.
    ASSERT_GT(sprites.size(), 20u);
    // This loop has to finish before any texture is asked for, because asking is what draws a
    // picture.
    for (const auto& sprite : sprites) {
        EXPECT_FALSE(sprite->IsDrawn()) << sprite->name;
    }

    // Gives the highest red value among the fully opaque pixels, reading four bytes to a pixel.
    // Partly transparent pixels are passed over, so that soft edges don't count. A missing
    // texture, or one without opaque pixels, gives 0; the loop tests the pointer again because
    // EXPECT_TRUE doesn't stop the function.
    const auto brightest = [](const Engine::Sprite& sprite) {
        const std::shared_ptr<Engine::Texture>& texture = sprite.GetTexture();
        EXPECT_TRUE(texture && texture->width > 0 && texture->height > 0) << sprite.name;
        int most = 0;
        for (std::size_t at = 0; texture && at < texture->rgba.size(); at += 4) {
            if (texture->rgba[at + 3] == 255) {
                most = std::max(most, static_cast<int>(texture->rgba[at]));
            }
        }
        return most;
    };
    for (const auto& sprite : sprites) {
        // Measuring comes before the IsDrawn check, since the measuring itself fetches the texture
        // and so causes the drawing.
        EXPECT_GT(brightest(*sprite), 0) << sprite->name;
        EXPECT_TRUE(sprite->IsDrawn()) << sprite->name;
    }
    const auto kings = world.FindObjectsOfType<Vitrok::KingUpgradeButton>(true);
    ASSERT_EQ(kings.size(), 1u);
    const auto& greyed = kings.front()->GetComponent<Engine::Image>()->GetSprite();
    EXPECT_NE(greyed->name.find("tinted"), std::string::npos) << "no coins for the upgrade";
    // 0.45 of 255 is 114.75, so with the tolerance of 1 a brightest red of 114 or 115 passes.
    EXPECT_NEAR(brightest(*greyed), 0.45 * 255, 1.0);
}

TEST(GameScene, TheSameSeedPlaysTheSameLevels) {
    // One world at a time, as in the game: class-wide events reach every live world's listeners.
    const auto play = [] {
        // Each run has its own folder, so the second doesn't carry on from the record the first
        // one saved. Declared before the world, the folder is also still there while the world is
        // torn down.
        Testing::TempFolder folder;
        Engine::World world;
        world.GetApplication().SetPersistentDataPath(folder.Path());
        return Autoplay(5, 2, world);
    };
    const auto a = play();
    const auto b = play();
    // Equal sizes are required before the loop, which indexes both lists with the same counter.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].victory, b[i].victory);
        EXPECT_DOUBLE_EQ(a[i].seconds, b[i].seconds);
        EXPECT_EQ(a[i].playerUnits, b[i].playerUnits);
        EXPECT_EQ(a[i].botUnits, b[i].botUnits);
    }
}

TEST(GameScene, ARestartCarriesOnFromTheRecordTheRunSaved) {
    Testing::TempFolder folder;
    int coins = 0;
    int level = 0;
    {
        // The inner scope destroys the first world before the second is made, while the folder
        // outside it keeps the files. The coins and the level are copied into plain integers
        // because the stats object goes with its world.
        Engine::World world;
        world.GetApplication().SetPersistentDataPath(folder.Path());
        ASSERT_EQ(Autoplay(1, 3, world).size(), 3u);
        const auto stats = world.FindObjectOfType<Vitrok::PlayerStats>();
        ASSERT_TRUE(stats);
        coins = stats->Coins();
        level = stats->CurrentLevel();
    }
    for (const char* file : {"ldata.data", "sdata.data"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / file)) << file;
    }
    ASSERT_GT(coins, 0) << "three levels earn coins, or the check below proves nothing";

    Engine::World restarted;
    restarted.GetLog().SetSink({});
    restarted.GetApplication().SetPersistentDataPath(folder.Path());
    // Autoplay stays off here, so no level is played that could change the coins before they are
    // compared.
    restarted.LoadScene(
        [](Engine::World& built) { Scenes::BuildGameScene(built, Scenes::GameOptions{}); });
    // The record is read in the frame after the first.
    for (int frame = 0; frame < 3; ++frame) {
        restarted.Step(1.0f / 60.0f);
    }
    const auto stats = restarted.FindObjectOfType<Vitrok::PlayerStats>();
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->Coins(), coins);
    EXPECT_EQ(stats->CurrentLevel(), level);
}

// The player's king strikes on the beat of the king level the record stores, from the start.
TEST(GameScene, ThePlayersKingStrikesOnTheBeatOfTheStoredKingLevel) {
    Testing::TempFolder folder;
    {
        Engine::World world;
        world.GetLog().SetSink({});
        world.GetApplication().SetPersistentDataPath(folder.Path());
        world.LoadScene(
            [](Engine::World& built) { Scenes::BuildGameScene(built, Scenes::GameOptions{}); });
        // Two frames let the record be read first; a level set earlier could be overwritten by
        // that reading.
        world.Step(1.0f / 60.0f);
        world.Step(1.0f / 60.0f);
        // The level is set directly instead of being bought, and Quit then has it written. The
        // second world finding 10 in the same folder shows that it was.
        world.FindObjectOfType<Vitrok::PlayerStats>()->_kingLevel = 10;
        world.Quit();
    }
    Engine::World world;
    world.GetLog().SetSink({});
    world.GetApplication().SetPersistentDataPath(folder.Path());
    world.LoadScene(
        [](Engine::World& built) { Scenes::BuildGameScene(built, Scenes::GameOptions{}); });
    for (int frame = 0; frame < 3; ++frame) {
        world.Step(1.0f / 60.0f);
    }
    ASSERT_EQ(world.FindObjectOfType<Vitrok::PlayerStats>()->KingLevel(), 10);
    for (const auto& king : world.FindObjectsOfType<Vitrok::King>()) {
        const auto attack = king->GetComponentInChildren<Vitrok::King_Attack>(true);
        ASSERT_TRUE(attack);
        // Each king level shortens the interval to 95 percent: ten levels give 3 * 0.95^10, about
        // 1.796 seconds. The bot's king keeps the full 3 seconds, as the stored level is the
        // player's alone.
        const float expected =
            king->Owner == E_Owner::player ? 3.0f * std::pow(0.95f, 10.0f) : 3.0f;
        EXPECT_NEAR(attack->Interval(), expected, 1e-5)
            << "the king of side " << static_cast<int>(king->Owner);
    }
}

// A line whose last paint completes a row and a column gives their shared panel's second unit
// to nobody: whichever clearing reaches it first resets it. The level's report counts such
// neutral units beside the sides' own.
TEST(GameScene, TheLevelReportCountsNeutralUnits) {
    Testing::TempFolder folder;
    Engine::World world;
    world.GetLog().SetSink({});
    world.GetApplication().SetPersistentDataPath(folder.Path());
    std::vector<LevelReport> reports;
    Scenes::GameOptions options;
    options.onLevelEnded = [&](const LevelReport& report) { reports.push_back(report); };
    world.LoadScene([&](Engine::World& built) { Scenes::BuildGameScene(built, options); });
    world.Step(1.0f / 60.0f);
    world.Step(1.0f / 60.0f);
    // Play is started by a direct call, with no press on the interface.
    world.FindObjectOfType<Vitrok::GameStarter>(true)->BeginPlay();
    // Nobody else paints the wall meanwhile.
    world.Find("Bot Thrower")->SetActive(false);
    world.Step(1.0f / 60.0f);

    auto& wall = *world.FindObjectOfType<Vitrok::GlassPlacer>();
    const auto paint = [&wall](int x, int y) {
        GlassPanel& panel = *wall.Panels.at(x).at(y);
        // The event goes out only when the panel accepted its new owner, so a refused paint raises
        // nothing.
        if (panel.SetOwner(E_Owner::player)) {
            Vitrok::BlockChunk::OnPainPanel.Raise(panel);
        }
    };
    // The shared panel must have no bonus, whose extra units would come before its reset.
    const Engine::Vector2Int board = wall.BoardSize();
    // A negative x means that no panel has been found yet, and both loops stop as soon as it is
    // set.
    Engine::Vector2Int shared{-1, -1};
    for (int x = 0; x < board.x && shared.x < 0; ++x) {
        for (int y = 0; y < board.y && shared.x < 0; ++y) {
            const GlassPanel& panel = *wall.Panels.at(x).at(y);
            if (!panel.IsDoubled() && !panel.IsTripled()) {
                shared = {x, y};
            }
        }
    }
    ASSERT_GE(shared.x, 0) << "every panel has a bonus";
    // The row and the column are painted without the panel where they cross, so neither is
    // complete yet. On a board 5 wide and 8 tall with {0, 0} shared, that is 4 panels and then 7,
    // and the last paint completes both lines at once.
    for (int x = 0; x < board.x; ++x) {
        if (x != shared.x) {
            paint(x, shared.y);
        }
    }
    for (int y = 0; y < board.y; ++y) {
        if (y != shared.y) {
            paint(shared.x, y);
        }
    }
    ASSERT_TRUE(wall.SpawnedUnits().empty());
    paint(shared.x, shared.y);
    // Long enough for both clearings to pass the shared panel, bonus waits on the way included.
    for (int frame = 0; frame < 60 * 4 && wall.SpawnCount(E_Owner::neutral) == 0; ++frame) {
        world.Step(1.0f / 60.0f);
    }
    ASSERT_EQ(wall.SpawnCount(E_Owner::neutral), 1);
    // Taken before the tower falls, to be compared with the report. No frame is stepped after the
    // blow, so the report must arrive during DealDamage itself.
    const int playerUnits = wall.SpawnCount(E_Owner::player);
    for (const auto& tower : world.FindObjectsOfType<Vitrok::MainTower>()) {
        if (tower->Owner == E_Owner::bot) {
            tower->DealDamage(tower->Health());
        }
    }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].neutralUnits, 1);
    EXPECT_EQ(reports[0].playerUnits, playerUnits);
}

TEST(GameScene, EveryLevelEndReachesTheSaveFileWhileTheGameRunsOn) {
    Testing::TempFolder folder;
    Engine::World world;
    // The same settings must be passed to DecryptStoreText below, or the record can't be read
    // back.
    Brennock::JsonSS::JsonSS::SetCipherSettings(world, "Level0Saves12345", {});
    world.GetApplication().SetPersistentDataPath(folder.Path());
    world.GetLog().SetSink({});
    world.GetRandom().Seed(2);
    Scenes::GameOptions options;
    // The number of levels is left at its default, as the run must still be going after the third
    // one; the last check confirms that no quit was requested.
    options.autoplay = true;
    int ended = 0;
    options.onLevelEnded = [&](const LevelReport&) { ++ended; };
    world.LoadScene([&](Engine::World& built) { Scenes::BuildGameScene(built, options); });
    const auto stats = world.FindObjectOfType<Vitrok::PlayerStats>();
    ASSERT_TRUE(stats);
    const std::filesystem::path record = folder.Path() / "ldata.data";
    std::vector<std::string> saved;
    for (int frame = 0; frame < 60 * 60 * 10 && ended < 3; ++frame) {
        // Comparing the count before and after the step picks out the very frame in which a level
        // ended.
        const int before = ended;
        world.Step(1.0f / 60.0f);
        if (ended > before) {
            // No quit and no loss of focus: only the level's end can have written it.
            ASSERT_TRUE(std::filesystem::exists(record)) << "level " << ended;
            const std::optional<std::string> text =
                Brennock::JsonSS::DecryptStoreText(ReadWhole(record), {"Level0Saves12345", {}});
            ASSERT_TRUE(text);
            // The file is compared with the live stats in the same frame, before another step can
            // change them.
            EXPECT_EQ(*text, Brennock::JsonSS::JsonSS::GetObjectJson(*stats)) << "level " << ended;
            saved.push_back(*text);
        }
    }
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_NE(saved[0], saved[2]) << "each level's end writes the record as it then is";
    EXPECT_FALSE(world.GetApplication().QuitRequested());
}

}  // namespace
