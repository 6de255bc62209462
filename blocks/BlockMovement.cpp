/*
 * Launches a block through its rigidbody, by a scripted jump or a physics impulse, and starts the
 * growth of its transform in the same call. The jump is registered on the body and the growth on
 * the transform, which lets CancelTween end them differently.
 */
#include "blocks/BlockMovement.h"

#include "engine/math/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Tweens.h"

namespace Vitrok {

namespace {
constexpr float kJumpHeight = 3.0f;
}

void BlockMovement::Describe(Engine::TypeBuilder<BlockMovement>& type) {
    type.Field("_scaleMultiplier", &BlockMovement::_scaleMultiplier);
    type.Field("_scaleSpeed", &BlockMovement::_scaleSpeed);
    type.Field("_rigi", &BlockMovement::_rigi);
}

void BlockMovement::UpdateReferences(bool /*sceneObject*/) {
    _rigi = GetComponentInChildren<Engine::Rigidbody>();
}

void BlockMovement::PushToPos(const Engine::Vector3& targetPos) {
    Engine::Rigidbody& body = *_rigi;
    body.SetKinematic(false);
    // _scaleSpeed serves as the duration of the jump and of the growth, so both end together and a
    // larger value makes the launch slower.
    GetWorld().GetPhysics().Jump(body, targetPos, kJumpHeight, 1, _scaleSpeed).SetOwner(*this);
    Grow();
}

void BlockMovement::Push(const Engine::Vector3& force) {
    Engine::Rigidbody& body = *_rigi;
    body.SetKinematic(false);
    body.AddForce(force, Engine::ForceMode::Impulse);
    Grow();
}

void BlockMovement::Grow() {
    GetWorld().GetTweens().ScaleTo(GetTransform(), _scaleMultiplier, _scaleSpeed).SetOwner(*this);
}

void BlockMovement::CancelTween() {
    Engine::Tweens& tweens = GetWorld().GetTweens();
    tweens.Kill(*_rigi, false);
    // Unlike the jump, the growth is completed, so a block stopped halfway still has its full
    // size.
    tweens.Kill(GetTransform(), true);
}

}  // namespace Vitrok
