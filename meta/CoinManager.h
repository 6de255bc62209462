#pragma once

#include "core/INeedReference.h"
#include "engine/scene/Component.h"
#include "meta/PlayerStats.h"

namespace Vitrok {

// The only place where the player's balance is spent or raised, and where the coins earned in a
// level wait until they are paid out. Sums stop at the 32-bit limits.
class CoinManager : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.CoinManager", CoinManager, Engine::Component)

public:
    void UpdateReferences(bool sceneObject) override;

    // Spends `coins` when the balance covers them; false, with nothing changed, otherwise.
    bool TrySpend(int coins);
    void AddCoins(int coins);
    // Adds to the level's earned coins; no event.
    void AddEarnedCoins(int coins);
    // Pays the earned coins into the balance and clears them.
    void EarnedToCurrent();

private:
    static void Describe(Engine::TypeBuilder<CoinManager>& type);

    Engine::Ref<PlayerStats> _stats;
};

}  // namespace Vitrok
