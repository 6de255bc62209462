/*
 * Keeps the enemies within a unit's reach and switches its brain to fighting when one arrives.
 * Trigger events add and remove entries, and a listed unit's death removes it through the same
 * RemoveTarget.
 */
#include "units/TargetFinder.h"

#include "engine/physics/Collider.h"
#include "units/MainTower.h"
#include "units/Manikin.h"
#include "units/TargetList.h"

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
        // Listed before the state is left, so the target is already there when fighting starts.
        ListTarget(_targets, *unit, *this, &TargetFinder::RemoveTarget);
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
        // No side test is needed: a unit of the own side was not listed, and removing it does
        // nothing.
        RemoveTarget(*unit);
        return;
    }
    if (other.GetComponent<MainTower>()) {
        _towerTarget = nullptr;
    }
}

void TargetFinder::RemoveTarget(Manikin& man) {
    UnlistTarget(_targets, man, *this, &TargetFinder::RemoveTarget);
}

}  // namespace Vitrok
