/*
 * Changes the coin numbers held in PlayerStats and stores none of its own. Level rewards gather in
 * EarnedCoins, and EarnedToCurrent later moves them to the balance through AddCoins.
 */
#include "meta/CoinManager.h"

#include "core/Arithmetic.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/World.h"

namespace Vitrok {

void CoinManager::Describe(Engine::TypeBuilder<CoinManager>& type) {
    type.Field("_stats", &CoinManager::_stats);
}

void CoinManager::UpdateReferences(bool sceneObject) {
    if (sceneObject) {
        _stats = GetWorld().FindObjectOfType<PlayerStats>(true);
    }
}

bool CoinManager::TrySpend(int coins) {
    PlayerStats& stats = *_stats;
    // An exact match is enough: 50 coins cover a price of 50 and leave 0.
    if (stats.Coins() < coins) {
        return false;
    }
    stats.SetCoins(SaturatingSubtract(stats.Coins(), coins));
    return true;
}

void CoinManager::AddCoins(int coins) {
    PlayerStats& stats = *_stats;
    stats.SetCoins(SaturatingAdd(coins, stats.Coins()));
}

void CoinManager::AddEarnedCoins(int coins) {
    PlayerStats& stats = *_stats;
    stats.EarnedCoins = SaturatingAdd(stats.EarnedCoins, coins);
}

void CoinManager::EarnedToCurrent() {
    // Read before it is cleared; the other order would pay 0.
    AddCoins(_stats->EarnedCoins);
    _stats->EarnedCoins = 0;
}

}  // namespace Vitrok
