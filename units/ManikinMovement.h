#pragma once

#include <functional>
#include <optional>

#include "core/INeedReference.h"
#include "engine/animation/Animator.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"

namespace Vitrok {

class Manikin;

// How a unit moves: walks towards a point in the physics step, turns about the vertical axis,
// jumps along an arc, and switches its physics on and off.
class ManikinMovement : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.ManikinMovement", ManikinMovement, Engine::Component)

public:
    void UpdateReferences(bool sceneObject) override;

    // Faces (pos.x, own height, pos.z).
    void LookAt(const Engine::Vector3& pos);
    // A solid, switched-on collider on a body that falls and can be pushed.
    void Enable();
    // A kinematic body; the collider off, or a trigger when `disableCollider` is false.
    void Disable(bool disableCollider);
    void StopMove();
    // Walks there from the next physics step on.
    void MoveTo(const Engine::Vector3& position);
    void JumpTo(const Engine::Vector3& position, float jumpHeight, float duration, std::function<void()> callback);

    bool IsWalking() const { return _destination.has_value(); }

protected:
    void FixedUpdate() override;

private:
    static void Describe(Engine::TypeBuilder<ManikinMovement>& type);

    float _moveSpeed = 1.0f;
    float _stopDistance = 0.1f;
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Manikin> _manikin;
    Engine::Ref<Engine::Rigidbody> _rigi;
    Engine::Ref<Engine::Collider> _collider;
    std::optional<Engine::Vector3> _destination;  // runtime
};

}  // namespace Vitrok
