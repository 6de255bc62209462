#include <benchmark/benchmark.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/reflection/FieldAccess.h"
#include "tests/support/Battlefield.h"
#include "units/ManikinStats.h"

namespace {

// One 60 Hz frame with 300 units fighting between the two towers.
void BattleFrame(benchmark::State& state) {
    Engine::World world;
    Testing::Battlefield field(world, {.board = {6, 5}, .vibration = false, .towerHealth = 1000000});
    world.GetRandom().Seed(9);
    Engine::Random& random = world.GetRandom();
    for (int i = 0; i < 300; ++i) {
        const bool player = i % 2 == 0;
        const Engine::Vector3 at(random.Range(-8.0f, 8.0f), 0.0f, player ? random.Range(-6.0f, -1.0f) : random.Range(1.0f, 6.0f));
        const Engine::Ref<Vitrok::Manikin> unit = world.Instantiate(*field.unitTemplate, at, Engine::IdentityRotation());
        unit->SetOwner(player ? E_Owner::player : E_Owner::bot);
        // Long-lived, so that the count stays at 300 for the whole measurement.
        Engine::SetField(*unit->GetComponent<Vitrok::ManikinStats>(), "_health", 1000000);
    }
    // Let them jump out, run and meet.
    for (int i = 0; i < 180; ++i) {
        world.Step(1.0f / 60.0f);
    }
    Engine::PhysicsWorld& physics = world.GetPhysics();
    double simulation = 0.0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        simulation += physics.LastSimulationSeconds();
        ++frames;
    }
    state.counters["bullet_us_per_frame"] = simulation / static_cast<double>(frames) * 1e6;
    state.counters["units"] = static_cast<double>(field.LiveUnits().size());
}
BENCHMARK(BattleFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
