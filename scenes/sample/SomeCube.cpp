/*
 * Copies a cube's placement and motion into its snapshot data and back. Saving and loading mirror
 * each other and both treat the rigid body as optional; without one, the saved velocities keep
 * their initial values.
 */
#include "scenes/sample/SomeCube.h"

#include "engine/physics/Rigidbody.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace Stowhold {

void SomeCube::Describe(Engine::TypeBuilder<SomeCube>& /*type*/) {}

std::shared_ptr<BinaryObject> SomeCube::GetSaveData() {
    auto data = std::make_shared<MySaveData>();
    data->transform.From(GetTransform());
    if (const Engine::Ref<Engine::Rigidbody> body = GetComponent<Engine::Rigidbody>()) {
        data->velocity.Set(body->Velocity());
        data->angularVelocity.Set(body->AngularVelocity());
    }
    return data;
}

void SomeCube::Load(const std::shared_ptr<BinaryObject>& o) {
    // A dynamic_cast of a null pointer gives null, so this one test covers both missing data and
    // data of another type.
    const auto* data = dynamic_cast<const MySaveData*>(o.get());
    if (!data) {
        return;
    }
    data->transform.To(GetTransform());
    if (const Engine::Ref<Engine::Rigidbody> body = GetComponent<Engine::Rigidbody>()) {
        body->SetVelocity(data->velocity.Get());
        body->SetAngularVelocity(data->angularVelocity.Get());
    }
}

}  // namespace Stowhold
