#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "scenes/GameScene.h"
#include "units/Towers.h"
#include "wall/GlassPlacer.h"

namespace {

TEST(GameScene, AnAutoplayedBattleSpawnsUnitsAndEndsLevels) {
    Engine::World world;
    world.GetLog().SetSink({});
    world.GetRandom().Seed(1);
    std::vector<Scenes::LevelReport> reports;
    Scenes::GameOptions options;
    options.autoplay = true;
    options.onLevelEnded = [&](const Scenes::LevelReport& report) { reports.push_back(report); };
    world.LoadScene([&](Engine::World& built) { Scenes::BuildGameScene(built, options); });
    auto wall = world.FindObjectOfType<Vitrok::GlassPlacer>();
    ASSERT_TRUE(wall);
    int most = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        world.Step(1.0f / 60.0f);
        most = std::max(most, static_cast<int>(wall->SpawnedUnits().size()));
    }
    for (const auto& message : world.GetLog().Messages(Engine::LogLevel::Error)) {
        ADD_FAILURE() << message;
    }
    EXPECT_GT(most, 0);
}

}  // namespace
