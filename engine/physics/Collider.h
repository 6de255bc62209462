#pragma once

#include <cstdint>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {

class Rigidbody;
namespace detail {
struct PhysicsEntry;
}

// The shape a collider stands for, in its object's local space before scaling.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vector3 center{0.0f};
    Vector3 size{1.0f};   // box
    float radius = 0.5f;  // sphere, capsule
    float height = 2.0f;  // capsule, caps included, along y
};

// A collision volume on a scene object. It collides as a solid, or as a trigger volume that only
// reports overlaps. It is simulated with the rigid body on its own object when there is one;
// under a body's object it follows that body; otherwise it is static. A disabled collider
// touches nothing. Its layer is its scene object's.
class Collider : public Component {
    ENGINE_COMPONENT("Collider", Collider, Component)

public:
    bool Enabled() const { return _colliderEnabled; }
    void SetEnabled(bool enabled);
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);

    // The rigid body on this object, or else on the nearest ancestor that has one.
    Ref<Rigidbody> AttachedRigidbody() const;

    virtual ColliderShape Shape() const = 0;

protected:
    Collider() = default;
    void OnEnable() override;
    void OnDisable() override;
    // Shape data changed: rebuild before the next physics step.
    void Reshape();

private:
    friend class PhysicsWorld;
    static void Describe(TypeBuilder<Collider>& type);

    bool _colliderEnabled = true;
    bool _isTrigger = false;
    std::uint32_t _physicsId = 0;  // runtime: names the collider in the touching pairs
};

class BoxCollider : public Collider {
    ENGINE_COMPONENT("BoxCollider", BoxCollider, Collider)

public:
    const Vector3& Center() const { return _center; }
    const Vector3& Size() const { return _size; }
    void SetCenter(const Vector3& center);
    void SetSize(const Vector3& size);
    ColliderShape Shape() const override;

private:
    static void Describe(TypeBuilder<BoxCollider>& type);

    Vector3 _center{0.0f};
    Vector3 _size{1.0f};
};

class SphereCollider : public Collider {
    ENGINE_COMPONENT("SphereCollider", SphereCollider, Collider)

public:
    float Radius() const { return _radius; }
    void SetCenter(const Vector3& center);
    void SetRadius(float radius);
    ColliderShape Shape() const override;

private:
    static void Describe(TypeBuilder<SphereCollider>& type);

    Vector3 _center{0.0f};
    float _radius = 0.5f;
};

class CapsuleCollider : public Collider {
    ENGINE_COMPONENT("CapsuleCollider", CapsuleCollider, Collider)

public:
    void SetCenter(const Vector3& center);
    void SetRadius(float radius);
    void SetHeight(float height);
    ColliderShape Shape() const override;

private:
    static void Describe(TypeBuilder<CapsuleCollider>& type);

    Vector3 _center{0.0f};
    float _radius = 0.5f;
    float _height = 2.0f;
};

}  // namespace Engine
