#pragma once

#include "core/INeedReference.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"

namespace Vitrok {

// Moves a launched block to its target on a jump arc while it grows to its full size.
class BlockMovement : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.BlockMovement", BlockMovement, Engine::Component)

public:
    void UpdateReferences(bool sceneObject) override;

    float GetScaleMultiplier() const { return _scaleMultiplier; }
    // One jump of height 3 to `targetPos` over the launch time, growing all the way.
    void PushToPos(const Engine::Vector3& targetPos);
    // A launch by physics alone: one impulse, then the same growth.
    void Push(const Engine::Vector3& force);
    // Stops the jump where the block is and finishes the growth at once.
    void CancelTween();

private:
    static void Describe(Engine::TypeBuilder<BlockMovement>& type);
    void Grow();

    float _scaleMultiplier = 2.0f;
    float _scaleSpeed = 1.0f;
    Engine::Ref<Engine::Rigidbody> _rigi;
};

}  // namespace Vitrok
