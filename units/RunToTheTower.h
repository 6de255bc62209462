/*
 * Declares a brain state that starts a run on entry and ends its animation on exit.
 */
#pragma once

#include "core/statemachine/BaseState.h"
#include "units/ManikinBrainAI.h"

namespace Vitrok {

// Runs towards the enemy side's tower.
class RunToTheTower : public Brennock::UniversalSM::BaseState {
    ENGINE_COMPONENT("Vitrok.RunToTheTower", RunToTheTower, Brennock::UniversalSM::BaseState)

public:
    void Init(Brennock::UniversalSM::MonoStateMachine& stateMachine) override;
    void StartState() override;
    void StopState() override;

private:
    // Set by Init, which must therefore run before StartState and StopState.
    Engine::Ref<ManikinBrainAI> _manikinAI;
};

}  // namespace Vitrok
