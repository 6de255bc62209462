/*
 * Times two engine operations in isolation: stepping a world full of components that each have a
 * frame hook, and copying a template whose components point back into its own tree. Both build
 * their world before the timed loop, so setup is not counted. The two component types are minimal
 * loads, one a hook that only counts, the other a set of registered fields.
 */
#include <benchmark/benchmark.h>

#include "engine/reflection/TypeBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

class Ticker : public Engine::Component {
    ENGINE_COMPONENT("Bench.Ticker", Ticker, Engine::Component)

public:
    int ticks = 0;

protected:
    void Update() override { ++ticks; }
};

class Linked : public Engine::Component {
    ENGINE_COMPONENT("Bench.Linked", Linked, Engine::Component)

public:
    Engine::Ref<Engine::Transform> target;
    float speed = 1.0f;
    int count = 3;

private:
    static void Describe(Engine::TypeBuilder<Linked>& type) {
        type.Field("target", &Linked::target);
        type.Field("speed", &Linked::speed);
        type.Field("count", &Linked::count);
    }
};

// The engine's cost of one frame step over many frame hooks, per hook.
void FrameStepOverComponents(benchmark::State& state) {
    Engine::World world;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        world.CreateObject("Ticker").AddComponent<Ticker>();
    }
    // A first step outside the loop, so that whatever the new components need only once is not
    // measured.
    world.Step(0.0f);
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
    }
    // Hooks per second: its inverse is the engine's cost per hook.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(FrameStepOverComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A template of 50 objects, each with a renderer and a component referring into the tree.
void CopyTemplate(benchmark::State& state) {
    Engine::World world;
    Engine::GameObject& stored = world.CreateTemplate("Character");
    auto material = std::make_shared<Engine::Material>("Toon");
    Engine::Transform* parent = &stored.GetTransform();
    // Starts at 1 because the root is the first of the 50. Parts 1 to 6 hang one below the other,
    // part 7 starts again under the root, and so on, giving both depth and breadth.
    for (int i = 1; i < 50; ++i) {
        Engine::GameObject& part = world.CreateObject("Part", i % 7 == 0 ? &stored.GetTransform() : parent);
        part.AddComponent<Engine::Renderer>().SetSharedMaterials({material});
        part.AddComponent<Linked>().target = stored.GetTransform();
        parent = &part.GetTransform();
    }
    for (auto _ : state) {
        Engine::GameObject& copy = world.Instantiate(stored);
        benchmark::DoNotOptimize(&copy);
        // Each copy is removed off the clock, so the world does not grow from one iteration to the
        // next.
        state.PauseTiming();
        world.Destroy(copy);
        world.Step(0.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(CopyTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
