#pragma once

#include "engine/scene/Component.h"
#include "meta/PlayerStats.h"
#include "sound/SoundBank.h"

namespace Vitrok {

// A chime whenever the player's balance grows: the level's coins paid out, a victory bonus,
// the offline income collected. Spending and loading make no sound.
class CoinSounds : public Engine::Component {
    ENGINE_COMPONENT("Vitrok.CoinSounds", CoinSounds, Engine::Component)

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Describe(Engine::TypeBuilder<CoinSounds>& type);

    void OnCoinChange(int coins);
    void OnEndLoad();

    Engine::Ref<PlayerStats> _stats;
    Engine::Ref<SoundBank> _bank;
    float _volume = 0.6f;
    int _known = 0;  // runtime: the balance last seen
};

}  // namespace Vitrok
