/*
 * Keeps a copy of both towers' health and turns it into a fill amount. OnEnable reads both towers
 * before it listens, which catches up on changes made while the bar was inactive. An event then
 * updates one side by the tower's owner, and UpdateUI recomputes the share from both.
 */
#include "level/ProgressBar.h"

#include <cstdint>

#include "engine/reflection/TypeBuilder.h"
#include "units/MainTower.h"

namespace Vitrok {

void ProgressBar::Describe(Engine::TypeBuilder<ProgressBar>& type) {
    type.Field("_playerTower", &ProgressBar::_playerTower);
    type.Field("_enemyTower", &ProgressBar::_enemyTower);
    type.Field("_imageFiller", &ProgressBar::_imageFiller);
}

void ProgressBar::OnEnable() {
    Reset();
    MainTower::OnHealthChange.Subscribe(*this, &ProgressBar::OnHealthChange);
    MainTower::OnInit.Subscribe(*this, &ProgressBar::OnHealthChange);
}

void ProgressBar::OnDisable() {
    MainTower::OnHealthChange.Unsubscribe(*this, &ProgressBar::OnHealthChange);
    MainTower::OnInit.Unsubscribe(*this, &ProgressBar::OnHealthChange);
}

void ProgressBar::Reset() {
    _playerHealth = _playerTower->Health();
    _enemyHealth = _enemyTower->Health();
    UpdateUI();
}

void ProgressBar::OnHealthChange(MainTower& tower) {
    // A tower of any other owner changes neither value.
    if (tower.Owner == E_Owner::bot) {
        _enemyHealth = tower.Health();
    } else if (tower.Owner == E_Owner::player) {
        _playerHealth = tower.Health();
    }
    UpdateUI();
}

void ProgressBar::UpdateUI() {
    // Widened to 64 bits so that two large healths cannot overflow the sum.
    const std::int64_t sum = std::int64_t{_playerHealth} + _enemyHealth;
    // For the instant a lethal hit reports a negative health the sum can be 0: keep the fill.
    if (sum == 0) {
        return;
    }
    // An enemy health of 30 against the player's 90 gives 30 / 120 = 0.25.
    _imageFiller->SetFillAmount(static_cast<float>(_enemyHealth) / static_cast<float>(sum));
}

}  // namespace Vitrok
