#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

enum class ForceMode {
    Force,           // mass × acceleration, over this physics step
    Impulse,         // mass × velocity change, at once
    VelocityChange,  // velocity change, at once, whatever the mass
};

namespace detail {
struct PhysicsEntry;
}

// A rigid body simulated with the first collider of its own object. Kinematic bodies follow
// their transform; dynamic ones move by forces and gravity and write their placement back.
class Rigidbody : public Component {
    ENGINE_COMPONENT("Rigidbody", Rigidbody, Component)

public:
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);
    float Mass() const { return _mass; }
    void SetMass(float mass);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    // Keeps the body upright: forces and contacts never turn it.
    bool FreezeRotation() const { return _freezeRotation; }
    void SetFreezeRotation(bool freeze);
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    // Of this body's colliders, its own and those that follow it.
    float Friction() const { return _friction; }
    void SetFriction(float friction);
    float Restitution() const { return _restitution; }
    void SetRestitution(float restitution);

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& velocity);
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    Vector3 Position() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    static void Describe(TypeBuilder<Rigidbody>& type);
    void Rebuild();

    float _mass = 1.0f;
    bool _isKinematic = false;
    bool _useGravity = true;
    bool _freezeRotation = false;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    float _friction = 0.6f;
    float _restitution = 0.1f;

    // Runtime: the motion of a body that is not simulated yet, handed over when it is.
    Vector3 _velocity{0.0f};
    Vector3 _angularVelocity{0.0f};
    Vector3 _pendingForce{0.0f};
    Vector3 _pendingTorque{0.0f};
    int _gravitySuspended = 0;     // jumps in progress drive the body themselves
    std::uint32_t _physicsId = 0;  // names the body in the pair rules
    detail::PhysicsEntry* _entry = nullptr;
};

}  // namespace Engine
