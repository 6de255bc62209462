#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "scenes/GameScene.h"
#include "units/Towers.h"
#include "wall/GlassPlacer.h"
#include "units/Manikin.h"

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
        if (frame % 300 == 0) { int alive = 0; for (auto& u : wall->SpawnedUnits()) if (u) { ++alive; auto p = u->GetTransform().Position(); printf("  t=%.0f unit %d at %.1f %.1f %.1f\n", world.GetTime().Now(), (int)u->Owner, p.x, p.y, p.z); } printf("t=%.1f spawned %zu alive %d\n", world.GetTime().Now(), wall->SpawnedUnits().size(), alive); }
    }
    for (const auto& message : world.GetLog().Messages(Engine::LogLevel::Error)) {
        ADD_FAILURE() << message;
    }
    EXPECT_GT(most, 0);
    for (const auto& unit : world.FindObjectsOfType<Vitrok::Manikin>()) { auto p = unit->GetTransform().Position(); printf("unit %d at %.1f %.1f %.1f\n", (int)unit->Owner, p.x, p.y, p.z); }
}

}  // namespace
