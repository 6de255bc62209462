/*
 * Lists the record's fields for the store and tells listeners when one changes. The events are
 * static, so a listener subscribes without holding a reference to the record. Each setter writes
 * its field first and raises its event afterwards, so a listener that reads the record back finds
 * the new value.
 */
#include "meta/PlayerStats.h"

#include <algorithm>

#include "engine/reflection/TypeBuilder.h"
#include "store/Saveable.h"

namespace Vitrok {

Engine::Event<int> PlayerStats::OnCoinChange;
Engine::Event<int> PlayerStats::OnLevelChange;
Engine::Event<int> PlayerStats::OnKingLevelChange;
Engine::Event<int> PlayerStats::OnIncomeLevelChange;
Engine::Event<float> PlayerStats::OnSkinProgressChange;

void PlayerStats::Describe(Engine::TypeBuilder<PlayerStats>& type) {
    type.Field("_coins", &PlayerStats::_coins).Public().Mark<Saveable>();
    type.Field("_currentLevel", &PlayerStats::_currentLevel).Public().Mark<Saveable>();
    type.Field("_kingLevel", &PlayerStats::_kingLevel).Public().Mark<Saveable>();
    type.Field("_incomeLevel", &PlayerStats::_incomeLevel).Public().Mark<Saveable>();
    type.Field("_skinBonusProgress", &PlayerStats::_skinBonusProgress).Public().Mark<Saveable>();
    // This field and PrevSkinProgress lack the Saveable mark, which is what keeps them out of the
    // store.
    type.Field("EarnedCoins", &PlayerStats::EarnedCoins).Public();
    type.Field("PrevSkinProgress", &PlayerStats::PrevSkinProgress).Public();
    type.Field("_playerSkin", &PlayerStats::_playerSkin).Public().Mark<Saveable>();
    type.Field("_enemySkin", &PlayerStats::_enemySkin).Public().Mark<Saveable>();
    type.Field("PurchasedSkins", &PlayerStats::PurchasedSkins).Public().Mark<Saveable>();
    type.Field("LastLogin", &PlayerStats::LastLogin).Public().Mark<Saveable>();
}

void PlayerStats::SetCoins(int coins) {
    _coins = coins;
    OnCoinChange.Raise(_coins);
}

void PlayerStats::SetCurrentLevel(int level) {
    _currentLevel = level;
    OnLevelChange.Raise(_currentLevel);
}

void PlayerStats::SetKingLevel(int level) {
    _kingLevel = level;
    OnKingLevelChange.Raise(_kingLevel);
}

void PlayerStats::SetIncomeLevel(int level) {
    _incomeLevel = level;
    OnIncomeLevelChange.Raise(_incomeLevel);
}

void PlayerStats::SetSkinBonusProgress(float progress) {
    const float previous = _skinBonusProgress;
    _skinBonusProgress = progress;
    // Set before the event, so that a listener has both ends of the change: going from 0.2 to 0.5,
    // it finds 0.2 here and receives 0.5.
    PrevSkinProgress = previous;
    OnSkinProgressChange.Raise(_skinBonusProgress);
}

bool PlayerStats::Owns(SkinType skin) const {
    return std::find(PurchasedSkins.begin(), PurchasedSkins.end(), skin) != PurchasedSkins.end();
}

void PlayerStats::Start() {
    // The check keeps S1 from being listed twice; the shop counts the entries of this list for its
    // price, so a duplicate would raise it.
    if (!Owns(SkinType::S1)) {
        PurchasedSkins.push_back(SkinType::S1);
    }
}

}  // namespace Vitrok
