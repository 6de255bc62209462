/*
 * Saves an enemy's placement and health, and restores them from either of two data forms. Saving
 * produces only the newer form, so an enemy loaded from the older one gets its health written at
 * the next save.
 */
#include "scenes/sample/SomeEnemy.h"

#include "engine/platform/Log.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Stowhold {

namespace {
// What an enemy restored from the older data form has, which holds no health.
constexpr float kHealthOfOlderForm = 99.0f;
}  // namespace

void SomeEnemy::Describe(Engine::TypeBuilder<SomeEnemy>& type) {
    type.Field("health", &SomeEnemy::health).Public();
}

std::shared_ptr<BinaryObject> SomeEnemy::GetSaveData() {
    auto data = std::make_shared<MySaveData02>();
    data->transform.From(GetTransform());
    data->health = health;
    return data;
}

void SomeEnemy::Load(const std::shared_ptr<BinaryObject>& o) {
    if (!o) {
        return;
    }
    // Neither form derives from the other, so the order of these tests does not matter. Null has
    // returned above, which leaves only foreign types for the last branch.
    if (const auto* older = dynamic_cast<const MySaveData*>(o.get())) {
        older->transform.To(GetTransform());
        health = kHealthOfOlderForm;
    } else if (const auto* current = dynamic_cast<const MySaveData02*>(o.get())) {
        current->transform.To(GetTransform());
        health = current->health;
    } else {
        GetWorld().GetLog().Error("Heeeeelp!!");
    }
}

}  // namespace Stowhold
