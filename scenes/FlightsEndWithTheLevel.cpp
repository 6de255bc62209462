#include "scenes/FlightsEndWithTheLevel.h"

#include "blocks/Block.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "level/LevelManager.h"

namespace Scenes {

void FlightsEndWithTheLevel::Describe(Engine::TypeBuilder<FlightsEndWithTheLevel>& /*type*/) {}

void FlightsEndWithTheLevel::OnEnable() {
    Vitrok::LevelManager::OnLevelEnd.Subscribe(*this, &FlightsEndWithTheLevel::LevelEnded);
}

void FlightsEndWithTheLevel::OnDisable() {
    Vitrok::LevelManager::OnLevelEnd.Unsubscribe(*this, &FlightsEndWithTheLevel::LevelEnded);
}

void FlightsEndWithTheLevel::LevelEnded(bool /*victory*/) {
    // Waiting blocks, previews and phantoms are kinematic; a launched one, and the debris its
    // chunks have become, fall under physics.
    for (const auto& block : GetWorld().FindObjectsOfType<Vitrok::Block>()) {
        const auto body = block->GetComponent<Engine::Rigidbody>();
        if (body && !body->IsKinematic()) {
            GetWorld().Destroy(block->GetGameObject());
        }
    }
}

}  // namespace Scenes
