#pragma once

#include "core/INeedReference.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "meta/CoinManager.h"

namespace Vitrok {

// The panel that offers the coins earned while the game was closed.
class IncomePanel : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.IncomePanel", IncomePanel, Engine::Component)

public:
    void UpdateReferences(bool sceneObject) override;

    // Shows the panel with `reward` on offer.
    void Enable(int reward);
    // Bound to the collect button: adds the offer to the balance and hides the panel. The offer
    // is paid once: a second press adds nothing.
    void GainCoins();

    int Offer() const { return _reward; }

private:
    static void Describe(Engine::TypeBuilder<IncomePanel>& type);

    Engine::Ref<Engine::Text> _coinsText;
    Engine::Ref<Engine::GameObject> _holder;
    Engine::Ref<CoinManager> _coins;
    int _reward = 0;  // runtime: the amount on offer
};

}  // namespace Vitrok
