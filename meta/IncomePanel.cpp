/*
 * Holds one offer of coins from the moment it is shown until it is collected. Enable stores the
 * amount and shows it; GainCoins pays the stored amount, not the label's text.
 */
#include "meta/IncomePanel.h"

#include <string>

#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Vitrok {

void IncomePanel::Describe(Engine::TypeBuilder<IncomePanel>& type) {
    type.Field("_coinsText", &IncomePanel::_coinsText);
    type.Field("_holder", &IncomePanel::_holder);
    type.Field("_coins", &IncomePanel::_coins);
}

void IncomePanel::UpdateReferences(bool sceneObject) {
    if (sceneObject) {
        _coins = GetWorld().FindObjectOfType<CoinManager>(true);
    }
}

void IncomePanel::Enable(int reward) {
    // A new offer replaces one not yet collected; the two are not added up.
    _reward = reward;
    _coinsText->SetText(std::to_string(reward));
    _holder->SetActive(true);
}

void IncomePanel::GainCoins() {
    _coins->AddCoins(_reward);
    // Two presses that reach the button before it hides must not pay twice.
    _reward = 0;
    _holder->SetActive(false);
}

}  // namespace Vitrok
