/*
 * Finds the other side's object through its collider, which must still be alive.
 */
#include "engine/physics/Collision.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

namespace Engine {

GameObject& Collision::GetGameObject() const {
    return collider->GetGameObject();
}

}  // namespace Engine
