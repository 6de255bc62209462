#include "units/King_Attack.h"

#include "engine/scene/World.h"
#include "meta/KingUpgrade.h"
#include "units/Manikin.h"

namespace Vitrok {

void King_Attack::Describe(Engine::TypeBuilder<King_Attack>& type) {
    type.Field("_attackCD", &King_Attack::_attackCD);
    type.Field("_damage", &King_Attack::_damage);
    type.Field("_targetFinder", &King_Attack::_targetFinder);
    type.Field("_upgrade", &King_Attack::_upgrade);
}

void King_Attack::StartState() {
    _brain = _stateMachine.As<KingBrainAI>();
    const float factor = _upgrade ? _upgrade->GetBonusSpeed() : 1.0f;
    _interval = _attackCD * factor;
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

void King_Attack::Attack(Engine::Ref<Manikin> man) {
    if (!man) {
        return;
    }
    _brain->_king->_animator->SetTrigger("Attacking");
    man->DealDamage(_damage);
}

}  // namespace Vitrok
