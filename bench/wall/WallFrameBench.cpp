/*
 * Times a wall under fire by the thread's processor time and sets the result against bare physics.
 * Each iteration may launch a volley, then steps the game world under the clock, then has the bare
 * world repeat the physics steps that frame took. Only the game world's step is reported as the
 * iteration's time; the other sums end up in the counters.
 */
#include <benchmark/benchmark.h>

#include "bench/RawBullet.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "tests/support/Battlefield.h"

namespace {

// One 60 Hz frame of a 10 × 8 wall with 20 blocks in flight: physics step plus hooks.
void WallFrameWithBlocksInFlight(benchmark::State& state) {
    Engine::World world;
    Testing::Battlefield field(world,
                               {.board = {10, 8}, .wallOrigin = {-9, 1.5f, 0}, .vibration = false});
    world.GetRandom().Seed(5);
    Engine::PhysicsWorld& physics = world.GetPhysics();
    // Sides alternate: even blocks are the player's and start at z = -10, odd ones the bot's at z
    // = 10. The fixed seed above makes the random x positions repeatable.
    const auto launch = [&] {
        for (int i = 0; i < 20; ++i) {
            const Engine::Ref<GlassPanel> target =
                field.wall->FindTargetFor(i % 2 ? E_Owner::bot : E_Owner::player);
            const Engine::Vector3 from(world.GetRandom().Range(-8.0f, 8.0f), 1.0f,
                                       i % 2 ? 10.0f : -10.0f);
            auto block =
                world.Instantiate(*field.blocks[static_cast<std::size_t>(i) % field.blocks.size()],
                                  from, Engine::IdentityRotation());
            block->Init(i % 2 ? E_Owner::bot : E_Owner::player);
            // Also switches on the block's collider and schedules its destruction, so volleys do
            // not pile up for the whole run.
            block->PushToPos(from, target->GetTransform().Position());
        }
    };
    // Beside it, in the same run, a bare Bullet world holding the same bodies takes the same steps.
    Bench::RawBullet raw(physics);
    const float step = physics.Settings().step;
    // The same clock as for the frames, so the two figures can be compared. The total runs on,
    // hence the starting value kept below.
    physics.TimeSimulation(&Bench::ThreadSeconds);
    const double simulationBefore = physics.SimulationSeconds();
    double rawSeconds = 0.0;
    double frameSeconds = 0.0;
    int frame = 0;
    for (auto _ : state) {
        // Frames 0, 60, 120 and so on: one volley per simulated second, launched before the clock
        // starts.
        if (frame % 60 == 0) {
            launch();
        }
        const std::uint64_t steps = physics.StepCount();
        const double started = Bench::ThreadSeconds();
        world.Step(1.0f / 60.0f);
        const double seconds = Bench::ThreadSeconds() - started;
        state.SetIterationTime(seconds);
        frameSeconds += seconds;
        raw.Sync();
        // A frame can hold no physics step at all: if the count goes from 7 to 8 the bare world
        // steps once, if it stays at 7 not at all.
        for (std::uint64_t i = steps; i < physics.StepCount(); ++i) {
            rawSeconds += raw.Step(step);
        }
        ++frame;
    }
    // Turns summed seconds into microseconds per frame: 0.6 s over 1200 frames gives 500.
    const double perFrame = 1e6 / static_cast<double>(frame);
    // Bullet's own step, averaged over every frame, those without a physics step included.
    state.counters["bullet_us_per_frame"] =
        (physics.SimulationSeconds() - simulationBefore) * perFrame;
    state.counters["raw_us_per_frame"] = rawSeconds * perFrame;
    // The whole frame, hooks included, over the bare steps alone.
    state.counters["ratio_to_raw"] = frameSeconds / rawSeconds;
    state.counters["bodies"] = static_cast<double>(physics.BodyCount());
    benchmark::DoNotOptimize(raw.Sink());
}
BENCHMARK(WallFrameWithBlocksInFlight)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->MinTime(2.0);

}  // namespace
