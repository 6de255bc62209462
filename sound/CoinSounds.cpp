/*
 * Compares the balance each coin event brings with the last one seen and chimes only on a rise.
 */
#include "sound/CoinSounds.h"

#include "engine/reflection/TypeBuilder.h"
#include "meta/SaveSystem.h"

namespace Vitrok {

void CoinSounds::Describe(Engine::TypeBuilder<CoinSounds>& type) {
    type.Field("_stats", &CoinSounds::_stats);
    type.Field("_bank", &CoinSounds::_bank);
    type.Field("_volume", &CoinSounds::_volume);
}

void CoinSounds::OnEnable() {
    PlayerStats::OnCoinChange.Subscribe(*this, &CoinSounds::OnCoinChange);
    SaveSystem::OnEndLoad.Subscribe(*this, &CoinSounds::OnEndLoad);
    _known = _stats ? _stats->Coins() : 0;
}

void CoinSounds::OnDisable() {
    PlayerStats::OnCoinChange.Unsubscribe(*this, &CoinSounds::OnCoinChange);
    SaveSystem::OnEndLoad.Unsubscribe(*this, &CoinSounds::OnEndLoad);
}

void CoinSounds::OnCoinChange(int coins) {
    // Falls move the mark too: 100 to 40 is silent, and 40 to 50 then chimes.
    const int before = _known;
    _known = coins;
    if (coins > before) {
        Quietly(*this, "PlayerStats.OnCoinChange",
                [this] { _bank->Play(_bank->Sounds().coin, _volume); });
    }
}

// With the mark left at 0, loading 500 and then spending 50 would chime, since 450 is above 0.
void CoinSounds::OnEndLoad() {
    // A load writes the balance without an event.
    _known = _stats ? _stats->Coins() : _known;
}

}  // namespace Vitrok
