#include "units/TargetFinder.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "units/MainTower.h"
#include "units/Manikin.h"

namespace Vitrok {

namespace {
constexpr int kToFight = 1;
}

void TargetFinder::Init(Brennock::UniversalSM::MonoStateMachine& stateMachine) {
    BaseState::Init(stateMachine);
    _brainAI = _stateMachine.As<ManikinBrainAI>();
}

void TargetFinder::OnTriggerEnter(Engine::Collider& other) {
    if (const Engine::Ref<Manikin> unit = other.GetComponent<Manikin>()) {
        if (unit->Owner == _brainAI->_manikin->Owner) {
            return;
        }
        _targets.push_back(unit);
        unit->OnKill.Subscribe(*this, &TargetFinder::RemoveTarget);
        ExitState(kToFight);
        return;
    }
    if (const Engine::Ref<MainTower> tower = other.GetComponent<MainTower>()) {
        _towerTarget = tower;
        ExitState(kToFight);
    }
}

void TargetFinder::OnTriggerExit(Engine::Collider& other) {
    if (const Engine::Ref<Manikin> unit = other.GetComponent<Manikin>()) {
        RemoveTarget(*unit);
        return;
    }
    if (other.GetComponent<MainTower>()) {
        _towerTarget = nullptr;
    }
}

void TargetFinder::RemoveTarget(Manikin& man) {
    const auto found = std::find_if(_targets.begin(), _targets.end(),
                                    [&man](const Engine::Ref<Manikin>& target) { return target.Get() == &man; });
    if (found == _targets.end()) {
        return;
    }
    _targets.erase(found);
    man.OnKill.Unsubscribe(*this, &TargetFinder::RemoveTarget);
}

}  // namespace Vitrok
