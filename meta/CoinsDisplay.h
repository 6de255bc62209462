#pragma once

#include "core/INeedReference.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "meta/PlayerStats.h"

namespace Vitrok {

// The label of the coin balance: refreshed on activation, on every balance change and after the
// start-up load, which writes the balance without an event.
class CoinsDisplay : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.CoinsDisplay", CoinsDisplay, Engine::Component)

public:
    void UpdateReferences(bool sceneObject) override;

    // Shows the balance in decimal digits.
    void UpdateUI();
    // The balance-change listener; the label reads the record, not the argument.
    void CoinChange(int coins);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Describe(Engine::TypeBuilder<CoinsDisplay>& type);

    Engine::Ref<Engine::Text> _coinsText;
    Engine::Ref<PlayerStats> _stats;
};

}  // namespace Vitrok
