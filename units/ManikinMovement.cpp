/*
 * Moves a unit by steering its rigid body's velocity towards an optional destination. MoveTo only
 * stores the point; FixedUpdate then sets velocity and facing in each physics step until the unit
 * is within _stopDistance, when it empties the destination and IsWalking turns false. StopMove
 * ends a walk early, while JumpTo hands the motion to the physics world. The body and collider are
 * used without a null test, so they must be wired before a unit walks, jumps or is switched.
 */
#include "units/ManikinMovement.h"

#include "engine/math/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "units/Manikin.h"

namespace Vitrok {

void ManikinMovement::Describe(Engine::TypeBuilder<ManikinMovement>& type) {
    type.Field("_moveSpeed", &ManikinMovement::_moveSpeed);
    type.Field("_stopDistance", &ManikinMovement::_stopDistance);
    type.Field("_animator", &ManikinMovement::_animator);
    type.Field("_manikin", &ManikinMovement::_manikin);
    type.Field("_rigi", &ManikinMovement::_rigi);
    type.Field("_collider", &ManikinMovement::_collider);
}

void ManikinMovement::UpdateReferences(bool /*sceneObject*/) {
    _animator = GetComponentInChildren<Engine::Animator>();
    _manikin = GetComponentInChildren<Manikin>();
    _rigi = GetComponentInChildren<Engine::Rigidbody>();
    _collider = GetComponentInChildren<Engine::Collider>();
}

void ManikinMovement::FixedUpdate() {
    if (!_destination) {
        return;
    }
    Engine::Rigidbody& body = *_rigi;
    const Engine::Vector3 position = GetTransform().Position();
    const Engine::Vector3 toDestination = *_destination - position;
    const float distance = glm::length(toDestination);
    // The unit vector is taken in three dimensions: a height difference slows the walk.
    const Engine::Vector3 direction = distance > 0.0f ? toDestination / distance : Engine::Vector3(0.0f);
    // The body keeps its own vertical speed, so a walk does not cancel a fall. With speed 1 and an
    // offset of (3, 4, 0) the distance is 5 and the horizontal speed 0.6.
    body.SetVelocity(Engine::Vector3(direction.x * _moveSpeed, body.Velocity().y, direction.z * _moveSpeed));
    LookAt(*_destination);
    if (distance <= _stopDistance) {
        _destination.reset();
    }
}

void ManikinMovement::LookAt(const Engine::Vector3& pos) {
    Engine::Transform& transform = GetTransform();
    const Engine::Vector3 level(pos.x, transform.Position().y, pos.z);
    // A point straight above or below gives no horizontal direction to face, so the current facing
    // is kept.
    if (glm::length(level - transform.Position()) > 1e-5f) {
        transform.LookAt(level);
    }
}

void ManikinMovement::Enable() {
    _rigi->SetKinematic(false);
    // Undoes both outcomes of Disable, the trigger flag and the switched-off collider, whichever
    // was used.
    _collider->SetTrigger(false);
    _collider->SetEnabled(true);
}

void ManikinMovement::Disable(bool disableCollider) {
    _rigi->SetKinematic(true);
    if (disableCollider) {
        _collider->SetEnabled(false);
    } else {
        _collider->SetTrigger(true);
    }
}

void ManikinMovement::StopMove() {
    _destination.reset();
    // Clears the vertical speed too, unlike a walking step.
    _rigi->SetVelocity(Engine::Vector3(0.0f));
}

void ManikinMovement::MoveTo(const Engine::Vector3& position) {
    _destination = position;
}

void ManikinMovement::JumpTo(const Engine::Vector3& position, float jumpHeight, float duration,
                             std::function<void()> callback) {
    GetWorld().GetPhysics().Jump(*_rigi, position, jumpHeight, 1, duration).OnComplete(std::move(callback)).SetOwner(*this);
}

}  // namespace Vitrok
