#include "meta/KingUpgradeButton.h"

#include <string>

#include "engine/scene/World.h"
#include "save/SaveSystem.h"

namespace Vitrok {

void KingUpgradeButton::Describe(Engine::TypeBuilder<KingUpgradeButton>& type) {
    type.Field("_levelText", &KingUpgradeButton::_levelText);
    type.Field("_costText", &KingUpgradeButton::_costText);
    type.Field("_background", &KingUpgradeButton::_background);
    type.Field("_default", &KingUpgradeButton::_default);
    type.Field("_disabled", &KingUpgradeButton::_disabled);
    type.Field("_king", &KingUpgradeButton::_king);
    type.Field("_stats", &KingUpgradeButton::_stats);
}

void KingUpgradeButton::UpdateReferences(bool sceneObject) {
    if (sceneObject) {
        _king = GetWorld().FindObjectOfType<KingUpgrade>(true);
        _stats = GetWorld().FindObjectOfType<PlayerStats>(true);
    }
}

void KingUpgradeButton::OnEnable() {
    SaveSystem::OnEndLoad.Subscribe(*this, &KingUpgradeButton::OnEndLoad);
    PlayerStats::OnCoinChange.Subscribe(*this, &KingUpgradeButton::CoinChange);
    UpdateUI();
}

void KingUpgradeButton::OnDisable() {
    SaveSystem::OnEndLoad.Unsubscribe(*this, &KingUpgradeButton::OnEndLoad);
    PlayerStats::OnCoinChange.Unsubscribe(*this, &KingUpgradeButton::CoinChange);
}

void KingUpgradeButton::UpdateUI() {
    const int price = _king->GetUpgradeCost();
    _background->SetSprite(_stats->Coins() < price ? _disabled : _default);
    _levelText->SetText(std::to_string(_stats->KingLevel()));
    _costText->SetText(std::to_string(price));
}

void KingUpgradeButton::OnPress() {
    if (_king->TryUpgrade()) {
        UpdateUI();
    }
}

void KingUpgradeButton::OnEndLoad() {
    UpdateUI();
}

void KingUpgradeButton::CoinChange(int /*coins*/) {
    UpdateUI();
}

}  // namespace Vitrok
