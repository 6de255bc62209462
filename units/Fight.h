#pragma once

#include "core/IDamagable.h"
#include "core/statemachine/BaseState.h"
#include "units/ManikinBrainAI.h"
#include "units/TargetFinder.h"

namespace Vitrok {

// Stands and strikes what is in reach: enemy units first, at random, then the tower.
class Fight : public Brennock::UniversalSM::BaseState {
    ENGINE_COMPONENT("Vitrok.Fight", Fight, Brennock::UniversalSM::BaseState)

public:
    void StartState() override;
    void StopState() override;
    void TryAttack();
    void Attack(IDamagable& target);

private:
    static void Describe(Engine::TypeBuilder<Fight>& type);

    float _attackCD = 3.0f;
    int _damage = 1;
    Engine::Ref<TargetFinder> _targetFinder;
    Engine::Ref<ManikinBrainAI> _manikinAI;
};

}  // namespace Vitrok
