// The game itself, played by bots on both sides: how much faster than real time a headless
// level runs, what twenty levels hold in memory, and the frame time of a battle of the game
// scene in a window.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Program.h"
#include "bench/RawBullet.h"
#include "bench/app/WindowFrames.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Random.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "scenes/GameScene.h"
#include "units/Manikin.h"

namespace {

using Vitrok::App::Options;
using Vitrok::App::Program;

// Kibibytes from a "Name:   1234 kB" line of /proc/self/status.
double StatusKilobytes(const std::string& name) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(name + ":")) {
            return std::stod(line.substr(name.size() + 1));
        }
    }
    return 0.0;
}

// Collects the program's level lines and, as each one ends, the resident memory at that moment,
// the processor time of the thread so far and how much of it Bullet's own steps took. Without a buffer every character comes
// through overflow().
class LevelLines : public std::streambuf {
public:
    void Watch(const Engine::PhysicsWorld& physics) { _physics = &physics; }

    std::vector<std::string> lines;
    std::vector<double> residentKilobytes;
    std::vector<std::chrono::steady_clock::time_point> endings;
    std::vector<double> processorSeconds;
    std::vector<double> simulationSeconds;

protected:
    int_type overflow(int_type c) override {
        if (c == '\n') {
            lines.push_back(_line);
            residentKilobytes.push_back(StatusKilobytes("VmRSS"));
            endings.push_back(std::chrono::steady_clock::now());
            processorSeconds.push_back(Bench::ThreadSeconds());
            simulationSeconds.push_back(_physics ? _physics->SimulationSeconds() : 0.0);
            _line.clear();
        } else if (c != traits_type::eof()) {
            _line.push_back(traits_type::to_char_type(c));
        }
        return traits_type::not_eof(c);
    }

private:
    const Engine::PhysicsWorld* _physics = nullptr;
    std::string _line;
};

// Game seconds a level line reports ("level 3: victory in 21.6 s, ...").
double LevelSeconds(const std::string& line) {
    static const std::regex pattern(R"(in ([0-9.]+) s)");
    std::smatch match;
    return std::regex_search(line, match, pattern) ? std::stod(match[1]) : 0.0;
}

struct Run {
    std::vector<std::string> lines;
    std::vector<double> residentKilobytes;
    std::vector<std::chrono::steady_clock::time_point> endings;
    std::vector<double> processorSeconds;
    std::vector<double> simulationSeconds;
};

// A folder of this process's own under the temporary folder: several benchmarks may run at once
// on one machine, and each empties its folder before and after it plays.
std::filesystem::path OwnTemporaryFolder(const std::string& name) {
    return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
}

Run PlayHeadless(int levels, std::uint32_t seed) {
    const auto folder = OwnTemporaryFolder("vitrok-bench-levels");
    std::filesystem::remove_all(folder);
    Options options;
    options.headless = true;
    options.autoplay = true;
    options.levels = levels;
    options.seed = seed;
    options.dataDir = folder;
    LevelLines buffer;
    std::ostream output(&buffer);
    std::ostringstream errors;
    Run run;
    {
        Program program(options, &output);
        Engine::PhysicsWorld& physics = program.GetWorld().GetPhysics();
        physics.TimeSimulation(&Bench::ThreadSeconds);
        buffer.Watch(physics);
        program.GetWorld().GetLog().SetSink({});
        program.Run(errors);
        run = {buffer.lines, buffer.residentKilobytes, buffer.endings, buffer.processorSeconds,
               buffer.simulationSeconds};
    }
    std::filesystem::remove_all(folder);
    return run;
}

// Levels one after another, as fast as the machine goes; the counter is game time over wall
// time from the end of the first level, so that starting the program is not counted. Beside
// it, by processor time (which a busy machine does not inflate, as it does waits for the disk):
// game time over the thread's processor time, the share of that spent inside Bullet's own
// steps, and how fast the game would run if nothing but those steps took time.
void BM_HeadlessAutoplayLevel(benchmark::State& state) {
    constexpr int kLevels = 10;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    double processorSeconds = 0.0;
    double bulletSeconds = 0.0;
    std::uint32_t seed = 1;
    for (auto _ : state) {
        const Run run = PlayHeadless(kLevels, seed++);
        if (run.lines.size() != kLevels) {
            state.SkipWithError("the levels did not end");
            return;
        }
        for (int level = 1; level < kLevels; ++level) {
            gameSeconds += LevelSeconds(run.lines[level]);
        }
        const double wall =
            std::chrono::duration<double>(run.endings.back() - run.endings.front()).count();
        wallSeconds += wall;
        processorSeconds += run.processorSeconds.back() - run.processorSeconds.front();
        bulletSeconds += run.simulationSeconds.back() - run.simulationSeconds.front();
        // The time shown is that of one level.
        state.SetIterationTime(wall / double(kLevels - 1));
    }
    state.counters["game_s_per_level"] = gameSeconds / double(state.iterations() * (kLevels - 1));
    state.counters["times_real_time"] = gameSeconds / wallSeconds;
    state.counters["times_real_time_on_cpu"] = gameSeconds / processorSeconds;
    state.counters["bullet_share"] = bulletSeconds / processorSeconds;
    state.counters["bullet_alone_times_real_time"] = gameSeconds / bulletSeconds;
}
BENCHMARK(BM_HeadlessAutoplayLevel)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// Twenty levels in one program: the peak resident memory, and what is resident as levels 5 and
// 20 end; the two should match. The peak is the whole benchmark process's: run this one alone
// (--benchmark_filter=TwentyLevels) for the figure of the game by itself.
void BM_TwentyLevelsMemory(benchmark::State& state) {
    Run run;
    for (auto _ : state) {
        run = PlayHeadless(20, 1);
    }
    if (run.residentKilobytes.size() != 20) {
        state.SkipWithError("twenty levels did not end");
        return;
    }
    state.counters["peak_MB"] = StatusKilobytes("VmHWM") / 1024.0;
    state.counters["level5_MB"] = run.residentKilobytes[4] / 1024.0;
    state.counters["level20_MB"] = run.residentKilobytes[19] / 1024.0;
}
BENCHMARK(BM_TwentyLevelsMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int UnitsOnField(const Engine::World& world) {
    return static_cast<int>(world.FindObjectsOfType<Vitrok::Manikin>().size());
}

// A frame of the game scene in a window, once a battle is under way: the frame step, the
// interface, reading and drawing the scene, and waiting for the drawing to finish.
void BM_GameBattleFrameInWindow(benchmark::State& state) {
    const auto window = Bench::OpenWindow(state);
    if (!window) {
        return;
    }
    const auto folder = OwnTemporaryFolder("vitrok-bench-battle");
    Engine::World world;
    world.GetLog().SetSink({});
    world.GetApplication().SetPersistentDataPath(folder);
    world.GetRandom().Seed(2);
    const auto size = window->DrawableSize();
    world.GetUi().SetScreenSize(size.width, size.height);
    world.LoadScene([](Engine::World& w) {
        Scenes::GameOptions game;
        game.autoplay = true;
        Scenes::BuildGameScene(w, game);
    });
    // Bots on both sides play until the field is busy.
    for (int frame = 0; frame < 60 * 90 && UnitsOnField(world) < 8; ++frame) {
        world.Step(1.0f / 60.0f);
    }
    Bench::DrawFrames(state, world, *window);
    state.counters["units"] = UnitsOnField(world);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GameBattleFrameInWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
