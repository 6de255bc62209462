/*
 * Shows the price and passes presses on to the shop, which decides on the purchase. The label is
 * rebuilt from the shop's state on activation and after an attempt.
 */
#include "meta/BuySkinButton.h"

#include <string>

#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/World.h"

namespace Vitrok {

void BuySkinButton::Describe(Engine::TypeBuilder<BuySkinButton>& type) {
    type.Field("_costText", &BuySkinButton::_costText);
    type.Field("_coins", &BuySkinButton::_coins);
    type.Field("_shop", &BuySkinButton::_shop);
}

void BuySkinButton::UpdateReferences(bool sceneObject) {
    if (sceneObject) {
        _coins = GetWorld().FindObjectOfType<CoinManager>(true);
        _shop = GetWorld().FindObjectOfType<Shop>(true);
    }
}

void BuySkinButton::OnEnable() {
    // No event refreshes the label, so activation has to.
    UpdateUI();
}

void BuySkinButton::UpdateUI() {
    if (_shop->IsAllSkinBoughted()) {
        _costText->SetText("All boughted!");
    } else {
        _costText->SetText("OPEN:\n" + std::to_string(_shop->UnlockCost()));
    }
}

void BuySkinButton::TryBuy() {
    if (_shop->IsAllSkinBoughted()) {
        return;
    }
    _shop->TryUnlockSkin();
    // Works for either outcome, so the unlock's result is not needed here.
    UpdateUI();
}

}  // namespace Vitrok
