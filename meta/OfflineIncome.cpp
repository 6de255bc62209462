/*
 * Pays the player for time spent away. The clock is stamped into the record as a save begins, and
 * after a load the time since that stamp becomes whole minutes, then coins, then an offer on the
 * panel. The stamp belongs to OnBeginSave because the record goes to its store right after that
 * event.
 */
#include "meta/OfflineIncome.h"

#include <cmath>
#include <cstdint>

#include "core/Arithmetic.h"
#include "engine/platform/Clock.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/World.h"
#include "meta/SaveSystem.h"

namespace Vitrok {

void OfflineIncome::Describe(Engine::TypeBuilder<OfflineIncome>& type) {
    type.Field("_costPerLevel", &OfflineIncome::_costPerLevel);
    type.Field("_coinsPerMinute", &OfflineIncome::_coinsPerMinute);
    type.Field("_stats", &OfflineIncome::_stats);
    type.Field("_coins", &OfflineIncome::_coins);
    type.Field("_panel", &OfflineIncome::_panel);
}

void OfflineIncome::UpdateReferences(bool sceneObject) {
    if (!sceneObject) {
        return;
    }
    Engine::World& world = GetWorld();
    _stats = world.FindObjectOfType<PlayerStats>(true);
    _coins = world.FindObjectOfType<CoinManager>(true);
    _panel = world.FindObjectOfType<IncomePanel>(true);
}

void OfflineIncome::OnEnable() {
    SaveSystem::OnBeginSave.Subscribe(*this, &OfflineIncome::OnBeginSave);
    SaveSystem::OnEndLoad.Subscribe(*this, &OfflineIncome::OnEndLoad);
}

void OfflineIncome::OnDisable() {
    SaveSystem::OnBeginSave.Unsubscribe(*this, &OfflineIncome::OnBeginSave);
    SaveSystem::OnEndLoad.Unsubscribe(*this, &OfflineIncome::OnEndLoad);
}

int OfflineIncome::GetUpgradeCost() const {
    return SaturatingMultiply(_stats->IncomeLevel(), _costPerLevel);
}

// The level rises only once the coins are spent. At the default cost, going from level 3 to 4
// takes 3 × 100 = 300 coins.
bool OfflineIncome::TryUpgrade() {
    PlayerStats& stats = *_stats;
    if (!_coins->TrySpend(SaturatingMultiply(_costPerLevel, stats.IncomeLevel()))) {
        return false;
    }
    stats.SetIncomeLevel(SaturatingAdd(stats.IncomeLevel(), 1));
    return true;
}

void OfflineIncome::OnBeginSave() {
    _stats->LastLogin = GetWorld().GetClock().Now();
}

void OfflineIncome::OnEndLoad() {
    PlayerStats& stats = *_stats;
    // A zero stamp has no save behind it, so the time since it would be no real absence.
    if (stats.LastLogin.IsZero()) {
        return;
    }
    const int minutes = WholeMinutesAway();
    // With 2 coins a minute, 45 minutes and income level 3 this is 2 × 45 × 3 = 270. A clock set
    // back makes the minutes negative, which leaves the reward below the least offer.
    _reward = SaturatingMultiply(SaturatingMultiply(_coinsPerMinute, minutes), stats.IncomeLevel());
    if (_reward >= kLeastOffer) {
        _panel->Enable(_reward);
    }
}

int OfflineIncome::WholeMinutesAway() const {
    const Engine::TimeSpan away = GetWorld().GetClock().Now() - _stats->LastLogin;
    // A stamp from centuries away (a broken clock, an edited file) holds more minutes than 32
    // bits do: they stop at the limit, as the coins made of them do. Dates span less than ten
    // thousand years, so the minutes fit in 64 bits.
    return Saturate(static_cast<std::int64_t>(std::trunc(away.TotalMinutes())));
}

}  // namespace Vitrok
