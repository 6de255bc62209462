#include <benchmark/benchmark.h>

#include "engine/physics/PhysicsWorld.h"
#include "tests/support/Battlefield.h"

namespace {

// One 60 Hz frame of a 10 × 8 wall with 20 blocks in flight: physics step plus hooks.
void WallFrameWithBlocksInFlight(benchmark::State& state) {
    Engine::World world;
    Testing::Battlefield field(world, {.board = {10, 8}, .wallOrigin = {-9, 1.5f, 0}, .vibration = false});
    world.GetRandom().Seed(5);
    Engine::PhysicsWorld& physics = world.GetPhysics();
    const auto launch = [&] {
        for (int i = 0; i < 20; ++i) {
            const Engine::Ref<GlassPanel> target = field.wall->FindTargetFor(i % 2 ? E_Owner::bot : E_Owner::player);
            const Engine::Vector3 from(world.GetRandom().Range(-8.0f, 8.0f), 1.0f, i % 2 ? 10.0f : -10.0f);
            auto block = world.Instantiate(*field.blocks[static_cast<std::size_t>(i) % field.blocks.size()], from,
                                           Engine::IdentityRotation());
            block->Init(i % 2 ? E_Owner::bot : E_Owner::player);
            block->PushToPos(from, target->GetTransform().Position());
        }
    };
    double simulation = 0.0;
    int frame = 0;
    for (auto _ : state) {
        if (frame % 60 == 0) {
            state.PauseTiming();
            launch();
            state.ResumeTiming();
        }
        world.Step(1.0f / 60.0f);
        simulation += physics.LastSimulationSeconds();
        ++frame;
    }
    // Bullet's own step, per frame (a 60 Hz frame holds 0 or 1 physics steps of 0.02 s).
    state.counters["bullet_us_per_frame"] = simulation / static_cast<double>(frame) * 1e6;
    state.counters["bodies"] = static_cast<double>(physics.BodyCount());
}
BENCHMARK(WallFrameWithBlocksInFlight)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
