/*
 * Holds a tower's health and reports it through static events shared by all towers, so listeners
 * tell them apart by the argument.
 */
#include "units/MainTower.h"

#include "core/Arithmetic.h"
#include "engine/reflection/TypeBuilder.h"
#include "units/King.h"

namespace Vitrok {

Engine::Event<MainTower&> MainTower::OnInit;
Engine::Event<MainTower&> MainTower::OnHealthChange;
Engine::Event<MainTower&> MainTower::OnDestroy;

void MainTower::Describe(Engine::TypeBuilder<MainTower>& type) {
    type.Field("Owner", &MainTower::Owner).Public();
    type.Field("_hpBar", &MainTower::_hpBar);
    type.Field("_king", &MainTower::_king);
    type.Field("_health", &MainTower::_health);
}

void MainTower::UpdateReferences(bool sceneObject) {
    if (!sceneObject) {
        _king = GetComponentInChildren<King>(true);
    }
}

void MainTower::Start() {
    // Stored before OnInit is raised, so listeners can already read BaseHealth.
    _baseHealth = _health;
    OnInit.Raise(*this);
}

void MainTower::SetHealth(int health) {
    _health = health;
    OnHealthChange.Raise(*this);
}

void MainTower::DealDamage(int damage) {
    SetHealth(SaturatingSubtract(Health(), damage));
    if (Health() <= 0) {
        // A fatal hit therefore raises OnHealthChange twice before OnDestroy, the second time with
        // exactly 0.
        SetHealth(0);
        OnDestroy.Raise(*this);
    }
    UpdateHealthBar();
}

void MainTower::Reset() {
    SetHealth(_baseHealth);
    UpdateHealthBar();
    _king->Reset();
}

void MainTower::UpdateHealthBar() {
    // Needs Start to have run, as _baseHealth is 0 until then. Health 7 of 10 fills 0.7; the casts
    // avoid integer division.
    _hpBar->SetFillAmount(static_cast<float>(Health()) / static_cast<float>(_baseHealth));
}

}  // namespace Vitrok
