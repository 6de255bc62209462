/*
 * Drops cubes copied from a template, once by itself after the start and again whenever Spawn is
 * called. Only the automatic drop looks at alreadySpawned, the one value kept in snapshots; direct
 * calls to Spawn neither read nor set it.
 */
#include "scenes/sample/SomeSpawner.h"

#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Random.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Sequence.h"

namespace Stowhold {

namespace {
constexpr float kThrowStrength = 2.0f;
}  // namespace

void SomeSpawner::Describe(Engine::TypeBuilder<SomeSpawner>& type) {
    type.Field("template", &SomeSpawner::template_).Public();
}

void SomeSpawner::Start() {
    StartCoroutine(CoSpawn());
}

Engine::Sequence SomeSpawner::CoSpawn() {
    // A Load that arrives during this wait can still set alreadySpawned and so hold back the drop.
    co_await Engine::NextFrame();
    if (!alreadySpawned) {
        Spawn();
        alreadySpawned = true;
    }
}

void SomeSpawner::Spawn() {
    const Engine::GameObject& original = *template_;
    Engine::World& world = GetWorld();
    Engine::GameObject& copy =
        world.Instantiate(original, GetTransform().Position(), original.GetTransform().Rotation());
    copy.SetName("Spawned" + original.Name());
    Engine::Random& random = world.GetRandom();
    const float r1 = random.Range(-1.0f, 1.0f);
    const float r2 = random.Range(-1.0f, 1.0f);
    const Engine::Vector3 change = kThrowStrength * (Engine::kUp + Engine::Vector3(r1, 0.0f, r2));
    // The template needs a rigid body on its root object, as the result is used without a check.
    // With r1 = 0.5 and r2 = -1 the change is (1, 2, -2).
    copy.GetComponent<Engine::Rigidbody>()->AddForce(change, Engine::ForceMode::VelocityChange);
}

std::shared_ptr<BinaryObject> SomeSpawner::GetSaveData() {
    auto data = std::make_shared<MySaveData>();
    data->alreadySpawned = alreadySpawned;
    return data;
}

void SomeSpawner::Load(const std::shared_ptr<BinaryObject>& o) {
    if (const auto* data = dynamic_cast<const MySaveData*>(o.get())) {
        alreadySpawned = data->alreadySpawned;
    }
}

}  // namespace Stowhold
