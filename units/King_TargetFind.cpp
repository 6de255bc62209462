/*
 * Keeps a list of enemy units from trigger contacts: entering adds, leaving removes, and reading
 * drops the gone.
 */
#include "units/King_TargetFind.h"

#include "engine/physics/Collider.h"
#include "units/Manikin.h"
#include "units/TargetList.h"

namespace Vitrok {

void King_TargetFind::Init(Brennock::UniversalSM::MonoStateMachine& stateMachine) {
    // The base goes first, because the next line reads the base's _stateMachine.
    BaseState::Init(stateMachine);
    _kingAI = _stateMachine.As<KingBrainAI>();
}

void King_TargetFind::OnTriggerEnter(Engine::Collider& other) {
    const Engine::Ref<Manikin> unit = other.GetComponent<Manikin>();
    // The side is compared once, on entry; colliders without a Manikin are ignored.
    if (!unit || unit->Owner == _kingAI->_king->Owner) {
        return;
    }
    ListTarget(_targets, *unit, *this, &King_TargetFind::RemoveTarget);
}

void King_TargetFind::OnTriggerExit(Engine::Collider& other) {
    if (const Engine::Ref<Manikin> unit = other.GetComponent<Manikin>()) {
        RemoveTarget(*unit);
    }
}

// Returns the live list, not a copy, so a later removal shows through the reference.
const std::vector<Engine::Ref<Manikin>>& King_TargetFind::Targets() {
    DropGoneTargets(_targets, *this, &King_TargetFind::RemoveTarget);
    return _targets;
}

void King_TargetFind::RemoveTarget(Manikin& man) {
    UnlistTarget(_targets, man, *this, &King_TargetFind::RemoveTarget);
}

}  // namespace Vitrok
