// The desktop program's speed: from start to the first frame (as a process, headless and with a
// window, and with a window against the least a windowed program of its kind does), and the cost of
// one frame of the game scene at its most crowded (300 units of about ten cubes, 30 panels, 20
// blocks): reading the scene, and reading plus drawing it in a window. Drawing runs on whatever
// display SDL finds: Xvfb with Mesa's software renderer under xvfb-run, else the offscreen driver.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/app/CrowdScene.h"
#include "bench/app/WindowFrames.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "platform/render/SceneGatherer.h"

extern char** environ;

namespace {

bool RunProgram(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const bool spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 1;
    if (spawned) {
        waitpid(child, &status, 0);
    }
    return spawned && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The whole program started for one frame of the game scene and ended, saving.
void StartToFirstFrame(benchmark::State& state, bool headless) {
    const auto folder = std::filesystem::temp_directory_path() / "vitrok-bench-start";
    std::vector<std::string> words{VITROK_BINARY, "--frames", "1", "--data-dir", folder.string()};
    if (headless) {
        words.push_back("--headless");
    }
    for (auto _ : state) {
        if (!RunProgram(words)) {
            state.SkipWithError("the program failed");
            break;
        }
    }
    std::filesystem::remove_all(folder);
}

void BM_StartToFirstFrameHeadless(benchmark::State& state) {
    StartToFirstFrame(state, true);
}
BENCHMARK(BM_StartToFirstFrameHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartToFirstFrameWindowed(benchmark::State& state) {
    StartToFirstFrame(state, false);
}
BENCHMARK(BM_StartToFirstFrameWindowed)->Unit(benchmark::kMillisecond)->UseRealTime();

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Milliseconds from starting a program to its end; negative when it failed.
double TimedRun(const std::vector<std::string>& words) {
    const auto begin = std::chrono::steady_clock::now();
    const bool ran = RunProgram(words);
    const std::chrono::duration<double, std::milli> spent =
        std::chrono::steady_clock::now() - begin;
    return ran ? spent.count() : -1.0;
}

// The windowed start against the least a windowed program of its kind does (MinimalStart.cpp:
// a window with an OpenGL 3.3 core context, the audio device, one cleared frame), each timed as
// a whole process from its start to its end, both on the same display and by turns, so that a
// busy machine slows both alike. The counters are each one's median over the iterations, in
// milliseconds, and the game's median over the minimal program's.
void BM_WindowedStartAgainstMinimal(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "vitrok-bench-start-windowed";
    const std::vector<std::string> game{VITROK_BINARY, "--frames", "1", "--data-dir",
                                        folder.string()};
    const std::vector<std::string> minimal{MINIMAL_START_BINARY};
    std::vector<double> gameTimes;
    std::vector<double> minimalTimes;
    for (auto _ : state) {
        const double minimalTime = TimedRun(minimal);
        const double gameTime = TimedRun(game);
        if (minimalTime < 0.0 || gameTime < 0.0) {
            state.SkipWithError(minimalTime < 0.0 ? "the minimal program failed (no display?)"
                                                  : "the program failed");
            break;
        }
        minimalTimes.push_back(minimalTime);
        gameTimes.push_back(gameTime);
    }
    std::filesystem::remove_all(folder);
    const double minimalMedian = Median(minimalTimes);
    state.counters["minimal_ms"] = minimalMedian;
    state.counters["game_ms"] = Median(gameTimes);
    state.counters["ratio"] = minimalMedian > 0.0 ? Median(gameTimes) / minimalMedian : 0.0;
}
BENCHMARK(BM_WindowedStartAgainstMinimal)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(15);

// The crowd after its first frame, its saves kept in a folder of the benchmark's own. A crowd
// that logged an error is not the scene to measure: the benchmark is skipped with the error.
struct Crowd {
    explicit Crowd(benchmark::State& state) {
        world.GetLog().SetSink({});
        world.GetApplication().SetPersistentDataPath(folder);
        world.LoadScene(Bench::BuildCrowdScene);
        world.Step(1.0f / 60.0f);
        const std::vector<std::string> errors = world.GetLog().Messages(Engine::LogLevel::Error);
        if (!errors.empty()) {
            state.SkipWithError(("the crowd logged: " + errors.front()).c_str());
        }
        ready = errors.empty();
    }
    ~Crowd() { std::filesystem::remove_all(folder); }

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "vitrok-bench-crowd";
    Engine::World world;
    bool ready = false;
};

void BM_ReadBattleScene(benchmark::State& state) {
    Crowd crowd(state);
    if (!crowd.ready) {
        return;
    }
    Engine::World& world = crowd.world;
    Vitrok::Platform::SceneGatherer gatherer;
    Vitrok::Platform::SceneView view;
    for (auto _ : state) {
        gatherer.Gather(world, 0.5625f, view);
        benchmark::DoNotOptimize(view.opaque.data());
    }
    state.counters["items"] =
        double(view.opaque.size() + view.transparent.size() + view.shadows.size());
}
BENCHMARK(BM_ReadBattleScene)->Unit(benchmark::kMicrosecond);

// One frame of the battle as the program makes it: the frame step, the immediate-mode pass,
// reading and drawing the scene, and waiting for the drawing to finish.
void BM_BattleFrameInWindow(benchmark::State& state) {
    const auto window = Bench::OpenWindow(state);
    if (!window) {
        return;
    }
    Crowd crowd(state);
    if (crowd.ready) {
        Bench::DrawFrames(state, crowd.world, *window);
    }
}
BENCHMARK(BM_BattleFrameInWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
