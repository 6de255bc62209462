/*
 * Writes the pending coin count once per activation and listens to no event. It must become active
 * before CoinManager clears EarnedCoins; 15 pending coins read "+15".
 */
#include "meta/EarnedCoinsDisplay.h"

#include <string>

#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/World.h"

namespace Vitrok {

void EarnedCoinsDisplay::Describe(Engine::TypeBuilder<EarnedCoinsDisplay>& type) {
    type.Field("_labelText", &EarnedCoinsDisplay::_labelText);
    type.Field("_stats", &EarnedCoinsDisplay::_stats);
}

void EarnedCoinsDisplay::UpdateReferences(bool sceneObject) {
    if (sceneObject) {
        _stats = GetWorld().FindObjectOfType<PlayerStats>(true);
    }
}

void EarnedCoinsDisplay::OnEnable() {
    _labelText->SetText("+" + std::to_string(_stats->EarnedCoins));
}

}  // namespace Vitrok
