/*
 * Sells random skins and puts on the chosen one. A purchase is priced by the length of the owned
 * list, paid, drawn from the skins not in that list and then selected, which raises OnSkinSelect
 * for the buttons. Ownership and the worn skin live in the player record.
 */
#include "meta/Shop.h"

#include <vector>

#include "core/Arithmetic.h"
#include "engine/platform/Random.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/World.h"

namespace Vitrok {

Engine::Event<E_Owner> Shop::OnSkinSelect;

void Shop::Describe(Engine::TypeBuilder<Shop>& type) {
    type.Field("_coins", &Shop::_coins);
    type.Field("_stats", &Shop::_stats);
    type.Field("_costPerSkin", &Shop::_costPerSkin);
    type.Field("_unlockCost", &Shop::_unlockCost);
}

void Shop::UpdateReferences(bool sceneObject) {
    if (sceneObject) {
        _coins = GetWorld().FindObjectOfType<CoinManager>(true);
        _stats = GetWorld().FindObjectOfType<PlayerStats>(true);
    }
}

int Shop::BoughtedSkins() const {
    return static_cast<int>(std::min<std::size_t>(_stats->PurchasedSkins.size(), 1u << 30));
}

// With the default prices, one owned skin gives 500 + 250 × 1 = 750 and three give 1250.
int Shop::UnlockCost() const {
    return SaturatingAdd(_unlockCost, SaturatingMultiply(_costPerSkin, BoughtedSkins()));
}

bool Shop::IsAllSkinBoughted() const {
    // Asks for each skin by value instead of comparing counts, so a duplicate entry cannot stand
    // in for a missing skin.
    for (int value = 0; value < kSkinTypeCount; ++value) {
        if (!_stats->Owns(static_cast<SkinType>(value))) {
            return false;
        }
    }
    return true;
}

SkinType Shop::UnlockRandomSkin() {
    PlayerStats& stats = *_stats;
    std::vector<SkinType> candidates;
    for (int value = 0; value < kSkinTypeCount; ++value) {
        if (!stats.Owns(static_cast<SkinType>(value))) {
            candidates.push_back(static_cast<SkinType>(value));
        }
    }
    if (candidates.empty()) {
        return SkinType::S1;
    }
    const int index = GetWorld().GetRandom().Range(0, static_cast<int>(candidates.size()));
    // The index counts within the candidates and is not a skin value: with S1 and S3 owned, index
    // 1 is S4.
    const SkinType granted = candidates[static_cast<std::size_t>(index)];
    stats.PurchasedSkins.push_back(granted);
    return granted;
}

void Shop::TryUnlockSkin() {
    if (_coins->TrySpend(UnlockCost())) {
        SelectSkin(UnlockRandomSkin());
    }
}

void Shop::SelectSkin(SkinType skin) {
    // Written before the event, because the buttons read the worn skin from the record when they
    // hear it.
    _stats->_playerSkin = skin;
    OnSkinSelect.Raise(E_Owner::player);
}

}  // namespace Vitrok
