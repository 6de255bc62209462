/*
 * Turns three buttons into actions on the sample's physics objects. Inc only moves an index. Force
 * looks the enemies up anew at each press and reduces the index by their current number, so the
 * index needs no correction when that number changes. AddCube passes the request on to the
 * spawner.
 */
#include "scenes/sample/PushMe.h"

#include <limits>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Random.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/World.h"
#include "scenes/sample/SampleButtons.h"
#include "scenes/sample/SomeEnemy.h"
#include "scenes/sample/SomeSpawner.h"

namespace Stowhold {

void PushMe::Describe(Engine::TypeBuilder<PushMe>& type) {
    type.Field("amount", &PushMe::amount).Public();
    type.Field("torqueAmount", &PushMe::torqueAmount).Public();
}

void PushMe::Start() {
    SampleButton(*this, "SaveLoadTest/Next").Bind<&PushMe::Inc>(*this);
    SampleButton(*this, "SaveLoadTest/Force").Bind<&PushMe::Force>(*this);
    SampleButton(*this, "SaveLoadTest/Add").Bind<&PushMe::AddCube>(*this);
}

void PushMe::Inc() {
    // Wraps to 0 at the top instead of overflowing; Force takes it modulo the count anyway.
    curIndex = curIndex == std::numeric_limits<int>::max() ? 0 : curIndex + 1;
}

void PushMe::Force() {
    const std::vector<Engine::Ref<SomeEnemy>> enemies = GetWorld().FindObjectsOfType<SomeEnemy>();
    if (enemies.empty()) {
        return;
    }
    // With three enemies a curIndex of 4 picks element 1. The empty check above keeps the divisor
    // from being zero, and curIndex is never negative, so the cast keeps its value.
    const SomeEnemy& enemy = *enemies[static_cast<std::size_t>(curIndex) % enemies.size()];
    const Engine::Ref<Engine::Rigidbody> body = enemy.GetComponent<Engine::Rigidbody>();
    if (!body) {
        return;
    }
    Engine::Random& random = GetWorld().GetRandom();
    // Each draw is a statement of its own because C++ leaves the evaluation order of function
    // arguments open; written inside the vector, r1 and r2 could swap.
    const float r1 = random.Range(-1.0f, 1.0f);
    const float r2 = random.Range(-1.0f, 1.0f);
    body->AddForce(amount * (Engine::kUp + Engine::Vector3(r1, 0.0f, r2)),
                   Engine::ForceMode::VelocityChange);
    const float r3 = random.Range(-1.0f, 1.0f);
    const float r4 = random.Range(-1.0f, 1.0f);
    const float r5 = random.Range(-1.0f, 1.0f);
    body->AddTorque(torqueAmount * Engine::Vector3(r3, r4, r5), Engine::ForceMode::Force);
}

void PushMe::AddCube() {
    if (const Engine::Ref<SomeSpawner> spawner = GetWorld().FindObjectOfType<SomeSpawner>()) {
        spawner->Spawn();
    }
}

}  // namespace Stowhold
