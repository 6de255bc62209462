#pragma once

#include <string>

#include "core/INeedReference.h"
#include "core/Owner.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"

namespace Vitrok {

// The king on a tower: plays his victory or defeat animation when a level ends, until the
// towers are reset. His striking is his brain's business.
class King : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.King", King, Engine::Component)

public:
    E_Owner Owner = E_Owner::neutral;
    Engine::Ref<Engine::Animator> _animator;

    void UpdateReferences(bool sceneObject) override;
    void LevelEnded(bool victory);
    // `victory` is the player's result: his own side's result decides his animation.
    void PlayAnimation(bool victory);
    // Back to idle, once, after a level end.
    void Reset();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Describe(Engine::TypeBuilder<King>& type);

    bool _isLevelEnded = false;
    std::string _victoryTrigger;
    std::string _defeatTrigger;
    std::string _idleTrigger;
};

}  // namespace Vitrok
