/*
 * Strikes on a repeating timer whose interval follows the king upgrade. StartState sets the beat,
 * and the level and load events restart it if the interval has changed. Each beat takes a random
 * unit from King_TargetFind, and an empty reach just lets the beat pass.
 */
#include "units/King_Attack.h"

#include "engine/platform/Random.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/World.h"
#include "meta/KingUpgrade.h"
#include "meta/PlayerStats.h"
#include "meta/SaveSystem.h"
#include "units/Manikin.h"

namespace Vitrok {

void King_Attack::Describe(Engine::TypeBuilder<King_Attack>& type) {
    type.Field("_attackCD", &King_Attack::_attackCD);
    type.Field("_damage", &King_Attack::_damage);
    type.Field("_targetFinder", &King_Attack::_targetFinder);
    type.Field("_upgrade", &King_Attack::_upgrade);
}

void King_Attack::OnEnable() {
    PlayerStats::OnKingLevelChange.Subscribe(*this, &King_Attack::KingLevelChanged);
    SaveSystem::OnEndLoad.Subscribe(*this, &King_Attack::FollowKingLevel);
}

void King_Attack::OnDisable() {
    PlayerStats::OnKingLevelChange.Unsubscribe(*this, &King_Attack::KingLevelChanged);
    SaveSystem::OnEndLoad.Unsubscribe(*this, &King_Attack::FollowKingLevel);
}

float King_Attack::CurrentInterval() const {
    // The bonus is a multiplier on the interval, so smaller is faster: 3.0 s with a factor of 0.8
    // gives 2.4 s. Without an upgrade the factor is 1.
    const float factor = _upgrade ? _upgrade->GetBonusSpeed() : 1.0f;
    return _attackCD * factor;
}

void King_Attack::StartState() {
    _brain = _stateMachine.As<KingBrainAI>();
    _interval = CurrentInterval();
    InvokeRepeating("TryAttack", _interval, _interval, &King_Attack::TryAttack);
}

void King_Attack::FollowKingLevel() {
    // The brain starts before the record is loaded, and a level bought between two levels
    // would otherwise wait for the king's next activation, which never comes.
    if (!IsInvoking("TryAttack")) {
        return;
    }
    const float interval = CurrentInterval();
    // An unchanged interval leaves the timer alone, since a restart would put off the strike
    // already under way.
    if (interval == _interval) {
        return;
    }
    _interval = interval;
    CancelInvoke("TryAttack");
    // The next strike comes one full new interval from now, whatever part of the old one had
    // passed.
    InvokeRepeating("TryAttack", _interval, _interval, &King_Attack::TryAttack);
}

void King_Attack::StopState() {
    CancelInvoke("TryAttack");
}

void King_Attack::TryAttack() {
    const auto& targets = _targetFinder->Targets();
    if (targets.empty()) {
        return;
    }
    const int pick = GetWorld().GetRandom().Range(0, static_cast<int>(targets.size()));
    Attack(Engine::At(targets, pick, "targets of the king on '" + Name() + "'"));
}

// The reference is taken by value, so it stays usable if the hit changes the target list it came
// from.
void King_Attack::Attack(Engine::Ref<Manikin> man) {
    if (!man) {
        return;
    }
    _brain->_king->_animator->SetTrigger("Attacking");
    man->DealDamage(_damage);
}

}  // namespace Vitrok
