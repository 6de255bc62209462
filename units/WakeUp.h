#pragma once

#include "core/statemachine/BaseState.h"
#include "units/ManikinBrainAI.h"

namespace Vitrok {

// The unit's first state: it gets its physics and jumps 3 units ahead out of its panel.
class WakeUp : public Brennock::UniversalSM::BaseState {
    ENGINE_COMPONENT("Vitrok.WakeUp", WakeUp, Brennock::UniversalSM::BaseState)

public:
    void Init(Brennock::UniversalSM::MonoStateMachine& stateMachine) override;
    void StartState() override;

private:
    static void Describe(Engine::TypeBuilder<WakeUp>& type);
    void OnJumpEnd();

    float _jumpDuration = 0.5f;
    Engine::Ref<ManikinBrainAI> _manikinAI;
};

}  // namespace Vitrok
