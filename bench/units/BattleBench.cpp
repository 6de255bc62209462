#include <benchmark/benchmark.h>

#include "bench/RawBullet.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Random.h"
#include "engine/reflection/FieldAccess.h"
#include "engine/scene/GameObject.h"
#include "tests/support/Battlefield.h"
#include "units/ManikinStats.h"

namespace {

int BroadphasePairs(Engine::PhysicsWorld& physics) {
    return Engine::detail::BulletWorldOf(physics)
        .getBroadphase()
        ->getOverlappingPairCache()
        ->getNumOverlappingPairs();
}

// One 60 Hz frame with a crowd of units fighting between the two towers, timed alone by the
// processor time it takes; beside it,
// in the same run, a bare Bullet world holding the same bodies takes the same steps.
void BattleFrame(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    Engine::World world;
    Testing::Battlefield field(world,
                               {.board = {6, 5}, .vibration = false, .towerHealth = 1000000});
    world.GetRandom().Seed(9);
    Engine::Random& random = world.GetRandom();
    for (int i = 0; i < units; ++i) {
        const bool player = i % 2 == 0;
        const Engine::Vector3 at(random.Range(-8.0f, 8.0f), 0.0f,
                                 player ? random.Range(-6.0f, -1.0f) : random.Range(1.0f, 6.0f));
        const Engine::Ref<Vitrok::Manikin> unit =
            world.Instantiate(*field.unitTemplate, at, Engine::IdentityRotation());
        unit->SetOwner(player ? E_Owner::player : E_Owner::bot);
        // Long-lived, so that the count stays the same for the whole measurement.
        Engine::SetField(*unit->GetComponent<Vitrok::ManikinStats>(), "_health", 1000000);
    }
    // Let them jump out, run and meet.
    for (int i = 0; i < 180; ++i) {
        world.Step(1.0f / 60.0f);
    }
    Engine::PhysicsWorld& physics = world.GetPhysics();
    Bench::RawBullet raw(physics);
    raw.Sync();
    const float step = physics.Settings().step;
    const std::uint64_t stepsBefore = physics.StepCount();
    physics.TimeSimulation(&Bench::ThreadSeconds);
    const double simulationBefore = physics.SimulationSeconds();
    double rawSeconds = 0.0;
    double frameSeconds = 0.0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const std::uint64_t steps = physics.StepCount();
        const double started = Bench::ThreadSeconds();
        world.Step(1.0f / 60.0f);
        const double frame = Bench::ThreadSeconds() - started;
        state.SetIterationTime(frame);
        frameSeconds += frame;
        raw.Sync();
        for (std::uint64_t i = steps; i < physics.StepCount(); ++i) {
            rawSeconds += raw.Step(step);
        }
        ++frames;
    }
    const double perFrame = 1e6 / static_cast<double>(frames);
    // Bullet's own step, averaged over every frame, those without a physics step included.
    state.counters["bullet_us_per_frame"] =
        (physics.SimulationSeconds() - simulationBefore) * perFrame;
    state.counters["raw_us_per_frame"] = rawSeconds * perFrame;
    state.counters["ratio_to_raw"] = frameSeconds / rawSeconds;
    state.counters["steps_per_frame"] =
        static_cast<double>(physics.StepCount() - stepsBefore) / static_cast<double>(frames);
    state.counters["units"] = static_cast<double>(field.LiveUnits().size());
    state.counters["pairs"] = BroadphasePairs(physics);
    state.counters["raw_pairs"] = raw.BroadphasePairs();
    state.counters["raw_touching"] = raw.Touching();
    benchmark::DoNotOptimize(raw.Sink());
}
BENCHMARK(BattleFrame)
    ->Arg(50)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->MinTime(2.0);
// The same frames wherever it runs, so that two builds of it time the same battle: the web
// figures (bench/web) run it compiled to WebAssembly and natively.
BENCHMARK(BattleFrame)
    ->Name("BattleFrameOf600")
    ->Arg(300)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

}  // namespace

namespace {

// A unit's life as the battle gives it, without the battle: made from the shipped template and
// dressed for its side as the wall makes one when a panel breaks, its first frame (its Start
// hooks, its bodies' entries in the physics world), then destroyed at the end of a frame as a
// dead unit goes. Each part is timed alone by the processor time it takes, per unit, over
// batches of units made and destroyed together (the time shown is a batch's); the wall is there
// but never breaks.
void SpawnUnit(benchmark::State& state) {
    constexpr int kBatch = 20;
    Engine::World world;
    Testing::Battlefield field(world,
                               {.board = {6, 5}, .vibration = false, .towerHealth = 1000000});
    world.GetRandom().Seed(9);
    world.Step(1.0f / 60.0f);
    const Vitrok::Manikin& original = *field.unitTemplate;
    std::vector<Engine::Ref<Vitrok::Manikin>> made;
    made.reserve(kBatch);
    double spawnSeconds = 0.0;
    double firstFrameSeconds = 0.0;
    double destroySeconds = 0.0;
    for (auto _ : state) {
        double started = Bench::ThreadSeconds();
        for (int i = 0; i < kBatch; ++i) {
            const bool player = i % 2 == 0;
            const Engine::Vector3 at(static_cast<float>(i % 5) * 1.5f - 3.0f, 0.0f,
                                     player ? -4.0f : 4.0f);
            made.push_back(
                world.Instantiate(original, at, original.GetTransform().LocalRotation()));
            made.back()->SetOwner(player ? E_Owner::player : E_Owner::bot);
        }
        const double spawned = Bench::ThreadSeconds();
        world.Step(1.0f / 60.0f);
        const double stepped = Bench::ThreadSeconds();
        for (const Engine::Ref<Vitrok::Manikin>& unit : made) {
            world.Destroy(unit->GetGameObject());
        }
        world.Step(1.0f / 60.0f);
        const double destroyed = Bench::ThreadSeconds();
        made.clear();
        spawnSeconds += spawned - started;
        firstFrameSeconds += stepped - spawned;
        destroySeconds += destroyed - stepped;
        state.SetIterationTime(destroyed - started);
    }
    const double perUnit = 1e6 / static_cast<double>(state.iterations() * kBatch);
    state.counters["spawn_us"] = spawnSeconds * perUnit;
    state.counters["first_frame_us"] = firstFrameSeconds * perUnit;
    state.counters["destroy_us"] = destroySeconds * perUnit;
}
BENCHMARK(SpawnUnit)->Unit(benchmark::kMicrosecond)->UseManualTime()->MinTime(1.0);

}  // namespace
