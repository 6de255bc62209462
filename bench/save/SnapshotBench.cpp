// Loading a scene snapshot of the sample scene that holds 2,000 dropped cubes: the snapshot is
// read and every cube made again from its template and put back where it was, then the three
// frames that follow are stepped (two physics steps), as the player sees the loaded scene.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/math/Math.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "scenes/sample/SampleSaveLoad.h"
#include "store/SaveHandler.h"

namespace {

constexpr int kCubes = 2000;

class SampleWithCubes {
public:
    SampleWithCubes() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vitrok-bench-XXXXXX").string();
        _folder = mkdtemp(pattern.data());
        world.GetLog().SetSink({});
        world.GetApplication().SetPersistentDataPath(_folder);
        world.RegisterScene(Scenes::kSampleSaveLoadScene, Scenes::BuildSampleSaveLoad);
        world.LoadScene(Scenes::kSampleSaveLoadScene);
        world.Step(1.0f / 60.0f);
        // Stacked in columns over the arena's floor, a little apart.
        const Engine::GameObject& cube = *world.GetResources().Find(Scenes::kSampleCubePath);
        for (int i = 0; i < kCubes; ++i) {
            const float x = -3.15f + 0.7f * static_cast<float>(i % 10);
            const float z = -4.55f + 0.7f * static_cast<float>(i / 10 % 14);
            const float y = 0.3f + 0.7f * static_cast<float>(i / 140);
            world.Instantiate(cube, Engine::Vector3(x, y, z), cube.GetTransform().Rotation());
        }
        Stowhold::SaveHandler::SaveScene(world, Snapshot(), {});
    }
    ~SampleWithCubes() { std::filesystem::remove_all(_folder); }

    std::string Snapshot() const { return (_folder / "MySavegame.bin").string(); }

    Engine::World world;

private:
    std::filesystem::path _folder;
};

void LoadSnapshotOf2000Cubes(benchmark::State& state) {
    SampleWithCubes sample;
    for (auto _ : state) {
        state.PauseTiming();
        // The scene afresh, as the sample loads it before the snapshot.
        sample.world.LoadScene(Scenes::kSampleSaveLoadScene);
        state.ResumeTiming();
        Stowhold::SaveHandler::LoadScene(sample.world, sample.Snapshot(), {});
        for (int frame = 0; frame < 3; ++frame) {
            sample.world.Step(1.0f / 60.0f);
        }
    }
    // The fresh scene's spawner drops its first cube beside them.
    if (Stowhold::SaveHandler::Registry(sample.world).size() < static_cast<std::size_t>(kCubes)) {
        state.SkipWithError("the cubes did not all come back");
    }
}
BENCHMARK(LoadSnapshotOf2000Cubes)->Unit(benchmark::kMillisecond);

}  // namespace
