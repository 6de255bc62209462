#pragma once

#include "core/statemachine/BaseState.h"
#include "units/KingBrainAI.h"
#include "units/King_TargetFind.h"

namespace Vitrok {

class KingUpgrade;
class Manikin;

// Strikes a random enemy unit in reach on a fixed beat, shortened by the king upgrade.
class King_Attack : public Brennock::UniversalSM::BaseState {
    ENGINE_COMPONENT("Vitrok.King_Attack", King_Attack, Brennock::UniversalSM::BaseState)

public:
    void StartState() override;
    void StopState() override;
    void TryAttack();
    // Nothing when the unit's object is gone.
    void Attack(Engine::Ref<Manikin> man);

    // The beat fixed at the last start, in seconds.
    float Interval() const { return _interval; }

private:
    static void Describe(Engine::TypeBuilder<King_Attack>& type);

    float _attackCD = 3.0f;
    int _damage = 1;
    Engine::Ref<King_TargetFind> _targetFinder;
    Engine::Ref<KingUpgrade> _upgrade;
    Engine::Ref<KingBrainAI> _brain;
    float _interval = 0.0f;
};

}  // namespace Vitrok
