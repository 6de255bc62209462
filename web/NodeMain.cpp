// The game compiled to WebAssembly and run headless under node: both sides played by bots, one
// line per ended level, as the desktop program's headless runs print them.
//   node vitrok-node.js [LEVELS [SEED]]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/Application.h"
#include "engine/platform/Random.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "scenes/SceneCatalog.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
// A level that has not ended after this much play is a fault, not a long level.
constexpr int kMaxFramesPerLevel = 60 * 60 * 10;

}  // namespace

int main(int argc, char** argv) {
    const int levels = argc > 1 ? std::atoi(argv[1]) : 1;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1u;
    if (levels < 1) {
        std::fprintf(stderr, "vitrok-node: the number of levels must be 1 or more\n");
        return 2;
    }
    // The data folder is in the module's memory: every run starts with a new player.
    const std::filesystem::path folder = "/tmp/vitrok";
    std::filesystem::create_directories(folder / "data");
    Engine::World world;
    world.GetApplication().SetPersistentDataPath(folder);
    world.GetApplication().SetDataPath(folder / "data");
    world.GetRandom().Seed(seed);
    Scenes::GameOptions options;
    options.autoplay = true;
    options.levels = levels;
    int ended = 0;
    options.onLevelEnded = [&ended](const Scenes::LevelReport& report) {
        ++ended;
        std::printf("level %d: %s in %.1f s, units %d player / %d bot / %d neutral, %d coins\n",
                    report.number, report.victory ? "victory" : "defeat", report.seconds,
                    report.playerUnits, report.botUnits, report.neutralUnits, report.coins);
    };
    Scenes::RegisterScenes(
        [&world](std::string name, Engine::SceneBuilder builder) {
            world.RegisterScene(std::move(name), std::move(builder));
        },
        options);
    world.GetUi().SetScreenSize(540, 960);
    world.LoadScene(Scenes::kGameScene);
    for (int frame = 0;
         frame < kMaxFramesPerLevel * levels && !world.GetApplication().QuitRequested(); ++frame) {
        world.Step(kStep);
    }
    if (!world.GetApplication().QuitRequested()) {
        world.Quit();
    }
    return ended == levels ? 0 : 1;
}
