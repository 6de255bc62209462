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

    // The beat in seconds: fixed at the start, and again whenever the king level changes or is
    // loaded.
    float Interval() const { return _interval; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Describe(Engine::TypeBuilder<King_Attack>& type);

    float CurrentInterval() const;
    // While striking, takes up the beat of the king level the record holds now.
    void FollowKingLevel();
    void KingLevelChanged(int /*level*/) { FollowKingLevel(); }

    float _attackCD = 3.0f;
    int _damage = 1;
    Engine::Ref<King_TargetFind> _targetFinder;
    Engine::Ref<KingUpgrade> _upgrade;
    Engine::Ref<KingBrainAI> _brain;
    float _interval = 0.0f;
};

}  // namespace Vitrok
