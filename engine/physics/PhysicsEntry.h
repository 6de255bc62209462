#pragma once

// Private to the physics layer: the Bullet side of bodies and colliders.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>

#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace Engine::detail {

// One object in the Bullet world: a rigid body (with its first collider, or none), or a collider
// that follows a body of an ancestor, or a static collider.
struct PhysicsEntry {
    enum class Kind { Static, Follower, Kinematic, Dynamic };

    Kind kind = Kind::Static;
    std::uint64_t serial = 0;  // never reused within a physics world
    bool gone = false;         // out of the simulation, dropped at the next compaction
    Ref<GameObject> object;
    const GameObject* owner = nullptr;  // the same, as the key it is filed under while it lives
    Collider* collider = nullptr;       // dropped with the entry before the collider can go
    Ref<Rigidbody> body;                // own body, or the body followed
    bool ownsBody = false;

    std::unique_ptr<btCollisionShape> shape;
    Vector3 center{0.0f};  // the shape's centre in the object's unscaled local space
    int layer = 0;         // the layer the broadphase filters with
    std::unique_ptr<btCollisionObject> bullet;
    Vector3 appliedScale{1.0f};
    std::uint64_t syncedStamp = 0;
    int depth = 0;

    // What the pair rules read is copied onto the Bullet object itself once a step: they run
    // for every pair whose bounds overlap, many times an entry, and no game code runs inside a
    // step. Its user index holds these bits, the second index the body it moves with (0 for
    // none), the third the collider's id (0 for none).
    enum RuleBits : int {
        kCollides = 1,  // has its collider
        kTrigger = 2,
        kDynamic = 4,  // moved by forces: its own body, or the body it follows
        kHasBody = 8,
        kSphere = 16,
        kBox = 32,
    };

    btRigidBody* Rigid() const { return btRigidBody::upcast(bullet.get()); }
    bool HasBody() const { return kind != Kind::Static; }
    // Whether this side counts as moved by forces: its own body, or the body it follows.
    bool IsDynamic() const { return body && !body->IsKinematic(); }
};

inline btVector3 ToBullet(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBullet(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

}  // namespace Engine::detail
