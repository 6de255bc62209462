/*
 * Plays the game scene by itself over many levels and reads the reports its career mode gives.
 * PlayCareer sets up a world, seeds it, steps it until the game asks to quit, and collects a
 * report per level and the final summary through callbacks. One test expects a long career with no
 * violations and with every skin bought and worn. The parameterised test turns this round: it
 * breaks one thing in the running game and expects the matching violation in the reports.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "blocks/BlockLauncher.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/time/Tweens.h"
#include "meta/PlayerStats.h"
#include "scenes/GameScene.h"
#include "tests/support/TempFolder.h"
#include "units/King_Attack.h"
#include "units/Manikin.h"
#include "units/ManikinMovement.h"
#include "wall/GlassPlacer.h"

namespace {

using Scenes::CareerSummary;
using Scenes::LevelReport;

// A career of the shipped game scene, played by itself from a record with savings, as
// `vitrok --headless --career` plays it. `meddle` runs after every frame step.
struct Career {
    // In the order in which the levels ended; a test's meddle function can read it during the run
    // to tell which level is being played.
    std::vector<LevelReport> reports;
    // Stays empty if the run reaches its frame limit before the career ends, so a test must check
    // it before reading.
    std::optional<CareerSummary> summary;
};

Career PlayCareer(unsigned seed, int levels, int savings,
                  const std::function<void(Engine::World&, const Career&)>& meddle = {}) {
    // Declared before the world, so it is destroyed after it and the folder is still there for as
    // long as the world exists.
    Testing::TempFolder folder;
    Engine::World world;
    world.GetLog().SetSink({});
    world.GetApplication().SetPersistentDataPath(folder.Path());
    world.GetRandom().Seed(seed);
    Career career;
    Scenes::GameOptions options;
    options.autoplay = true;
    options.career = true;
    options.levels = levels;
    options.onLevelEnded = [&career](const LevelReport& report) {
        career.reports.push_back(report);
    };
    options.onCareerEnded = [&career](const CareerSummary& summary) { career.summary = summary; };
    world.LoadScene([&](Engine::World& built) { Scenes::BuildGameScene(built, options); });
    // The record is read in the second frame; the player's first press comes later.
    world.Step(1.0f / 60.0f);
    world.Step(1.0f / 60.0f);
    // Set after the two steps above on purpose: savings given earlier would be replaced when the
    // record is read.
    world.FindObjectOfType<Vitrok::PlayerStats>()->SetCoins(savings);
    // 3600 frames, a minute of game time, for each level on average: 100 levels may take 360000
    // frames. The limit ends a career that got stuck and would otherwise loop for ever.
    const int frameLimit = 60 * 60 * levels;
    for (int frame = 0; frame < frameLimit && !world.GetApplication().QuitRequested(); ++frame) {
        world.Step(1.0f / 60.0f);
        if (meddle) {
            meddle(world, career);
        }
    }
    return career;
}

// Savings that buy every skin on the first visit, the upgrades in turn with them.
constexpr int kSavings = 25000;

TEST(Career, AHundredLevelsOfTheShippedGameKeepEveryCheckAndWearEverySkin) {
    const Career career = PlayCareer(1, 100, kSavings);
    ASSERT_EQ(career.reports.size(), 100u);
    ASSERT_TRUE(career.summary);
    int skinsBought = 0;
    int kingLevelsBought = 0;
    for (const LevelReport& report : career.reports) {
        // The career part of a report is optional, and the lines below dereference it.
        ASSERT_TRUE(report.career) << "level " << report.number;
        for (const std::string& violation : report.career->violations) {
            // Adds a failure without stopping, so one run lists the violations of all its levels.
            ADD_FAILURE() << "level " << report.number << ": " << violation;
        }
        skinsBought += report.career->skinsBought;
        kingLevelsBought += report.career->kingLevelsBought;
    }
    for (const std::string& violation : career.summary->violations) {
        ADD_FAILURE() << "career: " << violation;
    }
    EXPECT_EQ(career.summary->violationCount, 0);
    // Eight bought and the one owned from the start make the nine that the summary must count as
    // worn.
    EXPECT_EQ(skinsBought, 8) << "every skin but the first was bought with the buy button";
    EXPECT_GT(kingLevelsBought, 1);
    EXPECT_EQ(career.summary->skinsWorn, 9);
    EXPECT_EQ(career.summary->skinsWalkedAndFought, 9) << "units walk and fight in every skin";
    EXPECT_GT(career.summary->victories, 0);
    // A career won throughout would leave the way the game goes on after a defeat untried.
    EXPECT_LT(career.summary->victories, 100);
}

// The checks see what they watch for: each case breaks one thing during the first level (or
// just before the second) and looks for the violation it must bring.
struct Meddling {
    const char* name;
    std::function<void(Engine::World&)> once;  // while the first level runs, some seconds in
    const char* violation;                     // text of the violation it must bring
};

// GoogleTest uses this to print the parameter; without it a failure would show the raw bytes of
// the struct.
void PrintTo(const Meddling& meddling, std::ostream* out) {
    *out << meddling.name;
}

class CareerChecks : public ::testing::TestWithParam<Meddling> {};

Vitrok::BlockLauncher& PlayersLauncher(Engine::World& world) {
    for (const auto& launcher : world.FindObjectsOfType<Vitrok::BlockLauncher>()) {
        if (launcher->Owner == E_Owner::player) {
            return *launcher;
        }
    }
    // Returning a reference leaves no way to report a missing launcher, so it throws, and the test
    // fails with this text.
    throw Engine::EngineError("the game scene has no launcher of the player's");
}

TEST_P(CareerChecks, SeeWhatTheyWatchFor) {
    bool done = false;
    const Career career = PlayCareer(3, 2, 0, [&](Engine::World& world, const Career& sofar) {
        // No report yet means that the first level has not ended, and a time scale above zero
        // means that the game is not standing still.
        const bool inFirstLevel = sofar.reports.empty() && world.GetTime().TimeScale() > 0.0f;
        if (!done && inFirstLevel &&
            !world.FindObjectOfType<Vitrok::GlassPlacer>()->SpawnedUnits().empty()) {
            done = true;
            GetParam().once(world);
        }
    });
    ASSERT_TRUE(done) << "no unit came out in the first level";
    ASSERT_EQ(career.reports.size(), 2u);
    // Violations of both levels are searched, since a fault made late in the first may be noticed
    // in the second. The joined text is also what a failure prints.
    std::string seen;
    for (const LevelReport& report : career.reports) {
        for (const std::string& violation : report.career->violations) {
            seen += violation + "\n";
        }
    }
    EXPECT_NE(seen.find(GetParam().violation), std::string::npos) << seen;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CareerChecks,
    ::testing::Values(
        Meddling{"AnError", [](Engine::World& world) { world.GetLog().Error("something broke"); },
                 "errors logged, the last: something broke"},
        Meddling{"AStaleBeat",
                 // As a load writes the record: no change event.
                 [](Engine::World& world) {
                     // Writes the field directly, so whatever listens for a change of level is not
                     // told, and the king goes on with the beat of the old level.
                     world.FindObjectOfType<Vitrok::PlayerStats>()->_kingLevel = 7;
                 },
                 "the player king's beat is 2.850 s, not the 2.095 s of king level 7"},
        Meddling{"AUnitHeldInPlace",
                 [](Engine::World& world) {
                     const auto unit =
                         world.FindObjectOfType<Vitrok::GlassPlacer>()->SpawnedUnits().front();
                     // Out of its jump, with its body held, where nobody comes.
                     world.GetTweens().Kill(*unit->GetComponent<Engine::Rigidbody>(), false);
                     unit->GetComponent<Vitrok::ManikinMovement>()->Disable(false);
                     unit->GetTransform().SetPosition(Engine::Vector3(7.0f, 0.0f, -15.0f));
                 },
                 "stood frozen at (7.0, "},
        Meddling{"ALauncherThatNeverReloads",
                 [](Engine::World& world) {
                     Vitrok::BlockLauncher& launcher = PlayersLauncher(world);
                     // Both lines are needed: cancelling the pending call stops the reload, and
                     // clearing the flag takes away a block that is ready now.
                     launcher.CancelInvoke("SpawnBlock");
                     launcher.IsReady = false;
                 },
                 "the player's launcher has had no block ready"},
        Meddling{"AKingWhoDoesNotStrike",
                 [](Engine::World& world) {
                     // Takes the attack from the kings of both sides, so the expected text names
                     // neither.
                     for (const auto& attack : world.FindObjectsOfType<Vitrok::King_Attack>()) {
                         attack->CancelInvoke("TryAttack");
                     }
                 },
                 "king struck nothing for"}),
    [](const ::testing::TestParamInfo<Meddling>& info) { return std::string(info.param.name); });

}  // namespace
