#pragma once

#include <optional>

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"

namespace Engine {

class Collider;
class GameObject;

// What a collision entry tells the components of one side about the other.
struct Collision {
    Ref<Collider> collider;  // the other side
    Vector3 point{0.0f};     // a contact point in world space
    Vector3 relativeVelocity{0.0f};

    GameObject& GetGameObject() const;
};

// The first thing a line cast met.
struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
};

}  // namespace Engine
