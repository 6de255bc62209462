/*
 * Runs a unit's striking as a repeating timer between StartState and StopState. Each beat picks
 * one target from what the TargetFinder holds, turns the unit to it and deals the damage. A beat
 * that finds neither unit nor tower leaves the state.
 */
#include "units/Fight.h"

#include "engine/platform/Random.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "units/MainTower.h"
#include "units/Manikin.h"
#include "units/ManikinMovement.h"
#include "units/TargetList.h"

namespace Vitrok {

namespace {
constexpr int kToRun = 0;
}

void Fight::Describe(Engine::TypeBuilder<Fight>& type) {
    type.Field("_attackCD", &Fight::_attackCD);
    type.Field("_damage", &Fight::_damage);
    type.Field("_targetFinder", &Fight::_targetFinder);
}

void Fight::StartState() {
    _manikinAI = _stateMachine.As<ManikinBrainAI>();
    ManikinBrainAI& brain = *_manikinAI;
    brain._animator()->SetTrigger("Attack");
    brain._movement->StopMove();
    // The first strike comes one full interval after the state starts, 3 s by default. StopState
    // cancels by this same name.
    InvokeRepeating("TryAttack", _attackCD, _attackCD, &Fight::TryAttack);
}

void Fight::StopState() {
    CancelInvoke("TryAttack");
}

void Fight::TryAttack() {
    TargetFinder& finder = *_targetFinder;
    ManikinMovement& movement = *_manikinAI->_movement;
    // Gone units are dropped before the count is taken, so the pick below can be dereferenced.
    DropGoneTargets(finder._targets, finder, &TargetFinder::RemoveTarget);
    const int count = static_cast<int>(finder._targets.size());
    if (count >= 1) {
        const int pick = GetWorld().GetRandom().Range(0, count);
        Manikin& target = *Engine::At(finder._targets, pick, "targets of '" + Name() + "'");
        movement.LookAt(target.GetTransform().Position());
        Attack(target);
        return;
    }
    // Reached when no unit is listed, so a tower in reach is spared while enemy units remain.
    if (MainTower* tower = finder._towerTarget.Get()) {
        movement.LookAt(tower->GetTransform().Position());
        Attack(*tower);
        return;
    }
    ExitState(kToRun);
}

void Fight::Attack(IDamagable& target) {
    target.DealDamage(_damage);
}

}  // namespace Vitrok
