#include "units/King_TargetFind.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "units/Manikin.h"

namespace Vitrok {

void King_TargetFind::Init(Brennock::UniversalSM::MonoStateMachine& stateMachine) {
    BaseState::Init(stateMachine);
    _kingAI = _stateMachine.As<KingBrainAI>();
}

void King_TargetFind::OnTriggerEnter(Engine::Collider& other) {
    const Engine::Ref<Manikin> unit = other.GetComponent<Manikin>();
    if (!unit || unit->Owner == _kingAI->_king->Owner) {
        return;
    }
    _targets.push_back(unit);
    unit->OnKill.Subscribe(*this, &King_TargetFind::RemoveTarget);
}

void King_TargetFind::OnTriggerExit(Engine::Collider& other) {
    if (const Engine::Ref<Manikin> unit = other.GetComponent<Manikin>()) {
        RemoveTarget(*unit);
    }
}

void King_TargetFind::RemoveTarget(Manikin& man) {
    const auto found = std::find_if(_targets.begin(), _targets.end(),
                                    [&man](const Engine::Ref<Manikin>& target) { return target.Get() == &man; });
    if (found == _targets.end()) {
        return;
    }
    _targets.erase(found);
    man.OnKill.Unsubscribe(*this, &King_TargetFind::RemoveTarget);
}

}  // namespace Vitrok
