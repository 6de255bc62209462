#pragma once

#include "core/statemachine/MonoStateMachine.h"
#include "engine/animation/Animator.h"

namespace Vitrok {

class Manikin;
class ManikinMovement;

// A unit's brain: jump out of the wall, run to the enemy tower, strike what comes in reach.
class ManikinBrainAI : public Brennock::UniversalSM::MonoStateMachine {
    ENGINE_COMPONENT("Vitrok.ManikinBrainAI", ManikinBrainAI, Brennock::UniversalSM::MonoStateMachine)

public:
    Engine::Ref<ManikinMovement> _movement;
    Engine::Ref<Manikin> _manikin;

    // The unit's current animation controller: it follows the skin worn.
    Engine::Ref<Engine::Animator> _animator() const;

private:
    static void Describe(Engine::TypeBuilder<ManikinBrainAI>& type);
};

}  // namespace Vitrok
