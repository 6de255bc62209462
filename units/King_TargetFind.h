#pragma once

#include <vector>

#include "core/statemachine/BaseState.h"
#include "units/KingBrainAI.h"

namespace Vitrok {

class Manikin;

// The king's reach: keeps the enemy units inside it, whatever state runs.
class King_TargetFind : public Brennock::UniversalSM::BaseState {
    ENGINE_COMPONENT("Vitrok.King_TargetFind", King_TargetFind, Brennock::UniversalSM::BaseState)

public:
    std::vector<Engine::Ref<Manikin>> _targets;

    void Init(Brennock::UniversalSM::MonoStateMachine& stateMachine) override;
    void RemoveTarget(Manikin& man);
    // The listed units that are still there: the gone are dropped first.
    const std::vector<Engine::Ref<Manikin>>& Targets();

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    Engine::Ref<KingBrainAI> _kingAI;
};

}  // namespace Vitrok
