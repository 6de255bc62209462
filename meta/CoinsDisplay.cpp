/*
 * Rebuilds the balance label from PlayerStats when the balance may have changed. Two events lead
 * to the same UpdateUI, and OnEnable also calls it directly, because changes made while the
 * component was unsubscribed went unheard.
 */
#include "meta/CoinsDisplay.h"

#include <string>

#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/World.h"
#include "meta/SaveSystem.h"

namespace Vitrok {

void CoinsDisplay::Describe(Engine::TypeBuilder<CoinsDisplay>& type) {
    type.Field("_coinsText", &CoinsDisplay::_coinsText);
    type.Field("_stats", &CoinsDisplay::_stats);
}

void CoinsDisplay::UpdateReferences(bool sceneObject) {
    if (sceneObject) {
        _stats = GetWorld().FindObjectOfType<PlayerStats>(true);
    }
}

void CoinsDisplay::OnEnable() {
    // This event passes an int, so it goes through CoinChange; the load event can call UpdateUI
    // itself.
    PlayerStats::OnCoinChange.Subscribe(*this, &CoinsDisplay::CoinChange);
    SaveSystem::OnEndLoad.Subscribe(*this, &CoinsDisplay::UpdateUI);
    UpdateUI();
}

void CoinsDisplay::OnDisable() {
    PlayerStats::OnCoinChange.Unsubscribe(*this, &CoinsDisplay::CoinChange);
    SaveSystem::OnEndLoad.Unsubscribe(*this, &CoinsDisplay::UpdateUI);
}

void CoinsDisplay::UpdateUI() {
    _coinsText->SetText(std::to_string(_stats->Coins()));
}

void CoinsDisplay::CoinChange(int /*coins*/) {
    UpdateUI();
}

}  // namespace Vitrok
