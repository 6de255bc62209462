/*
 * Keeps the texts and background of an upgrade button in step with the player's stats. Enabling
 * subscribes to the load and coin events and refreshes at once; both events and a successful press
 * end in UpdateUI, which asks the derived class for price and level.
 */
#include "meta/UpgradeButton.h"

#include <string>

#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/World.h"
#include "meta/SaveSystem.h"

namespace Vitrok {

void UpgradeButton::Describe(Engine::TypeBuilder<UpgradeButton>& type) {
    type.Field("_levelText", &UpgradeButton::_levelText);
    type.Field("_costText", &UpgradeButton::_costText);
    type.Field("_background", &UpgradeButton::_background);
    type.Field("_default", &UpgradeButton::_default);
    type.Field("_disabled", &UpgradeButton::_disabled);
    type.Field("_stats", &UpgradeButton::_stats);
}

// Looks the stats up only for an object in a scene; otherwise the stored reference is left as it
// is.
void UpgradeButton::UpdateReferences(bool sceneObject) {
    if (sceneObject) {
        _stats = GetWorld().FindObjectOfType<PlayerStats>(true);
    }
}

void UpgradeButton::OnEnable() {
    SaveSystem::OnEndLoad.Subscribe(*this, &UpgradeButton::OnEndLoad);
    PlayerStats::OnCoinChange.Subscribe(*this, &UpgradeButton::CoinChange);
    UpdateUI();
}

void UpgradeButton::OnDisable() {
    SaveSystem::OnEndLoad.Unsubscribe(*this, &UpgradeButton::OnEndLoad);
    PlayerStats::OnCoinChange.Unsubscribe(*this, &UpgradeButton::CoinChange);
}

void UpgradeButton::UpdateUI() {
    const int price = Price();
    // The comparison is strict: at a price of 100, 100 coins show the default sprite and 99 the
    // disabled one.
    _background->SetSprite(_stats->Coins() < price ? _disabled : _default);
    _levelText->SetText(std::to_string(Level()));
    _costText->SetText(std::to_string(price));
}

void UpgradeButton::OnPress() {
    if (TryUpgrade()) {
        UpdateUI();
    }
}

void UpgradeButton::OnEndLoad() {
    UpdateUI();
}

void UpgradeButton::CoinChange(int /*coins*/) {
    UpdateUI();
}

}  // namespace Vitrok
