#include "meta/IncomeButton.h"

#include <string>

#include "engine/scene/World.h"
#include "save/SaveSystem.h"

namespace Vitrok {

void IncomeButton::Describe(Engine::TypeBuilder<IncomeButton>& type) {
    type.Field("_levelText", &IncomeButton::_levelText);
    type.Field("_costText", &IncomeButton::_costText);
    type.Field("_background", &IncomeButton::_background);
    type.Field("_default", &IncomeButton::_default);
    type.Field("_disabled", &IncomeButton::_disabled);
    type.Field("_income", &IncomeButton::_income);
    type.Field("_stats", &IncomeButton::_stats);
}

void IncomeButton::UpdateReferences(bool sceneObject) {
    if (sceneObject) {
        _income = GetWorld().FindObjectOfType<OfflineIncome>(true);
        _stats = GetWorld().FindObjectOfType<PlayerStats>(true);
    }
}

void IncomeButton::OnEnable() {
    SaveSystem::OnEndLoad.Subscribe(*this, &IncomeButton::OnEndLoad);
    PlayerStats::OnCoinChange.Subscribe(*this, &IncomeButton::CoinChange);
    UpdateUI();
}

void IncomeButton::OnDisable() {
    SaveSystem::OnEndLoad.Unsubscribe(*this, &IncomeButton::OnEndLoad);
    PlayerStats::OnCoinChange.Unsubscribe(*this, &IncomeButton::CoinChange);
}

void IncomeButton::UpdateUI() {
    const int price = _income->GetUpgradeCost();
    _background->SetSprite(_stats->Coins() < price ? _disabled : _default);
    _levelText->SetText(std::to_string(_stats->IncomeLevel()));
    _costText->SetText(std::to_string(price));
}

void IncomeButton::OnPress() {
    if (_income->TryUpgrade()) {
        UpdateUI();
    }
}

void IncomeButton::OnEndLoad() {
    UpdateUI();
}

void IncomeButton::CoinChange(int /*coins*/) {
    UpdateUI();
}

}  // namespace Vitrok
