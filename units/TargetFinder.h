#pragma once

#include <vector>

#include "core/statemachine/BaseState.h"
#include "units/ManikinBrainAI.h"

namespace Vitrok {

class Manikin;
class MainTower;

// The unit's reach, a trigger volume that works whatever state is current: enemy units and
// towers entering it switch the brain to fighting.
class TargetFinder : public Brennock::UniversalSM::BaseState {
    ENGINE_COMPONENT("Vitrok.TargetFinder", TargetFinder, Brennock::UniversalSM::BaseState)

public:
    // Enemy units in reach, in order of arrival; one may stand in it more than once.
    std::vector<Engine::Ref<Manikin>> _targets;
    Engine::Ref<MainTower> _towerTarget;

    void Init(Brennock::UniversalSM::MonoStateMachine& stateMachine) override;
    void RemoveTarget(Manikin& man);

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    Engine::Ref<ManikinBrainAI> _brainAI;
};

}  // namespace Vitrok
