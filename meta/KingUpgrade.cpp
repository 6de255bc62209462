/*
 * Prices and sells king levels and derives the speed factor from the level. Results are computed
 * from the level in PlayerStats at the time of the call, so nothing here needs refreshing after an
 * upgrade.
 */
#include "meta/KingUpgrade.h"

#include <cmath>

#include "core/Arithmetic.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/World.h"

namespace Vitrok {

void KingUpgrade::Describe(Engine::TypeBuilder<KingUpgrade>& type) {
    type.Field("_speedBonusPerLevel", &KingUpgrade::_speedBonusPerLevel);
    type.Field("_costPerLevel", &KingUpgrade::_costPerLevel);
    type.Field("_stats", &KingUpgrade::_stats);
    type.Field("_coins", &KingUpgrade::_coins);
}

void KingUpgrade::UpdateReferences(bool sceneObject) {
    if (sceneObject) {
        _stats = GetWorld().FindObjectOfType<PlayerStats>(true);
        _coins = GetWorld().FindObjectOfType<CoinManager>(true);
    }
}

int KingUpgrade::GetUpgradeCost() const {
    // Grows linearly: at level 3 with 20 coins per level, the price is 60.
    return SaturatingMultiply(_stats->KingLevel(), _costPerLevel);
}

float KingUpgrade::GetBonusSpeed() const {
    // The bonus compounds: 1.1 per level gives 1.21 at level 2, and level 0 gives 1.
    return std::pow(_speedBonusPerLevel, static_cast<float>(_stats->KingLevel()));
}

bool KingUpgrade::TryUpgrade() {
    PlayerStats& stats = *_stats;
    // A failed TrySpend changes nothing, so returning here leaves coins and level as they were.
    if (!_coins->TrySpend(SaturatingMultiply(_costPerLevel, stats.KingLevel()))) {
        return false;
    }
    stats.SetKingLevel(SaturatingAdd(stats.KingLevel(), 1));
    return true;
}

}  // namespace Vitrok
